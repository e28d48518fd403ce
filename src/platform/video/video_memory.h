#pragma once
// The colour graphics adapter: 16 KB of video memory in its real layout and the
// display registers the renderer reads (mode control 3D8h, colour select 3D9h, CRTC).
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/bios_data.h"

namespace korv {

class VideoMemory {
public:
    static constexpr int size = 16384;
    static constexpr int rowBytes = 80;
    static constexpr int oddBank = 0x2000;

    std::array<uint8_t, size> bytes{};
    uint8_t modeControl = 0x29;   // port 3D8h
    uint8_t colourSelect = 0x30;  // port 3D9h
    std::array<uint8_t, 18> crtc{};
    uint8_t crtcIndex = 0;
    BiosData bios;

    VideoMemory();

    // BASIC screen mode: 0 text 80 x 25, 1 graphics 320 x 200 x 4, 2 graphics 640 x 200 x 2.
    // Sets the BIOS defaults of the registers and clears the memory.
    void setMode(int screen);
    int screen() const { return screen_; }
    bool graphics() const { return screen_ != 0; }
    int width() const { return screen_ == 2 ? 640 : 320; }  // pixels of a graphics mode
    int height() const { return 200; }
    int colours() const { return screen_ == 2 ? 2 : 4; }
    int bitsPerPixel() const { return screen_ == 2 ? 1 : 2; }
    int textColumns() const { return screen_ == 1 ? 40 : 80; }

    // Mode 1 colour set-up: background 0..31 (16..31 select the bright palette, as the
    // BIOS keeps five bits), palette even = green/red/brown, odd = cyan/magenta/white.
    void colourSetup(int background, int palette);

    // Port access for 3D4h/3D5h (CRTC index and data), 3D8h and 3D9h.
    void out(uint16_t port, uint8_t value);
    uint8_t in(uint16_t port) const;

    // Byte offset of pixel row y (0..199).
    static int rowOffset(int y) { return (y >> 1) * rowBytes + (y & 1) * oddBank; }

    // Pixel value at (x, y) of the current graphics mode; no range checks.
    int pixel(int x, int y) const {
        if (screen_ == 2) return (bytes[rowOffset(y) + (x >> 3)] >> (7 - (x & 7))) & 1;
        return (bytes[rowOffset(y) + (x >> 2)] >> (6 - 2 * (x & 3))) & 3;
    }
    void setPixel(int x, int y, int c) {
        if (screen_ == 2) {
            uint8_t& b = bytes[rowOffset(y) + (x >> 3)];
            int s = 7 - (x & 7);
            b = static_cast<uint8_t>((b & ~(1 << s)) | ((c & 1) << s));
        } else {
            uint8_t& b = bytes[rowOffset(y) + (x >> 2)];
            int s = 6 - 2 * (x & 3);
            b = static_cast<uint8_t>((b & ~(3 << s)) | ((c & 3) << s));
        }
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < 200; }

    // Text mode cells (80 x 25, character and attribute) of page 0.
    uint8_t& textChar(int row, int col) { return bytes[(row * 80 + col) * 2]; }
    uint8_t& textAttr(int row, int col) { return bytes[(row * 80 + col) * 2 + 1]; }

    // Default CRTC register 2 (horizontal sync position) of the current mode.
    uint8_t defaultSyncPosition() const { return screen_ == 0 ? 0x5A : 0x2D; }

private:
    int screen_ = 0;
    void copyRegistersToBios();
};

}  // namespace korv
