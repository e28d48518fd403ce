#pragma once
// Gives the service folders the routines of the families above them (UpCalls).
#include "program/program.h"

namespace korv {

void connectProgram(Program& p);

}  // namespace korv
