#pragma once
// The F4 pixel textures.  Each works pixel by pixel through the point and pset services;
// "erase" sets a pixel to secondColour, the background of these tools.
#include "program/program.h"

namespace korv {

// d, m, l, c: a dot every dotSpacing pixels on a lattice anchored at the cursor, inside
// the region around the cursor bounded by drawColour.
void stipple(Program& p);
// Erases about the answered per cent of the block's pixels at random, once per answer,
// until the question is left with Esc (which ends the command and keeps the result).
void fade(Program& p);
// Erases the block's pixels with a chance that grows with the squared distance from
// (fadeCentreX, fadeCentreY); a larger penWidth keeps more of them.
void radialFade(Program& p);
// Fills each row's background runs with the last colour met from their side of the row.
void smear(Program& p);

}  // namespace korv
