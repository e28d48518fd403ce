#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "render/rgbi.h"
#include "video/font.h"
#include "video/video_memory.h"

namespace korv {

namespace {

constexpr uint8_t hiresText = 0x01;  // 3D8h bits
constexpr uint8_t graphicsMode = 0x02;
constexpr uint8_t burstOff = 0x04;
constexpr uint8_t videoEnable = 0x08;
constexpr uint8_t hiresGraphics = 0x10;
constexpr uint8_t blinkEnable = 0x20;

constexpr uint8_t intensity = 0x10;  // 3D9h bits
constexpr uint8_t paletteSelect = 0x20;

bool mode640(const VideoMemory& v) {
    return (v.modeControl & graphicsMode) && (v.modeControl & hiresGraphics);
}

// Colours of the 320-mode pixel values 0..3.
std::array<uint8_t, 4> palette320(const VideoMemory& v) {
    std::array<uint8_t, 4> p{};
    if (v.modeControl & burstOff)
        p = {0, 3, 4, 7};
    else if (v.colourSelect & paletteSelect)
        p = {0, 3, 5, 7};
    else
        p = {0, 2, 4, 6};
    if (v.colourSelect & intensity)
        for (int i = 1; i < 4; ++i) p[i] += 8;
    p[0] = v.colourSelect & 0x0F;
    return p;
}

}  // namespace

Renderer::Renderer(bool withBorder)
    : withBorder_(withBorder),
      width_(activeWidth + (withBorder ? 2 * borderWidth : 0)),
      height_(activeHeight + (withBorder ? 2 * borderHeight : 0)),
      frame_(static_cast<size_t>(width_) * height_),
      line_(activeWidth) {}

// Lowering R2 below its default starts sync earlier, so the picture moves right by one
// character clock per step: 8 hdots in 80-column text, 16 otherwise.
int Renderer::horizontalShift(const VideoMemory& v) const {
    if (!withBorder_) return 0;
    bool hires = !(v.modeControl & graphicsMode) && (v.modeControl & hiresText);
    int defaultR2 = hires ? 0x5A : 0x2D;
    return (defaultR2 - v.crtc[2]) * (hires ? 8 : 16);
}

const std::vector<uint32_t>& Renderer::render(const VideoMemory& v, bool blinkVisible) {
    if (!(v.modeControl & videoEnable)) {
        std::fill(frame_.begin(), frame_.end(), rgbiColour(0));
        return frame_;
    }
    // The border is the colour-select colour, except in 640 mode where it stays black.
    uint32_t border = rgbiColour(mode640(v) ? 0 : v.colourSelect & 0x0F);
    int left = (withBorder_ ? borderWidth : 0) + horizontalShift(v);
    int top = withBorder_ ? borderHeight : 0;
    int from = std::max(0, -left), to = std::min(activeWidth, width_ - left);
    const bool graphics = v.modeControl & graphicsMode;
    static constexpr auto colours = [] {
        std::array<uint32_t, 16> c{};
        for (int i = 0; i < 16; ++i) c[i] = rgbiColour(i);
        return c;
    }();
    // In a graphics mode a whole unshifted row is drawn a byte at a time: each video
    // byte is eight hdots, looked up in a table made for this frame's colours.
    const bool byteRows = graphics && from == 0 && to == activeWidth;
    if (byteRows) byteTable(v);
    // The border: whole rows above and below, and beside the picture on its rows.
    std::fill(frame_.begin(), frame_.begin() + static_cast<ptrdiff_t>(top) * width_, border);
    std::fill(frame_.begin() + static_cast<ptrdiff_t>(top + activeHeight) * width_, frame_.end(),
              border);
    for (int y = 0; y < activeHeight; ++y) {
        uint32_t* row = &frame_[static_cast<size_t>(top + y) * width_];
        if (byteRows) {
            std::fill(row, row + left, border);
            std::fill(row + left + activeWidth, row + width_, border);
        } else {
            std::fill(row, row + width_, border);
        }
        if (byteRows) {
            const uint8_t* bytes = &v.bytes[VideoMemory::rowOffset(y)];
            uint32_t* out = row + left;
            for (int i = 0; i < VideoMemory::rowBytes; ++i, out += 8)
                std::memcpy(out, byteHdots_[bytes[i]].data(), 8 * sizeof(uint32_t));
            continue;
        }
        if (graphics)
            graphicsLine(v, y);
        else
            textLine(v, y, blinkVisible);
        for (int x = from; x < to; ++x) row[left + x] = colours[line_[x] & 15];
    }
    return frame_;
}

// The eight hdots of each video byte value in the current graphics mode and colours.
void Renderer::byteTable(const VideoMemory& v) {
    if (mode640(v)) {
        uint32_t on = rgbiColour(v.colourSelect & 0x0F), off = rgbiColour(0);
        for (int b = 0; b < 256; ++b)
            for (int x = 0; x < 8; ++x) byteHdots_[b][x] = (b >> (7 - x)) & 1 ? on : off;
        return;
    }
    std::array<uint8_t, 4> p = palette320(v);
    for (int b = 0; b < 256; ++b)
        for (int px = 0; px < 4; ++px)
            byteHdots_[b][2 * px] = byteHdots_[b][2 * px + 1] =
                rgbiColour(p[(b >> (6 - 2 * px)) & 3]);
}

void Renderer::graphicsLine(const VideoMemory& v, int y) {
    const uint8_t* bytes = &v.bytes[VideoMemory::rowOffset(y)];
    if (mode640(v)) {
        uint8_t on = v.colourSelect & 0x0F;
        for (int x = 0; x < activeWidth; ++x)
            line_[x] = ((bytes[x >> 3] >> (7 - (x & 7))) & 1) ? on : 0;
        return;
    }
    std::array<uint8_t, 4> p = palette320(v);
    for (int x = 0; x < activeWidth; x += 2) {
        int px = x >> 1;
        line_[x] = line_[x + 1] = p[(bytes[px >> 2] >> (6 - 2 * (px & 3))) & 3];
    }
}

void Renderer::textLine(const VideoMemory& v, int y, bool blinkVisible) {
    bool hires = v.modeControl & hiresText;
    int columns = hires ? 80 : 40, cellWidth = hires ? 8 : 16;
    bool blink = v.modeControl & blinkEnable;
    for (int col = 0; col < columns; ++col) {
        int cell = ((y >> 3) * columns + col) * 2;
        uint8_t attr = v.bytes[cell + 1];
        uint8_t fg = attr & 0x0F;
        uint8_t bg = blink ? (attr >> 4) & 7 : attr >> 4;
        if (blink && (attr & 0x80) && !blinkVisible) fg = bg;
        uint8_t bits = glyph(v.bytes[cell])[y & 7];
        uint8_t* out = &line_[col * cellWidth];
        if (hires) {
            for (int x = 0; x < 8; ++x) out[x] = (bits >> (7 - x)) & 1 ? fg : bg;
        } else {
            for (int x = 0; x < 16; ++x) out[x] = (bits >> (7 - x / 2)) & 1 ? fg : bg;
        }
    }
}

}  // namespace korv
