// LINE: lines with a style mask, boxes and filled boxes.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "graphics/graphics.h"
#include "graphics/plotter.h"

namespace korv {

namespace {

// Bresenham along the major axis from (a0, b0) to a1 (b moving by sb), the style mask
// from its top bit.  `Steep` swaps the axes back when plotting.
template <bool Clip, bool Steep>
void bresenham(plotting::Plotter& out, int a0, int b0, int a1, int da, int db, int sa, int sb,
               uint16_t style) {
    uint16_t mask = 0x8000;
    int error = da / 2;
    int b = b0;
    for (int a = a0;; a += sa) {
        if (style & mask) {
            if constexpr (Steep)
                out.plot<Clip>(b, a);
            else
                out.plot<Clip>(a, b);
        }
        mask = mask == 1 ? 0x8000 : mask >> 1;
        error -= db;
        if (error < 0) {
            b += sb;
            error += da;
        }
        if (a == a1) break;
    }
}

}  // namespace

void Graphics::line(Coord from, Coord to, int colour, LineKind kind, uint16_t style) {
    Point a = resolve(from, lastPoint_);
    // A STEP second point counts from the first point of the same statement.
    Point b = resolve(to, a);
    int c = attribute(colour);
    switch (kind) {
        case LineKind::none:
            drawLine(a, b, c, style);
            break;
        case LineKind::box:
            drawBox(a, b, c, style);
            break;
        case LineKind::filledBox:
            drawFilledBox(a, b, c);
            break;
    }
    lastPoint_ = b;
    drawColour_ = c;
}

void Graphics::lineTo(Coord to, int colour, LineKind kind, uint16_t style) {
    Point a = lastPoint_;
    line({a.x, a.y}, to, colour, kind, style);
}

// Bresenham from the upper end point down (from the second point when both are on one
// row); the style mask runs along that direction from its top bit.
void Graphics::drawLine(Point a, Point b, int c, uint16_t style) {
    a = clampToScreen(a);
    b = clampToScreen(b);
    if (b.y <= a.y) std::swap(a, b);
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const bool steep = dy > dx;
    if (steep) {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
        std::swap(dx, dy);
    }
    const int sx = b.x > a.x ? 1 : -1;
    const int sy = b.y > a.y ? 1 : -1;
    plotting::Plotter out(video_, c);
    // The end points are at most one pixel off the screen; with both on it, so is the line.
    const bool clip = steep ? !out.inside(a.y, a.x) || !out.inside(b.y, b.x)
                            : !out.inside(a.x, a.y) || !out.inside(b.x, b.y);
    if (steep) {
        if (clip)
            bresenham<true, true>(out, a.x, a.y, b.x, dx, dy, sx, sy, style);
        else
            bresenham<false, true>(out, a.x, a.y, b.x, dx, dy, sx, sy, style);
    } else {
        if (clip)
            bresenham<true, false>(out, a.x, a.y, b.x, dx, dy, sx, sy, style);
        else
            bresenham<false, false>(out, a.x, a.y, b.x, dx, dy, sx, sy, style);
    }
}

// The outline runs bottom edge, top edge (both from the second x), then the two
// sides from top to bottom, the style mask carried on from edge to edge.
void Graphics::drawBox(Point a, Point b, int c, uint16_t style) {
    a = clampToScreen(a);
    b = clampToScreen(b);
    uint16_t mask = 0x8000;
    mask = drawStraight({b.x, b.y}, {a.x, b.y}, c, style, mask);
    mask = drawStraight({b.x, a.y}, {a.x, a.y}, c, style, mask);
    int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    mask = drawStraight({b.x, top}, {b.x, bottom}, c, style, mask);
    drawStraight({a.x, top}, {a.x, bottom}, c, style, mask);
}

uint16_t Graphics::drawStraight(Point a, Point b, int c, uint16_t style, uint16_t mask) {
    const bool vertical = a.x == b.x;
    int p0 = vertical ? a.y : a.x, p1 = vertical ? b.y : b.x;
    const int sp = p1 > p0 ? 1 : -1;
    for (int p = p0;; p += sp) {
        if (style & mask) vertical ? plot(a.x, p, c) : plot(p, a.y, c);
        mask = mask == 1 ? 0x8000 : mask >> 1;
        if (p == p1) break;
    }
    return mask;
}

void Graphics::drawFilledBox(Point a, Point b, int c) {
    int x0 = std::max(std::min(a.x, b.x), 0), x1 = std::min(std::max(a.x, b.x), video_.width() - 1);
    int y0 = std::max(std::min(a.y, b.y), 0),
        y1 = std::min(std::max(a.y, b.y), video_.height() - 1);
    if (x0 > x1) return;
    for (int y = y0; y <= y1; ++y) fillSpan(y, x0, x1, c);
}

}  // namespace korv
