/*
 * Builds a whole frame of RGB colours from the video memory and its registers. Each render call
 * paints the frame in the border colour, then decodes one active row at a time, as graphics or
 * text, into a shared row of colour indices. The part of that row that falls inside the frame is
 * then translated to RGB and copied over the border. Frame and row buffers are reused, so the
 * returned reference shows only the latest call.
 */
#pragma once
// The renderer as it was before it drew graphics rows a byte at a time: every hdot
// through a row of colour indices.  Kept as the oracle the faster renderer is compared
// with over random screens and registers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "render/renderer.h"
#include "render/rgbi.h"
#include "video/font.h"
#include "video/video_memory.h"

namespace korv {

class OracleRenderer {
  public:
    static constexpr int activeWidth = Renderer::activeWidth;
    static constexpr int activeHeight = Renderer::activeHeight;
    static constexpr int borderWidth = Renderer::borderWidth;
    static constexpr int borderHeight = Renderer::borderHeight;
    explicit OracleRenderer(bool withBorder = true);
    const std::vector<uint32_t>& render(const VideoMemory& video, bool blinkVisible = true);

  private:
    bool withBorder_;
    // Must stay declared before frame_: members are initialised in declaration order, and the size
    // of frame_ is computed from these two.
    int width_, height_;
    std::vector<uint32_t> frame_;
    std::vector<uint8_t> line_;
    void graphicsLine(const VideoMemory& video, int y);
    void textLine(const VideoMemory& video, int y, bool blinkVisible);
    int horizontalShift(const VideoMemory& video) const;
};

namespace oracle_detail {

inline constexpr uint8_t hiresText = 0x01;  // 3D8h bits
inline constexpr uint8_t graphicsMode = 0x02;
inline constexpr uint8_t burstOff = 0x04;
inline constexpr uint8_t videoEnable = 0x08;
inline constexpr uint8_t hiresGraphics = 0x10;
inline constexpr uint8_t blinkEnable = 0x20;

inline constexpr uint8_t intensity = 0x10;  // 3D9h bits
inline constexpr uint8_t paletteSelect = 0x20;

inline bool mode640(const VideoMemory& v) {
    return (v.modeControl & graphicsMode) && (v.modeControl & hiresGraphics);
}

// Colours of the 320-mode pixel values 0..3.
inline std::array<uint8_t, 4> palette320(const VideoMemory& v) {
    std::array<uint8_t, 4> p{};
    if (v.modeControl & burstOff)
        p = {0, 3, 4, 7};
    else if (v.colourSelect & paletteSelect)
        p = {0, 3, 5, 7};
    else
        p = {0, 2, 4, 6};
    // Intensity brightens values 1 to 3 only; value 0 is then replaced by the low four bits.
    // Colour select 1Eh with burst on turns 0, 2, 4, 6 into 14, 10, 12, 14.
    if (v.colourSelect & intensity)
        for (int i = 1; i < 4; ++i) p[i] += 8;
    p[0] = v.colourSelect & 0x0F;
    return p;
}

}  // namespace oracle_detail
using namespace oracle_detail;

inline OracleRenderer::OracleRenderer(bool withBorder)
    : withBorder_(withBorder),
      width_(activeWidth + (withBorder ? 2 * borderWidth : 0)),
      height_(activeHeight + (withBorder ? 2 * borderHeight : 0)),
      frame_(static_cast<size_t>(width_) * height_),
      line_(activeWidth) {}

// Lowering R2 below its default starts sync earlier, so the picture moves right by one
// character clock per step: 8 hdots in 80-column text, 16 otherwise.
inline int OracleRenderer::horizontalShift(const VideoMemory& v) const {
    // Without a border there is no room to move, so R2 is ignored and the picture fills the frame.
    if (!withBorder_) return 0;
    // The 80-column bit counts only in text; a graphics mode with it set still moves 16 hdots a
    // step.
    bool hires = !(v.modeControl & graphicsMode) && (v.modeControl & hiresText);
    int defaultR2 = hires ? 0x5A : 0x2D;
    return (defaultR2 - v.crtc[2]) * (hires ? 8 : 16);
}

inline const std::vector<uint32_t>& OracleRenderer::render(const VideoMemory& v,
                                                           bool blinkVisible) {
    // Returns before the border is worked out, so a disabled picture is black to the edges.
    if (!(v.modeControl & videoEnable)) {
        std::fill(frame_.begin(), frame_.end(), rgbiColour(0));
        return frame_;
    }
    // The border is the colour-select colour, except in 640 mode where it stays black.
    uint32_t border = rgbiColour(oracle_detail::mode640(v) ? 0 : v.colourSelect & 0x0F);
    std::fill(frame_.begin(), frame_.end(), border);
    int left = (withBorder_ ? borderWidth : 0) + horizontalShift(v);
    int top = withBorder_ ? borderHeight : 0;
    // Clips the picture to the frame. With a border, R2 = 2Ah in graphics gives left = 80 and to =
    // 704 - 80 = 624; R2 = FFh gives from = 3328, beyond to, so nothing is copied.
    int from = std::max(0, -left), to = std::min(activeWidth, width_ - left);
    for (int y = 0; y < activeHeight; ++y) {
        if (v.modeControl & graphicsMode)
            graphicsLine(v, y);
        else
            textLine(v, y, blinkVisible);
        size_t row = static_cast<size_t>(top + y) * width_;
        // A negative left wraps in the unsigned sum, but adding x, at least -left, brings the
        // index back into the row.
        for (int x = from; x < to; ++x) frame_[row + left + x] = rgbiColour(line_[x]);
    }
    return frame_;
}

inline void OracleRenderer::graphicsLine(const VideoMemory& v, int y) {
    const uint8_t* bytes = &v.bytes[VideoMemory::rowOffset(y)];
    if (oracle_detail::mode640(v)) {
        uint8_t on = v.colourSelect & 0x0F;
        for (int x = 0; x < activeWidth; ++x)
            line_[x] = ((bytes[x >> 3] >> (7 - (x & 7))) & 1) ? on : 0;
        return;
    }
    std::array<uint8_t, 4> p = oracle_detail::palette320(v);
    for (int x = 0; x < activeWidth; x += 2) {
        int px = x >> 1;
        // The leftmost pixel is in the top two bits: 1Bh holds 0, 1, 2, 3. Each pixel fills two
        // hdots.
        line_[x] = line_[x + 1] = p[(bytes[px >> 2] >> (6 - 2 * (px & 3))) & 3];
    }
}

inline void OracleRenderer::textLine(const VideoMemory& v, int y, bool blinkVisible) {
    bool hires = v.modeControl & hiresText;
    int columns = hires ? 80 : 40, cellWidth = hires ? 8 : 16;
    bool blink = v.modeControl & blinkEnable;
    for (int col = 0; col < columns; ++col) {
        int cell = ((y >> 3) * columns + col) * 2;
        uint8_t attr = v.bytes[cell + 1];
        uint8_t fg = attr & 0x0F;
        // With blinking on, bit 7 is no longer part of the background: 9Eh has background 1,
        // otherwise 9.
        uint8_t bg = blink ? (attr >> 4) & 7 : attr >> 4;
        if (blink && (attr & 0x80) && !blinkVisible) fg = bg;
        uint8_t bits = glyph(v.bytes[cell])[y & 7];
        for (int x = 0; x < cellWidth; ++x) {
            // Cells 16 hdots wide show each glyph bit twice: x = 0 and 1 give bit 7, x = 14 and 15
            // give bit 0.
            int bit = 7 - x * 8 / cellWidth;
            line_[col * cellWidth + x] = ((bits >> bit) & 1) ? fg : bg;
        }
    }
}

}  // namespace korv
