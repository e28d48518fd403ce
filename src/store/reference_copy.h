#pragma once
// The reference copy of the drawing area taken after every kept command, by work mode.
#include "program/program.h"

namespace korv {

void takeReferenceCopy(Program& p);     // with the automatic backup step in modes 1 and 2
void restoreReferenceCopy(Program& p);  // put the picture back, per work mode
void xorReferenceCopy(Program& p);      // the quarters with XOR: shows the differences
void boundingRectangle(Program& p, int& left, int& top, int& right, int& bottom);

}  // namespace korv
