#pragma once
// The F2 group's figures: thick frames and filled boxes, dot grids, regular polygons and
// outlines, with the merge that lays a figure drawn on a cleared screen over the picture.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The offsets of the pen square that thick figures are drawn with: columns low..high,
// rows lowY..highY.  Widths 0 and 1 give the single offset (0, 0).
struct PenOffsets {
    int low = 0, high = 0, lowY = 0, highY = 0;
};
PenOffsets penOffsets(const Program& p);

// Drawing on the rectangle (anchorX, anchorY)-(blockRight, blockBottom), normalised.
void thickFrame(Program& p);  // penWidth outlines growing outwards; none for width 0
void dotGrid(Program& p);     // a dot every dotSpacing pixels, for every pen offset
// The screen holds only the figure: grow the rectangle by the pen, take it into
// blockImage, put the picture back and OR the figure over it.
void mergeFigure(Program& p);
// The polygon centred on the anchor with a vertex at polarRadius, polarAngle.
void regularPolygon(Program& p);
// The boundary pixels of everything in the rectangle that is not secondColour.
void outlineShapes(Program& p);

// The handlers Enter runs for boxState 1..4.
Stage boxesDone(Program& p);
Stage dotGridDone(Program& p);
Stage polygonDone(Program& p);
Stage outlineDone(Program& p);

}  // namespace korv
