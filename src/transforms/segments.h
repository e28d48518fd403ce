#pragma once
// Whole pixel rows and columns taken from the picture, erased and put down elsewhere:
// the moves of the row and column transforms and the whole-area zoom.  A segment is
// taken pixel by pixel; putAt clips at the screen's edges, so a segment moved partly off
// the screen is cut there, while putWhole refuses it with error 5 as the image-put
// service does (the mirror, the revolve and the zoom go on by their error paths).
#include <cstdint>
#include <vector>

#include "graphics/graphics.h"
#include "program/program.h"

namespace korv {

struct Segment {
    bool column = false;  // a column runs down from its first pixel, a row to the right
    std::vector<uint8_t> pixels;
};

// Row y from x0 to x1, or column x from y0 to y1 (empty when the ends are reversed);
// pixels off the screen read as 0.
Segment takeRow(const Program& p, int x0, int x1, int y);
Segment takeColumn(const Program& p, int x, int y0, int y1);
// The segment's place cleared to colour 0 (the XOR of the segment with itself).
void eraseAt(Program& p, const Segment& s, int x, int y);
// The segment put with its first pixel at (x, y) with a PUT action.
void putAt(Program& p, const Segment& s, int x, int y, PutAction action);
// The same as the image-put service does it: a segment that does not lie wholly on the
// screen is not put, and raises error 5 at the current location.
void putWhole(Program& p, const Segment& s, int x, int y, PutAction action);

}  // namespace korv
