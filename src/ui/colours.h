#pragma once
// Colour and display set-up, re-applied at every screenRefresh.
#include "program/program.h"

namespace korv {

void colourSetup(Program& p);

}  // namespace korv
