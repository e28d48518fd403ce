/*
 * Works out where a frame of hdots and rows sits in a window, and turns motion over the shown
 * picture back into the frame's own units. placeFrame chooses between two searches over
 * whole-number factors and a smooth fit; each way ends in centred, which fills in the position
 * once the size is known. MickeyCounter alone carries something from one call to the next, the
 * fractions of a mickey not yet sent.
 */
#include "common/scaling.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korv {

namespace {

// How far a pair of factors misses the shape, as a fraction: at 2.4, 2 by 5 gives 5 / 4.8 - 1,
// about 4%, and 5 by 12 gives 0.
double shapeError(int scaleX, int scaleY, double wanted) {
    return std::abs(static_cast<double>(scaleY) / (scaleX * wanted) - 1.0);
}

Placement centred(Placement p, int windowWidth, int windowHeight) {
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

Placement whole(int sx, int sy, int frameWidth, int frameHeight, int windowWidth,
                int windowHeight) {
    return centred({sx, sy, 0, 0, frameWidth * sx, frameHeight * sy, false}, windowWidth,
                   windowHeight);
}

// The largest rectangle of exactly the wanted shape.
Placement fitted(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                 double wanted) {
    const double shownHeight = frameHeight * wanted;
    // The tighter side sets k. At 2.4 a 704 x 232 frame is 556.8 hdots tall, so a 1408 x 1000
    // window gives min(2, 1.796) and a picture of 1264 x 1000.
    const double k =
        std::min(windowWidth / static_cast<double>(frameWidth), windowHeight / shownHeight);
    Placement p;
    // Rounding may neither pass the window's edge nor reach zero; the inner max keeps clamp's
    // upper bound from falling below its lower one.
    p.width =
        std::clamp(static_cast<int>(std::lround(frameWidth * k)), 1, std::max(1, windowWidth));
    p.height =
        std::clamp(static_cast<int>(std::lround(shownHeight * k)), 1, std::max(1, windowHeight));
    p.smooth = true;
    return centred(p, windowWidth, windowHeight);
}

// The largest whole-number factors within the tolerance of the shape that fit.
std::optional<Placement> wellShapedWhole(int frameWidth, int frameHeight, int windowWidth,
                                         int windowHeight, double wanted) {
    const int maxX = windowWidth / frameWidth, maxY = windowHeight / frameHeight;
    for (int sx = maxX; sx >= 1; --sx) {
        // The whole numbers on either side of the ideal height are the nearest candidates, and
        // counting down from maxX makes the first hit the widest. At 2.4 the smallest hit is 5 by
        // 12.
        const int low = static_cast<int>(std::floor(sx * wanted));
        for (int sy : {low, low + 1})
            if (sy >= 1 && sy <= maxY && shapeError(sx, sy, wanted) <= shapeTolerance)
                return whole(sx, sy, frameWidth, frameHeight, windowWidth, windowHeight);
    }
    return std::nullopt;
}

// Whole numbers at any cost: the largest width that fits, the best height for it.
Placement sharpest(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                   double wanted) {
    const int maxX = windowWidth / frameWidth, maxY = windowHeight / frameHeight;
    // Not even 1 by 1 fits, so sharp mode falls back to smooth scaling too.
    if (maxX < 1 || maxY < 1)
        return fitted(frameWidth, frameHeight, windowWidth, windowHeight, wanted);
    int bestX = 1, bestY = 1;
    double best = 1e9;
    for (int sx = maxX; sx >= 1; --sx)
        for (int sy = 1; sy <= maxY; ++sy) {
            const double e = shapeError(sx, sy, wanted);
            // Shape counts before size, and the margin lets a tie keep the wider pair: with at
            // most 2 by 4 at 2.4, 1 by 2 misses by the same 16.7%, so 2 by 4 stays.
            if (e < best - 1e-9) {
                best = e;
                bestX = sx;
                bestY = sy;
            }
        }
    return whole(bestX, bestY, frameWidth, frameHeight, windowWidth, windowHeight);
}

}  // namespace

Placement placeFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                     bool aspectCorrection, ScaleMode mode) {
    // The frame's sizes must be above zero, because the searches divide by them.
    const double wanted = rowHeightInHdots(aspectCorrection);
    switch (mode) {
        case ScaleMode::fit:
            return fitted(frameWidth, frameHeight, windowWidth, windowHeight, wanted);
        case ScaleMode::sharp:
            if (auto p =
                    wellShapedWhole(frameWidth, frameHeight, windowWidth, windowHeight, wanted))
                return *p;
            return sharpest(frameWidth, frameHeight, windowWidth, windowHeight, wanted);
        case ScaleMode::automatic:
        default:
            if (auto p =
                    wellShapedWhole(frameWidth, frameHeight, windowWidth, windowHeight, wanted))
                return *p;
            return fitted(frameWidth, frameHeight, windowWidth, windowHeight, wanted);
    }
}

Placement placeAtScale(int frameWidth, int frameHeight, int scale, bool aspectCorrection) {
    const int sx = std::max(1, scale);
    const int w = frameWidth * sx;
    const int h =
        static_cast<int>(std::lround(frameHeight * sx * rowHeightInHdots(aspectCorrection)));
    return placeFrame(frameWidth, frameHeight, w, h, aspectCorrection);
}

std::vector<int> repeatedRows(int rows, int outRows) {
    std::vector<int> source(static_cast<size_t>(std::max(0, outRows)));
    // Rounding down spreads the repeats evenly: from 200 rows to 240, output rows 0 and 1 take
    // source row 0 and output row 2 takes row 1.
    for (int r = 0; r < outRows; ++r)
        source[static_cast<size_t>(r)] =
            static_cast<int>(static_cast<long long>(r) * rows / outRows);
    return source;
}

Size43 pictureAt43(int pictureWidth, int factor) {
    const int n = std::max(1, factor);
    return {pictureWidth * n, pictureWidth * n * 3 / 4};
}

int wholeFactorShown(const Placement& place, int frameWidth, int activeWidth, int pictureWidth) {
    if (frameWidth <= 0 || pictureWidth <= 0) return 1;
    const double shownActive = static_cast<double>(place.width) * activeWidth / frameWidth;
    return std::max(1, static_cast<int>(shownActive / pictureWidth + 1e-6));
}

bool MickeyCounter::add(double dxPixels, double dyPixels, int frameWidth, int frameHeight,
                        const Placement& place, int& dxMickeys, int& dyMickeys) {
    dxMickeys = dyMickeys = 0;
    if (place.width <= 0 || place.height <= 0) return false;
    restX_ += dxPixels * static_cast<double>(frameWidth) / place.width;
    restY_ += dyPixels * 2.0 * frameHeight / place.height;
    dxMickeys = static_cast<int>(restX_);
    dyMickeys = static_cast<int>(restY_);
    // The cast cuts towards zero, so what is left keeps its sign. With the frame at twice its
    // width a pixel is half a mickey: the first gives 0, the second 1.
    restX_ -= dxMickeys;
    restY_ -= dyMickeys;
    return dxMickeys != 0 || dyMickeys != 0;
}

}  // namespace korv
