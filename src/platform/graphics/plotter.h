#pragma once
// The pixel writer of the figure loops (lines, circles, ellipses).  A figure draws in one
// colour and one mode, so everything that depends on them is looked up once when the
// figure starts: the colour's byte pattern, the pixel masks and the row width.  Plotting
// is then a table load and three bit operations on the byte, with no mode test.
// `Clip` drops pixels off the screen; a figure known to lie wholly on the screen plots
// without it.
#include <cstdint>
#include <cstring>

#include "video/video_memory.h"

namespace korv::plotting {

class Plotter {
  public:
    Plotter(VideoMemory& video, int colour)
        : bytes_(video.bytes.data()),
          width_(static_cast<unsigned>(video.layout().width)),
          byteShift_(video.layout().byteShift),
          pattern_(video.layout().patterns[colour & 3]) {
        // Copied, so that the compiler sees the video byte stores cannot change them.
        std::memcpy(masks_, video.layout().masks, sizeof masks_);
    }

    bool inside(int x, int y) const {
        return static_cast<unsigned>(x) < width_ && static_cast<unsigned>(y) < 200u;
    }
    unsigned width() const { return width_; }

    // Pixel (x, y), which must be on the screen.
    void put(int x, int y) { putInRow(VideoMemory::rowStart[y], x); }
    // Pixel x of the row starting at byte `row`.
    void putInRow(int row, int x) {
        uint8_t& b = bytes_[row + (x >> byteShift_)];
        b = static_cast<uint8_t>(b ^ ((b ^ pattern_) & masks_[x & 7]));
    }

    template <bool Clip>
    void plot(int x, int y) {
        if (!Clip || inside(x, y)) put(x, y);
    }

    // Pixels x0..x1 (x0 <= x1, all on the screen) of row y: the two end bytes through
    // masks, the whole bytes between them at once.
    void span(int y, int x0, int x1) {
        uint8_t* row = bytes_ + VideoMemory::rowStart[y];
        const int last = (1 << byteShift_) - 1, bitShift = 3 - byteShift_;
        const int b0 = x0 >> byteShift_, b1 = x1 >> byteShift_;
        // Pixel 0 of a byte is its top bits: the mask from pixel j on is 0xFF >> (j bits).
        const uint8_t from = static_cast<uint8_t>(0xFF >> ((x0 & last) << bitShift));
        const uint8_t upTo = static_cast<uint8_t>(0xFF << ((last - (x1 & last)) << bitShift));
        auto blend = [&](uint8_t& b, uint8_t mask) {
            b = static_cast<uint8_t>(b ^ ((b ^ pattern_) & mask));
        };
        if (b0 == b1) return blend(row[b0], from & upTo);
        blend(row[b0], from);
        for (int b = b0 + 1; b < b1; ++b) row[b] = pattern_;
        blend(row[b1], upTo);
    }

  private:
    uint8_t* bytes_;
    unsigned width_;
    int byteShift_;
    uint8_t pattern_;
    uint8_t masks_[8];
};

}  // namespace korv::plotting
