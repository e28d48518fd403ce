#pragma once
// The colour graphics adapter: 16 KB of video memory in its real layout and the
// display registers the renderer reads (mode control 3D8h, colour select 3D9h, CRTC).
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/bios_data.h"

namespace korv {

namespace detail {
// Byte offsets of the 200 pixel rows: even rows in the first 8 KB bank, odd in the second.
constexpr std::array<uint16_t, 200> rowStartTable() {
    std::array<uint16_t, 200> t{};
    for (int y = 0; y < 200; ++y) t[y] = static_cast<uint16_t>((y >> 1) * 80 + (y & 1) * 0x2000);
    return t;
}
}  // namespace detail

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
    // The same as a table, for the per-pixel paths (y must be 0..199 there).
    static constexpr std::array<uint16_t, 200> rowStart = detail::rowStartTable();

    // How the current mode packs pixels into bytes, looked up once per mode change so
    // that the per-pixel paths below compute instead of testing the mode: pixel x lies in
    // byte x >> byteShift of its row, at bit (~x & indexMask) << bitShift, colourMask wide;
    // masks[x & 7] are its bits in that byte and patterns[c] colour c in every pixel of a
    // byte (the low bits of c count).  Text mode keeps mode 1's layout (nothing draws
    // pixels there).
    struct PixelLayout {
        int width;            // pixels of a row
        int byteShift;        // 2 (four pixels a byte) or 3 (eight)
        int indexMask;        // pixels a byte - 1
        int bitShift;         // log2 of the bits a pixel: 1 or 0
        unsigned colourMask;  // 3 or 1, also the last colour
        uint8_t masks[8];
        uint8_t patterns[4];
    };
    static constexpr PixelLayout mode1Layout{320,
                                             2,
                                             3,
                                             1,
                                             3,
                                             {0xC0, 0x30, 0x0C, 0x03, 0xC0, 0x30, 0x0C, 0x03},
                                             {0x00, 0x55, 0xAA, 0xFF}};
    static constexpr PixelLayout mode2Layout{640,
                                             3,
                                             7,
                                             0,
                                             1,
                                             {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
                                             {0x00, 0xFF, 0x00, 0xFF}};
    const PixelLayout& layout() const { return layout_; }

    // Pixel value at (x, y) of the current graphics mode; no range checks.
    int pixel(int x, int y) const { return pixelIn(layout_, bytes.data(), x, y); }
    void setPixel(int x, int y, int c) { setPixelIn(layout_, bytes.data(), x, y, c); }
    bool inside(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(layout_.width) &&
               static_cast<unsigned>(y) < 200u;
    }

    // The same on a layout held by the caller (a drawing loop copies it once).
    static int pixelIn(const PixelLayout& l, const uint8_t* b, int x, int y) {
        const int s = (~x & l.indexMask) << l.bitShift;
        return (b[rowStart[y] + (x >> l.byteShift)] >> s) & l.colourMask;
    }
    static void setPixelIn(const PixelLayout& l, uint8_t* b, int x, int y, int c) {
        uint8_t& p = b[rowStart[y] + (x >> l.byteShift)];
        p = static_cast<uint8_t>(p ^ ((p ^ l.patterns[c & 3]) & l.masks[x & 7]));
    }

    // Text mode cells (80 x 25, character and attribute) of page 0.
    uint8_t& textChar(int row, int col) { return bytes[(row * 80 + col) * 2]; }
    uint8_t& textAttr(int row, int col) { return bytes[(row * 80 + col) * 2 + 1]; }

    // Default CRTC register 2 (horizontal sync position) of the current mode.
    uint8_t defaultSyncPosition() const { return screen_ == 0 ? 0x5A : 0x2D; }

  private:
    int screen_ = 0;
    PixelLayout layout_ = mode1Layout;
    void copyRegistersToBios();
};

}  // namespace korv
