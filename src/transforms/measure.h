#pragma once
// Area and centre of gravity of the pixels of one colour (c) or of all colours weighted
// (Alt-C) inside the block rectangle, shown in user units; the cursor moves to the
// centre of gravity.  The picture is not changed.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Counts colour k over the normalised block into pixelCount, sumDX and sumDY (offsets
// from the rectangle's centre).
void countColour(Program& p, int k);
// Enter with blockState 6 (weighted: false) or 7 (true).
Stage measureArea(Program& p, bool weighted);

}  // namespace korv
