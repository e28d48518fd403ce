#pragma once
// The cursor's position in user units, its distance and direction from the mark on the
// bottom line, and the anchor nudge of the digit keys.
#include "program/program.h"

namespace korv {

void shownCoordinates(Program& p);
void showCoordinates(Program& p);
void nudgeAnchor(Program& p);

}  // namespace korv
