// CIRCLE: circles, ellipses, arcs and sectors.  Round circles (aspect exactly 1) use the
// midpoint algorithm by octants; any other aspect uses the integer ellipse algorithm by
// quadrants.  An arc end given as a negative angle adds a radius line to it.
#include <cmath>
#include <numbers>

#include "graphics/graphics.h"
#include "graphics/plotter.h"

namespace korv {

namespace {

// The interpreter rounds its derived radii and arc coordinates half to even.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

constexpr double quarterPi = std::numbers::pi / 4.0;

// Where octant n's point lies for the running pair (x, y), the octants counted
// counter-clockwise from east.
Point octantPoint(int octant, Point c, int x, int y) {
    switch (octant) {
        case 0:
            return {c.x + x, c.y - y};
        case 1:
            return {c.x + y, c.y - x};
        case 2:
            return {c.x - y, c.y - x};
        case 3:
            return {c.x - x, c.y - y};
        case 4:
            return {c.x - x, c.y + y};
        case 5:
            return {c.x - y, c.y + x};
        case 6:
            return {c.x + y, c.y + x};
        default:
            return {c.x + x, c.y + y};
    }
}

// Whether running value y is further along octant n than coord (odd octants run back).
bool octantAfter(int octant, int y, int coord) {
    return octant % 2 ? y < coord : y > coord;
}
bool octantAtOrAfter(int octant, int y, int coord) {
    return octant % 2 ? y <= coord : y >= coord;
}

Point quadrantPoint(int quadrant, Point c, int x, int y) {
    switch (quadrant) {
        case 0:
            return {c.x + x, c.y - y};
        case 1:
            return {c.x - x, c.y - y};
        case 2:
            return {c.x - x, c.y + y};
        default:
            return {c.x + x, c.y + y};
    }
}

bool quadrantAfter(int quadrant, int x, int y, int x0, int y0) {
    if (quadrant % 2 == 0) return y != y0 ? y > y0 : x < x0;
    return y != y0 ? y < y0 : x > x0;
}
bool quadrantAtOrAfter(int quadrant, int x, int y, int x0, int y0) {
    if (quadrant % 2 == 0) return y != y0 ? y > y0 : x <= x0;
    return y != y0 ? y < y0 : x >= x0;
}

using plotting::Plotter;

// Whether the whole figure of radii rx, ry about c lies on the screen, so that its
// pixels need no bounds test.
bool figureOnScreen(const Plotter& out, Point c, int rx, int ry) {
    return out.inside(c.x - rx, c.y - ry) && out.inside(c.x + rx, c.y + ry);
}

// The midpoint circle of radius r, eight points a step; `skip(octant, y)` leaves out the
// points of an arc's missing part (never called for a whole circle).  Returns the
// running x after the last step.
template <bool Clip, bool Whole, typename Skip>
int circleSteps(Plotter& out, Point c, int r, int k0, int k1, int& x0AtEnd, int& x1AtEnd,
                Skip&& skip) {
    int x = r, y = 0, error = 1 - r;
    while (x >= y) {
        if constexpr (Whole) {
            out.plot<Clip>(c.x + x, c.y - y);
            out.plot<Clip>(c.x + y, c.y - x);
            out.plot<Clip>(c.x - y, c.y - x);
            out.plot<Clip>(c.x - x, c.y - y);
            out.plot<Clip>(c.x - x, c.y + y);
            out.plot<Clip>(c.x - y, c.y + x);
            out.plot<Clip>(c.x + y, c.y + x);
            out.plot<Clip>(c.x + x, c.y + y);
        } else {
            for (int o = 0; o < 8; ++o) {
                if (skip(o, y)) continue;
                Point p = octantPoint(o, c, x, y);
                out.plot<Clip>(p.x, p.y);
            }
        }
        if (y == k0) x0AtEnd = x;
        if (y == k1) x1AtEnd = x;
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x + 1);
        }
    }
    return x;
}

// The integer ellipse of radii rx, ry, four points a step; `skip(quadrant, x, y)` as for
// the circle.  Returns the running y after the last step.
template <bool Clip, bool Whole, typename Skip>
int ellipseSteps(Plotter& out, Point c, int rx, int ry, Skip&& skip) {
    // Error terms scaled by 16 so that the half-pixel tests stay in integers.
    long long dx = 16LL * (1 - 2LL * rx) * ry * ry;
    long long dy = 16LL * rx * rx;
    const long long ddx = 32LL * ry * ry, ddy = 32LL * rx * rx;
    long long error = dx + dy;
    int x = rx, y = 0;
    while (true) {
        if constexpr (Whole && !Clip) {
            // Both rows once a step; the points of one row share its offset.
            const int top = VideoMemory::rowStart[c.y - y], bottom = VideoMemory::rowStart[c.y + y];
            out.putInRow(top, c.x + x);
            out.putInRow(top, c.x - x);
            out.putInRow(bottom, c.x - x);
            out.putInRow(bottom, c.x + x);
        } else if constexpr (Whole) {
            out.plot<true>(c.x + x, c.y - y);
            out.plot<true>(c.x - x, c.y - y);
            out.plot<true>(c.x - x, c.y + y);
            out.plot<true>(c.x + x, c.y + y);
        } else {
            for (int q = 0; q < 4; ++q) {
                if (skip(q, x, y)) continue;
                Point p = quadrantPoint(q, c, x, y);
                out.plot<Clip>(p.x, p.y);
            }
        }
        long long e2 = 2 * error;
        if (e2 <= dy) {
            ++y;
            dy += ddy;
            error += dy;
        }
        if (e2 >= dx || e2 > dy) {
            --x;
            dx += ddx;
            error += dx;
        }
        if (x < 0) break;
    }
    return y;
}

}  // namespace

// One end of an arc: its octant (-1 when the figure is whole), the running coordinate
// where it falls in that octant, the point's |x| and |y| for the ellipse, and whether
// a radius line is drawn to it.
struct Graphics::ArcEnd {
    int octant = -1;
    int coord = -1;
    int ex = -1, ey = -1;
    bool line = false;
};

void Graphics::circle(Coord centre, float radius, int colour, std::optional<float> start,
                      std::optional<float> end, std::optional<float> aspect) {
    Point at = resolve(centre, lastPoint_);
    if (radius < 0) errors_.raise(err::illegalFunctionCall);
    int c = attribute(colour);
    const double r = radius;
    const double a = aspect ? double(*aspect) : defaultAspect();
    const double rxReal = a > 1.0 ? r / a : r;
    const double ryReal = a > 1.0 ? r : (a == 1.0 ? r : r * a);
    if (std::fabs(std::nearbyint(rxReal)) > 32767 || std::fabs(std::nearbyint(ryReal)) > 32767)
        errors_.raise(err::overflow);
    const int rx = roundEven(rxReal), ry = roundEven(ryReal);
    ArcEnd a0, a1;
    if (start || end) {
        const float twoPi = static_cast<float>(2.0 * std::numbers::pi);
        for (float f : {start.value_or(0.0f), end.value_or(twoPi)})
            if (std::fabs(f) > twoPi) errors_.raise(err::illegalFunctionCall);
        a0 = start ? arcEnd(*start, rx, ry) : ArcEnd{0, 0, rx, 0, false};
        a1 = end ? arcEnd(*end, rx, ry) : ArcEnd{7, 0, rx, 0, false};
        // From the east point all the way round to it (0 to 2*pi): the arc tests leave out
        // no point, so the figure is drawn as a whole one.
        if (!a0.line && !a1.line && wholeTurn(a0, a1, rx, a == 1.0)) a0 = a1 = ArcEnd{};
    }
    if (a == 1.0) {
        drawCircle(at, rx, c, a0, a1);
    } else {
        auto toQuadrant = [](ArcEnd e) {
            if (e.octant >= 0) e.octant /= 2;
            return e;
        };
        drawEllipse(at, rx, ry, c, toQuadrant(a0), toQuadrant(a1));
    }
    lastPoint_ = at;
    drawColour_ = c;
}

// Whether arc ends a0 and a1 leave out nothing.  The circle's ends at running value 0
// of octants 0 and 7 skip only points before y = 0 in octant 0 or past it in octant 7;
// the ellipse's ends at (rx, 0) in quadrants 0 and 3 skip only points with y < 0 or
// x > rx.  The running values never go there.
bool Graphics::wholeTurn(const ArcEnd& a0, const ArcEnd& a1, int rx, bool round) {
    if (round) return a0.octant == 0 && a0.coord == 0 && a1.octant == 7 && a1.coord == 0;
    return a0.octant / 2 == 0 && a0.ex == rx && a0.ey == 0 && a1.octant / 2 == 3 && a1.ex == rx &&
           a1.ey == 0;
}

Graphics::ArcEnd Graphics::arcEnd(float angle, int rx, int ry) {
    ArcEnd e;
    e.line = angle < 0;
    const double f = std::fabs(double(angle));
    e.octant = 0;
    for (double limit = quarterPi; f > limit && e.octant < 7; limit += quarterPi) ++e.octant;
    const bool runsOnY = e.octant == 0 || e.octant == 3 || e.octant == 4 || e.octant == 7;
    e.coord = std::abs(runsOnY ? roundEven(ry * std::sin(f)) : roundEven(rx * std::cos(f)));
    e.ex = std::abs(roundEven(rx * std::cos(double(angle))));
    e.ey = std::abs(roundEven(ry * std::sin(double(angle))));
    return e;
}

void Graphics::drawCircle(Point centre, int r, int c, const ArcEnd& a0, const ArcEnd& a1) {
    const int o0 = a0.octant, o1 = a1.octant, k0 = a0.coord, k1 = a1.coord;
    bool hidden[8] = {};
    if (o0 >= 0) {
        const bool inside = o0 < o1 || (o0 == o1 && octantAtOrAfter(o0, k1, k0));
        for (int o = 0; o < 8; ++o) hidden[o] = inside ? (o < o0 || o > o1) : (o > o1 && o < o0);
    }
    auto skip = [&](int o, int y) {
        if (hidden[o]) return true;
        if (o0 != o1)
            return (o == o0 && octantAfter(o0, k0, y)) || (o == o1 && octantAfter(o1, y, k1));
        if (o != o0) return false;
        if (octantAtOrAfter(o0, k1, k0)) return octantAfter(o0, y, k1) || octantAfter(o0, k0, y);
        return octantAfter(o0, y, k1) && octantAfter(o0, k0, y);
    };
    Plotter out(video_, c);
    const bool clip = !figureOnScreen(out, centre, r, r), whole = o0 < 0;
    int x0AtEnd = -1, x1AtEnd = -1;
    int x;
    if (whole)
        x = clip ? circleSteps<true, true>(out, centre, r, k0, k1, x0AtEnd, x1AtEnd, skip)
                 : circleSteps<false, true>(out, centre, r, k0, k1, x0AtEnd, x1AtEnd, skip);
    else
        x = clip ? circleSteps<true, false>(out, centre, r, k0, k1, x0AtEnd, x1AtEnd, skip)
                 : circleSteps<false, false>(out, centre, r, k0, k1, x0AtEnd, x1AtEnd, skip);
    // An end that rounds past the last running value sits at the 45-degree point.
    if (x0AtEnd < 0) x0AtEnd = x;
    if (x1AtEnd < 0) x1AtEnd = x;
    if (a0.line) drawLine(centre, octantPoint(o0, centre, x0AtEnd, k0), c);
    if (a1.line) drawLine(centre, octantPoint(o1, centre, x1AtEnd, k1), c);
}

void Graphics::drawEllipse(Point centre, int rx, int ry, int c, const ArcEnd& a0,
                           const ArcEnd& a1) {
    const int q0 = a0.octant, q1 = a1.octant;
    const int x0 = a0.ex, y0 = a0.ey, x1 = a1.ex, y1 = a1.ey;
    bool hidden[4] = {};
    if (q0 >= 0) {
        const bool inside = q0 < q1 || (q0 == q1 && quadrantAtOrAfter(q0, x1, y1, x0, y0));
        for (int q = 0; q < 4; ++q) hidden[q] = inside ? (q < q0 || q > q1) : (q > q1 && q < q0);
    }
    auto skip = [&](int q, int x, int y) {
        if (hidden[q]) return true;
        if (q0 != q1)
            return (q == q0 && quadrantAfter(q0, x0, y0, x, y)) ||
                   (q == q1 && quadrantAfter(q1, x, y, x1, y1));
        if (q != q0) return false;
        if (quadrantAtOrAfter(q0, x1, y1, x0, y0))
            return quadrantAfter(q0, x, y, x1, y1) || quadrantAfter(q0, x0, y0, x, y);
        return quadrantAfter(q0, x, y, x1, y1) && quadrantAfter(q0, x0, y0, x, y);
    };
    Plotter out(video_, c);
    const bool clip = !figureOnScreen(out, centre, rx, ry), whole = q0 < 0;
    int y;
    if (whole)
        y = clip ? ellipseSteps<true, true>(out, centre, rx, ry, skip)
                 : ellipseSteps<false, true>(out, centre, rx, ry, skip);
    else
        y = clip ? ellipseSteps<true, false>(out, centre, rx, ry, skip)
                 : ellipseSteps<false, false>(out, centre, rx, ry, skip);
    // A flat, tall ellipse leaves the loop before its tips: finish them on the centre column.
    for (; y < ry; ++y) {
        if (clip) {
            out.plot<true>(centre.x, centre.y + y);
            out.plot<true>(centre.x, centre.y - y);
        } else {
            out.put(centre.x, centre.y + y);
            out.put(centre.x, centre.y - y);
        }
    }
    if (a0.line) drawLine(centre, quadrantPoint(q0, centre, x0, y0), c);
    if (a1.line) drawLine(centre, quadrantPoint(q1, centre, x1, y1), c);
}

}  // namespace korv
