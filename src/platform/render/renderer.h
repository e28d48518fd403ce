#pragma once
// Turns video memory and the display registers into the picture an RGBI monitor shows:
// the 640 x 200 active area (a 320-mode pixel is two hdots wide) inside a border, moved
// sideways by CRTC register 2 as the monitor's horizontal sync moves it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korv {

class VideoMemory;

class Renderer {
  public:
    static constexpr int activeWidth = 640;  // hdots
    static constexpr int activeHeight = 200;
    static constexpr int borderWidth = 32;   // hdots on each side
    static constexpr int borderHeight = 16;  // rows above and below

    // withBorder false gives the bare active area (640 x 200, register 2 ignored).
    explicit Renderer(bool withBorder = true);

    int width() const { return width_; }
    int height() const { return height_; }

    // Renders the frame; blinkVisible is the blink phase in which blinking text shows.
    // Returns width() x height() pixels 0x00RRGGBB, row by row.
    const std::vector<uint32_t>& render(const VideoMemory& video, bool blinkVisible = true);
    const std::vector<uint32_t>& frame() const { return frame_; }
    uint32_t pixel(int x, int y) const { return frame_[static_cast<size_t>(y) * width_ + x]; }

  private:
    bool withBorder_;
    int width_, height_;
    std::vector<uint32_t> frame_;
    std::vector<uint8_t> line_;  // one active row as colour indices, one per hdot
    std::array<std::array<uint32_t, 8>, 256> byteHdots_{};  // see byteTable

    void byteTable(const VideoMemory& video);

    void graphicsLine(const VideoMemory& video, int y);
    void textLine(const VideoMemory& video, int y, bool blinkVisible);
    int horizontalShift(const VideoMemory& video) const;
};

}  // namespace korv
