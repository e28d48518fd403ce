#pragma once
// The bottom strip (rows 192-199) kept as an image while something else is shown there.
#include "program/program.h"

namespace korv {

void saveStrip(Program& p);
void clearStrip(Program& p);
void putStripBack(Program& p);

}  // namespace korv
