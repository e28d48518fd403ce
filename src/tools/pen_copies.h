#pragma once
// The copies of a figure drawn with a wide pen: one copy for each pen offset, in the order
// the two offset loops give.  A copy whose points all lie beyond one edge of the screen
// draws nothing, because LINE pulls every end beyond an edge to the row or column just
// past it, and when its coordinates are in the 16-bit range it raises no error either.
// Only the other copies are drawn, so a pen far wider than the screen (the width is any
// 16-bit number) costs the copies that can reach the screen instead of hours.  The last
// copy is always drawn, so the figure leaves the last point where it always did.
#include <cmath>
#include <cstdint>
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

}  // namespace korv::pen
