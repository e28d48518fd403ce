#pragma once
// The rubber-band preview that follows the cursor: selected by toolMode.
#include "graphics/graphics.h"
#include "program/program.h"
#include "store/block_image.h"

namespace korv {

// Runs the preview of p.loop.toolMode for the move from the cursor to the target: the
// figure drawn at the previous move is drawn again in secondColour and the new one in
// drawColour (the blocks with exclusive-or or over their saved background).  State 0 is
// the plain cursor with the overview-box marker.
void runPreview(Program& p);

// The circle service's aspect for a round circle on the screen as the cursor steps it.
Real roundCircleAspect(const Program& p);

// Makes the header of blockImage fit the screen at the target: width and height come
// from blockWidth and blockHeight and are cut at the right and bottom edges.  The image
// data is not touched.
void holdBlockInScreen(Program& p);

// The combining action of a stamp or placement chosen by blockKey: Alt keys (below 0)
// replace, control keys and Enter (below 20) AND, capitals (below 84) OR, small letters
// exclusive-or.
PutAction stampAction(int blockKey);

// The opaque carry's placement at the target: the background there is captured as the
// spare and the block is put over it with the replace action.
void placeOpaqueBlock(Program& p);

// The block's own operations (swapWithSpare, blockCapture) are in store/block_image.h.

// The brush line of the freehand mode: drawColour, penWidth pixels wide, from (x0, y0)
// to (x1, y1).
void brushLine(Program& p, int x0, Real y0, int x1, Real y1);

}  // namespace korv
