#pragma once
// The rubber-band preview that follows the cursor: selected by toolMode.
#include "program/program.h"

namespace korv {

// Runs the preview of p.loop.toolMode for the move from the cursor to the target: the
// figure drawn at the previous move is drawn again in secondColour and the new one in
// drawColour (the blocks with exclusive-or or over their saved background).  State 0 is
// the plain cursor with the overview-box marker.
void runPreview(Program& p);

// Makes the header of blockImage fit the screen at the target: width and height come
// from blockWidth and blockHeight and are cut at the right and bottom edges.  The image
// data is not touched.
void holdBlockInScreen(Program& p);

// The block's own operations the block previews use (the block menu shares them).
// swapWithSpare exchanges the current block (from word 0 up) with the spare (word j at
// 8192 - j).  blockCapture takes the rectangle (anchorX, anchorY)-(blockRight,
// blockBottom) into blockImage, keeping the current block as the spare when both fit;
// a rectangle off the screen raises error 5 and leaves both blocks as they were.
void swapWithSpare(Program& p);
void blockCapture(Program& p);

// The brush line of the freehand mode: drawColour, penWidth pixels wide, from (x0, y0)
// to (x1, y1).
void brushLine(Program& p, int x0, Real y0, int x1, Real y1);

}  // namespace korv
