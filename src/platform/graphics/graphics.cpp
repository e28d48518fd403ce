#include "graphics/graphics.h"

#include <algorithm>
#include <cstring>

namespace korv {

Graphics::Graphics(VideoMemory& video, ErrorContext& errors) : video_(video), errors_(errors) {
    reset();
}

void Graphics::reset() {
    // The centre as the interpreter counts it: half the last index, plus one.
    lastPoint_ = {(video_.width() - 1) / 2 + 1, (video_.height() - 1) / 2 + 1};
    drawColour_ = foreground();
    drawScale_ = 4;
    drawAngle_ = 0;
}

void Graphics::clear() {
    // The interpreter clears all 16 KB, the undisplayed bytes between the banks included.
    video_.bytes.fill(0);
    reset();
}

double Graphics::defaultAspect() const {
    // Round on a 4:3 screen: (4 x height) / (3 x width).
    return (4.0 * video_.height()) / (3.0 * video_.width());
}

void Graphics::raiseIllegal() const {
    errors_.raise(err::illegalFunctionCall);
}

void Graphics::raiseOverflow() const {
    errors_.raise(err::overflow);
}

void Graphics::plot(int x, int y, int c) {
    if (video_.inside(x, y)) video_.setPixel(x, y, c);
}

// Pixels x0..x1 of row y (already inside the screen) to colour c, a byte at a time
// where whole bytes are covered.
void Graphics::fillSpan(int y, int x0, int x1, int c) {
    const int perByte = 8 / video_.bitsPerPixel();
    while (x0 <= x1 && x0 % perByte != 0) video_.setPixel(x0++, y, c);
    while (x1 >= x0 && (x1 + 1) % perByte != 0) video_.setPixel(x1--, y, c);
    if (x0 > x1) return;
    uint8_t pattern =
        video_.bitsPerPixel() == 1 ? (c & 1 ? 0xFF : 0x00) : static_cast<uint8_t>((c & 3) * 0x55);
    std::memset(&video_.bytes[VideoMemory::rowOffset(y) + x0 / perByte], pattern,
                (x1 - x0 + 1) / perByte);
}

// Line and box end points are first pulled to one pixel beyond the screen on each side.
Point Graphics::clampToScreen(Point p) const {
    return {std::clamp(p.x, -1, video_.width()), std::clamp(p.y, -1, video_.height())};
}

int Graphics::imageBytes(int w, int h) const {
    return 4 + h * ((w * video_.bitsPerPixel() + 7) / 8);
}

}  // namespace korv
