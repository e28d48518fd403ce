#pragma once
// The copies of a figure drawn with a wide pen: one copy for each pen offset, in the order
// the two offset loops give.  A copy whose points all lie beyond one edge of the screen
// draws nothing, because LINE pulls every end beyond an edge to the row or column just
// past it, and when its coordinates are in the 16-bit range it raises no error either.
// Only the other copies are drawn, so a pen far wider than the screen (the width is any
// 16-bit number) costs the copies that can reach the screen instead of hours.  The last
// copy is always drawn, so the figure leaves the last point where it always did.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace korv::pen {

enum : uint8_t { inRange = 1, offScreen = 2 };

// What a copy's coordinates on one axis, all within [lo, hi], allow: inRange when none
// can overflow, offScreen too when all lie beyond the same edge of a screen `size` long.
inline uint8_t axisFlags(double lo, double hi, int size) {
    if (!(lo >= -32768.0 && hi <= 32767.0)) return 0;  // also when a bound is not a number
    return static_cast<uint8_t>(inRange | ((hi <= -1 || lo >= size) ? offScreen : 0));
}

// Calls draw(outer, inner) for each copy that can show or fail, outer offsets in the outer
// loop; `outerFlags` and `innerFlags` hold axisFlags for each offset from its axis's first.
template <typename Draw>
void forEachCopy(int outerFrom, int outerTo, const std::vector<uint8_t>& outerFlags, int innerFrom,
                 int innerTo, const std::vector<uint8_t>& innerFlags, Draw draw) {
    if (outerFrom > outerTo || innerFrom > innerTo) return;
    std::vector<int> innerUnsafe, innerShown;
    for (int i = innerFrom; i <= innerTo; ++i) {
        const uint8_t f = innerFlags[static_cast<size_t>(i - innerFrom)];
        if (!(f & inRange)) innerUnsafe.push_back(i);
        if (f != (inRange | offScreen)) innerShown.push_back(i);
    }
    bool lastDrawn = false;
    for (int o = outerFrom; o <= outerTo; ++o) {
        const uint8_t f = outerFlags[static_cast<size_t>(o - outerFrom)];
        auto copy = [&](int i) {
            draw(o, i);
            lastDrawn = o == outerTo && i == innerTo;
        };
        if (!(f & inRange)) {
            for (int i = innerFrom; i <= innerTo; ++i) copy(i);
        } else if (f & offScreen) {
            for (int i : innerUnsafe) copy(i);  // only those that may overflow
        } else {
            for (int i : innerShown) copy(i);
        }
    }
    if (!lastDrawn) draw(outerTo, innerTo);
}

// The copies outer x inner (outer offsets in the outer loop), then the last copy
// (outerLast, innerLast) unless it already came last, with an abort check before each,
// as forEachCopy gives them when every offset is in range.  A check only finds a key
// the host has delivered, so while one finds none and leaves none waiting, the copies
// up to the next check may all be drawn at once, each as its own LINE statements would
// draw it: drawMany(outer, inner) draws such a block of copies (whole rows of them, at
// most `outerPerBatch` outer offsets before the next check), and check() says whether
// its check found nothing.  From the first check that finds a key every copy gets its
// own check and its own draw(outer, inner), so that the keys are taken and acted on
// between the same copies as always.  The last copy is always drawn by draw and so
// leaves the last point: drawn in a block, it is drawn once more by itself, in the same
// colour (nothing is checked in between), so its pixels stay as they were.
template <typename Check, typename Draw, typename DrawMany>
void copiesInBatches(const std::vector<int>& outer, const std::vector<int>& inner, int outerLast,
                     int innerLast, size_t outerPerBatch, Check check, Draw draw,
                     DrawMany drawMany) {
    const size_t width = inner.size(), count = outer.size() * width;
    const bool lastAmongThem = count > 0 && outer.back() == outerLast && inner.back() == innerLast;
    const std::span<const int> rows(outer), columns(inner);
    const size_t step = std::max<size_t>(outerPerBatch, 1) * width;
    for (size_t k = 0; k < count;) {
        if (!check()) {
            for (size_t j = k; j < count; ++j) {
                if (j > k) check();
                draw(outer[j / width], inner[j % width]);
            }
            if (!lastAmongThem) {
                check();
                draw(outerLast, innerLast);
            }
            return;
        }
        const size_t end = std::min(count, k + step);
        drawMany(rows.subspan(k / width, (end - k) / width), columns);
        k = end;
    }
    if (!lastAmongThem) check();
    draw(outerLast, innerLast);
}

}  // namespace korv::pen
