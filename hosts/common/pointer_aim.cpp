#include "common/pointer_aim.h"

#include <algorithm>
#include <cmath>

namespace korv {

namespace {

constexpr int pictureRows = 200;
constexpr int activeHdots = 640;
constexpr int counterLimit = 32767;

// The motion that adds `wanted` to what the counter holds, within the counter's range.
int within(long wanted, int pending) {
    const long lo = -counterLimit - static_cast<long>(pending);
    const long hi = counterLimit - static_cast<long>(pending);
    return static_cast<int>(std::clamp(wanted, lo, hi));
}

}  // namespace

bool pixelUnderPointer(double x, double y, const Placement& place, const FrameGeometry& frame,
                       int pictureWidth, int& px, int& py) {
    if (place.width <= 0 || place.height <= 0 || pictureWidth <= 0) return false;
    // Window pixels to hdots and rows of the frame, then of the active area.
    const double hdot = (x - place.x) * frame.width / place.width - frame.borderX;
    const double row = (y - place.y) * frame.height / place.height - frame.borderY;
    const int across = activeHdots / pictureWidth;
    const int cx = static_cast<int>(std::floor(hdot / across));
    const int cy = static_cast<int>(std::floor(row));
    px = std::clamp(cx, 0, pictureWidth - 1);
    py = std::clamp(cy, 0, pictureRows - 1);
    return cx == px && cy == py;
}

bool mickeysToPixel(int px, int py, const CursorAim& aim, int& dx, int& dy) {
    const long divisor = std::max(1, aim.divisor);
    dx = within((px - aim.cursorX) * divisor - aim.pendingX, aim.pendingX);
    dy = within((py - aim.cursorY) * divisor - aim.pendingY, aim.pendingY);
    return dx != 0 || dy != 0;
}

}  // namespace korv
