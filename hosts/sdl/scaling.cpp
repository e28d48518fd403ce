/*
 * Works out the rectangle and scale factors for drawing the frame in a window. placeFrame tries
 * whole-number pairs from the widest down and hands the winner to centred, or falls back to shrunk
 * when not even 1 x 1 fits. placeAtScale goes the other way, from a chosen factor to a window
 * size. Frame sizes must be above zero, as they are divisors.
 */
#include "sdl/scaling.h"

#include <algorithm>
#include <cmath>

namespace korv {

namespace {

constexpr double tolerance = 0.1;  // in log ratio, about 10%

// The logarithm makes too tall and too flat by the same ratio count equally; 2 rows for a wanted
// 2.4 gives about 0.18.
double shapeError(int scaleX, int scaleY, double wanted) {
    return std::abs(std::log(static_cast<double>(scaleY) / (scaleX * wanted)));
}

Placement centred(int sx, int sy, int frameWidth, int frameHeight, int windowWidth,
                  int windowHeight) {
    Placement p{sx, sy, 0, 0, frameWidth * sx, frameHeight * sy};
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

// A window smaller than the frame: shrink with the wanted shape (not whole numbers).
Placement shrunk(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                 double wanted) {
    double shownHeight = frameHeight * wanted;
    // The tighter direction sets the factor: 704 x 232 at 2.4 in a 352 x 400 window gives 0.5, so
    // 352 x 278.
    double k = std::min(windowWidth / static_cast<double>(frameWidth), windowHeight / shownHeight);
    Placement p{1,
                1,
                0,
                0,
                std::max(1, static_cast<int>(frameWidth * k)),
                std::max(1, static_cast<int>(shownHeight * k))};
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

}  // namespace

Placement placeFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                     bool aspectCorrection) {
    double wanted = rowHeightInHdots(aspectCorrection);
    int maxX = windowWidth / frameWidth, maxY = windowHeight / frameHeight;
    int bestX = 0, bestY = 0;
    double bestError = 1e9;
    for (int sx = maxX; sx >= 1; --sx) {
        // The two whole numbers around the wanted height, as far as they fit.
        int low = static_cast<int>(std::floor(sx * wanted));
        for (int sy : {low, low + 1}) {
            if (sy < 1 || sy > maxY) continue;
            double e = shapeError(sx, sy, wanted);
            // The margin lets the wider pair win a tie: at 2.4 with room for 2 x 4, the later 1 x
            // 2 has the same error and is passed over.
            if (e < bestError - 1e-9) {
                bestError = e;
                bestX = sx;
                bestY = sy;
            }
        }
        if (bestError <= tolerance) break;
        // Only a smaller height fits: consider the tallest one for this width too.
        if (maxY >= 1 && maxY < low) {
            double e = shapeError(sx, maxY, wanted);
            if (e < bestError - 1e-9) {
                bestError = e;
                bestX = sx;
                bestY = maxY;
            }
        }
    }
    if (bestX == 0) return shrunk(frameWidth, frameHeight, windowWidth, windowHeight, wanted);
    return centred(bestX, bestY, frameWidth, frameHeight, windowWidth, windowHeight);
}

Placement placeAtScale(int frameWidth, int frameHeight, int scale, bool aspectCorrection) {
    int sx = std::max(1, scale);
    // Rounds to the nearest row height without a tolerance check: at 2.4, scale 2 gives 5 and
    // scale 3 gives 7.
    int sy = static_cast<int>(std::lround(sx * rowHeightInHdots(aspectCorrection)));
    return centred(sx, sy, frameWidth, frameHeight, frameWidth * sx, frameHeight * sy);
}

}  // namespace korv
