// LINE: lines with a style mask, boxes and filled boxes.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/plotter.h"

namespace korv {

namespace {

// Bresenham along the major axis from (a0, b0) to a1 (b moving by sb), the style mask
// from its top bit.  `Steep` swaps the axes back when plotting.
template <bool Clip, bool Steep, typename Out>
void bresenham(Out& out, int a0, int b0, int a1, int da, int db, int sa, int sb, uint16_t style) {
    uint16_t mask = 0x8000;
    int error = da / 2;
    int b = b0;
    for (int a = a0;; a += sa) {
        if (style & mask) {
            if constexpr (Steep)
                out.template plot<Clip>(b, a);
            else
                out.template plot<Clip>(a, b);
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

// LINE's pixels from a to b, whose end points are already pulled in: Bresenham from the
// upper end point down (from the second point when both are on one row); the style mask
// runs along that direction from its top bit.  `out` says what is on the screen
// (inside) and takes the pixels (plot<Clip>).
template <typename Out>
void walkLine(Out& out, Point a, Point b, uint16_t style) {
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

// The leftmost and rightmost pixel of each row of a solid line, rows `top` on: a line
// moves at most one pixel a step on either axis, so each row's pixels are one run.
class RowRuns {
  public:
    RowRuns(std::vector<std::pair<int, int>>& runs, int top, int rows) : runs_(runs), top_(top) {
        runs_.assign(static_cast<size_t>(rows), {INT_MAX, INT_MIN});
    }
    bool inside(int, int) const { return true; }
    template <bool>
    void plot(int x, int y) {
        auto& [from, to] = runs_[static_cast<size_t>(y - top_)];
        from = std::min(from, x);
        to = std::max(to, x);
    }

  private:
    std::vector<std::pair<int, int>>& runs_;
    int top_;
};

// Runs of the values lo..hi that pull end points a + v and b + v to the same places
// relative to v, each given to emit(from, to, pulledA, pulledB) with the pulled end
// points less v.  `limit` is the first value past the screen; a value that pulls both
// ends beyond the same edge draws nothing and is left out.
template <typename Emit>
void pulledRuns(int lo, int hi, int a, int b, int limit, Emit emit) {
    auto pulled = [&](int e, int v) { return std::clamp(e + v, -1, limit); };
    int from = lo;
    for (int v = lo; v <= hi; ++v) {
        const int ra = pulled(a, v) - v, rb = pulled(b, v) - v;
        if (v < hi && pulled(a, v + 1) - (v + 1) == ra && pulled(b, v + 1) - (v + 1) == rb)
            continue;
        // Within a run the pulled ends move with the offset: beyond the first edge when
        // its last offset leaves them there, beyond the other when its first one does.
        const bool beyond =
            (ra + v == -1 && rb + v == -1) || (ra + from == limit && rb + from == limit);
        if (!beyond) emit(from, v, ra, rb);
        from = v + 1;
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

void Graphics::drawLine(Point a, Point b, int c, uint16_t style) {
    plotting::Plotter out(video_, c);
    walkLine(out, clampToScreen(a), clampToScreen(b), style);
}

// The copies are grouped by where LINE pulls their end points: along each axis, the
// offsets whose pulled end points lie at the same places relative to the offset form
// runs, and the copies of one run across and one run down are whole translates of one
// line.  Their union is one run of pixels a screen row: the line's runs of the rows that
// the row offsets bring there, widened by the column offsets (the line's runs move one
// way from row to row, so the two outermost rows give the ends).
void Graphics::lineCopies(Point from, Point to, PenRect offsets, int colour) {
    const int c = attribute(colour);
    const int width = video_.width(), height = video_.height();
    plotting::Plotter out(video_, c);
    pulledRuns(
        offsets.left, offsets.right, from.x, to.x, width, [&](int left, int right, int ax, int bx) {
            pulledRuns(
                offsets.top, offsets.bottom, from.y, to.y, height,
                [&](int top, int bottom, int ay, int by) {
                    const int first = std::min(ay, by), last = std::max(ay, by);
                    RowRuns runs(rowRuns_, first, last - first + 1);
                    walkLine(runs, {ax, ay}, {bx, by}, 0xFFFF);
                    const int y0 = std::max(0, first + top),
                              y1 = std::min(height - 1, last + bottom);
                    for (int y = y0; y <= y1; ++y) {
                        const auto& upper =
                            rowRuns_[static_cast<size_t>(std::max(first, y - bottom) - first)];
                        const auto& lower =
                            rowRuns_[static_cast<size_t>(std::min(last, y - top) - first)];
                        const int x0 = std::max(0, std::min(upper.first, lower.first) + left);
                        const int x1 =
                            std::min(width - 1, std::max(upper.second, lower.second) + right);
                        if (x0 <= x1) out.span(y, x0, x1);
                    }
                });
        });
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
