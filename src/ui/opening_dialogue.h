#pragma once
// The opening question of start-up, which F8's new picture asks again.
#include "program/program.h"

namespace korv {

// The opening question: keep the saved units, set them, or use pixels.
void openingDialogue(Program& p);

}  // namespace korv
