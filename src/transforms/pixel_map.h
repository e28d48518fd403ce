#pragma once
// The one-pixel copies of the rotate-and-scale renderer: every pixel of the block that is
// not colour 0 (and, when asked, only those of the drawing colour) set at its turned and
// scaled place.  `drawTurnedPixels` is the per-pixel loop, which works each place out as
// it goes; `drawTurnedPixelsMapped` draws the same pixels in the same order from a table
// of the places, which it keeps for the next copy with the same geometry (the quarter
// turn of the drawing area, or a rotate repeated, takes the same table every time).
#include "program/program_state.h"
#include "transforms/block_pixels.h"
#include "video/video_memory.h"

namespace korv {

// Where pixel (k, r) of the block lands: x = round(c u + px), y = round((n u + py) / aspect)
// with u = (offsetX + k) sx, v = (r + offsetY) sy aspect, py = c v + pivotY aspect,
// px = pivotX - n v; a place that does not fit in 16 bits is the overflow error.
struct TurnGeometry {
    Real c = 1, n = 0, sx = 1, sy = 1, aspect = 1;
    Int offsetX = 0, pivotX = 0;
    Real offsetY = 0, pivotY = 0;
};

void drawTurnedPixels(VideoMemory& v, const TurnGeometry& g, const ImagePixels& image,
                      bool onlyDrawColour, int drawColour);
void drawTurnedPixelsMapped(VideoMemory& v, const TurnGeometry& g, const ImagePixels& image,
                            bool onlyDrawColour, int drawColour);

}  // namespace korv
