// PAINT: a four-way scanline flood fill bounded by the border colour, with a plain colour
// or a tile.  Like the interpreter, it does not queue a neighbouring run that already
// holds what the fill would put there, so such runs stop the fill (and a fill can never
// loop on its own pixels).  A tile row of colour 0 never counts as already filled.
//
// A plain fill in the border colour itself (the masking fill of the pattern and tile
// fills) takes another way to the same pixels: see RegionFill.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"

namespace korv {

// What the fill puts at each pixel: one colour, or a tile of one byte a row in video
// memory bit order, anchored to the screen.
struct PaintFill {
    int colour = 0;
    std::string tile;  // empty for a plain colour

    int at(const VideoMemory& v, int x, int y) const {
        if (tile.empty()) return colour;
        uint8_t row = static_cast<uint8_t>(tile[y % tile.size()]);
        if (v.bitsPerPixel() == 1) return (row >> (7 - x % 8)) & 1;
        return (row >> (6 - 2 * (x % 4))) & 3;
    }
    bool zeroRow(int y) const { return !tile.empty() && tile[y % tile.size()] == 0; }
};

namespace {

struct Run {
    int x0, x1, y, direction;  // direction 0 for the seed run, else the row step it came by
};

// Reads and writes rows a byte at a time: the mode is fixed for the whole fill, and the
// fill's pixels in any byte are one byte pattern (the colour repeated, or the tile row).
class Filler {
  public:
    Filler(VideoMemory& video, const PaintFill& fill, int border)
        : v_(video),
          fill_(fill),
          bpp_(video.bitsPerPixel()),
          perByte_(8 / bpp_),
          byteShift_(bpp_ == 1 ? 3 : 2),
          lowMask_(perByte_ - 1),
          borderByte_(repeated(border)) {
        for (int b = 0; b < 256; ++b) {
            unsigned d = b ^ borderByte_;  // 0 bits where a pixel matches
            hasBorder_[b] = bpp_ == 1 ? d != 0xFF : ((d | d >> 1) & 0x55) != 0x55;
        }
    }

    // Pixels from x towards `stop` (exclusive) before the first border pixel.
    int clearRun(int y, int x, int stop) const {
        const uint8_t* row = &v_.bytes[VideoMemory::rowOffset(y)];
        const int from = x;
        if (stop > x) {
            while (x < stop) {
                if ((x & lowMask_) == 0) {
                    // Whole bytes before `stop` without a border pixel at once.
                    int b = x >> byteShift_, end = stop >> byteShift_;
                    while (b + 8 <= end && !wordHasBorder(row + b)) b += 8;
                    while (b < end && !hasBorder_[row[b]]) ++b;
                    x = std::max(x, b << byteShift_);
                    if (x >= stop) break;
                }
                if (isBorder(row, x)) break;
                ++x;
            }
            return x - from;
        }
        while (x > stop) {
            if ((x & lowMask_) == lowMask_) {
                // Whole bytes after `stop` without a border pixel at once.
                int b = x >> byteShift_, end = (stop >> byteShift_) + 1;
                while (b - 7 >= end && !wordHasBorder(row + b - 7)) b -= 8;
                while (b >= end && !hasBorder_[row[b]]) --b;
                x = std::min(x, ((b + 1) << byteShift_) - 1);
                if (x <= stop) break;
            }
            if (isBorder(row, x)) break;
            --x;
        }
        return from - x;
    }

    bool alreadyFilled(int y, int x0, int x1) const {
        if (fill_.zeroRow(y)) return false;
        const uint8_t* row = &v_.bytes[VideoMemory::rowOffset(y)];
        const uint8_t want = fillByte(y);
        const int b0 = x0 >> byteShift_, b1 = x1 >> byteShift_;
        if (b0 == b1) return ((row[b0] ^ want) & headMask(x0) & tailMask(x1)) == 0;
        if ((row[b0] ^ want) & headMask(x0)) return false;
        if ((row[b1] ^ want) & tailMask(x1)) return false;
        for (int b = b0 + 1; b < b1; ++b)
            if (row[b] != want) return false;
        return true;
    }

    // Pixels x0..x1 of row y to the fill.
    void fillRow(int y, int x0, int x1) {
        uint8_t* row = &v_.bytes[VideoMemory::rowOffset(y)];
        const uint8_t want = fillByte(y);
        const int b0 = x0 >> byteShift_, b1 = x1 >> byteShift_;
        auto put = [&](int b, uint8_t m) {
            row[b] = static_cast<uint8_t>((row[b] & ~m) | (want & m));
        };
        if (b0 == b1) return put(b0, headMask(x0) & tailMask(x1));
        put(b0, headMask(x0));
        put(b1, tailMask(x1));
        if (b1 > b0 + 1) std::memset(row + b0 + 1, want, b1 - b0 - 1);
    }

    // Queue every border-free stretch of row y between x0 and x1.
    void queueRow(int x0, int x1, int y, int direction) {
        for (int x = x0; x <= x1;) {
            int n = clearRun(y, x, x1 + 1);
            if (n > 0 && !alreadyFilled(y, x, x + n - 1))
                runs_.push_back({x, x + n - 1, y, direction});
            x += n + 1;
        }
    }

    std::vector<Run> runs_;

  private:
    VideoMemory& v_;
    const PaintFill& fill_;
    int bpp_, perByte_, byteShift_, lowMask_;  // pixel x is in byte x >> byteShift_
    uint8_t borderByte_;
    bool hasBorder_[256];  // some pixel of the byte has the border colour

    uint8_t repeated(int colour) const {
        return bpp_ == 1 ? (colour & 1 ? 0xFF : 0x00) : static_cast<uint8_t>((colour & 3) * 0x55);
    }
    uint8_t fillByte(int y) const {
        if (fill_.tile.empty()) return repeated(fill_.colour);
        return static_cast<uint8_t>(fill_.tile[y % fill_.tile.size()]);
    }
    // Whether some pixel of the eight bytes at p has the border colour.
    bool wordHasBorder(const uint8_t* p) const {
        uint64_t w;
        std::memcpy(&w, p, 8);
        uint64_t d = w ^ (borderByte_ * 0x0101010101010101ull);
        if (bpp_ == 1) return d != ~0ull;
        constexpr uint64_t lows = 0x5555555555555555ull;
        return ((d | d >> 1) & lows) != lows;
    }
    bool isBorder(const uint8_t* row, int x) const {
        int shift = 8 - bpp_ * ((x & lowMask_) + 1);
        int m = (1 << bpp_) - 1;
        return ((row[x >> byteShift_] ^ borderByte_) >> shift & m) == 0;
    }
    // The bits of pixel x's byte from x on, and up to x.
    uint8_t headMask(int x) const { return static_cast<uint8_t>(0xFFu >> ((x & lowMask_) * bpp_)); }
    uint8_t tailMask(int x) const {
        return static_cast<uint8_t>(0xFFu << (8 - ((x & lowMask_) + 1) * bpp_));
    }
};

// The plain fill whose colour is the border colour.  Every pixel it may enter is then a
// non-border pixel, so none holds the paint colour and no neighbouring run counts as
// already filled; every run the fill reaches it fills, and each filled run queues all of
// the rows above and below it that its parent has not filled.  The fill covers exactly the
// pixels joined to the seed through non-border pixels, four-way, whatever the order of
// its runs.  That region is found here on bit masks instead of run by run: one mask bit
// for each video memory bit (a pixel of mode 1 is two bits, both set alike), a row as ten
// words of eight bytes in memory order, turned to screen order (the first pixel in the
// top bit) only where a row's runs are worked out.  A row takes whole runs at once (a
// carry through the open bits leftwards, doubling shifts rightwards), and sweeps down and
// up the screen hand each row that grew on to its neighbours until none is left.  On a
// busy picture that is a few sweeps of the screen instead of thousands of runs, each
// scanned, extended and queued on its own.
class RegionFill {
  public:
    RegionFill(VideoMemory& video, int border)
        : v_(video), mode1_(video.bitsPerPixel() == 2), rows_(video.height()) {
        const uint64_t borderBits = broadcast(border);
        for (int y = 0; y < rows_; ++y) {
            const uint8_t* row = &v_.bytes[VideoMemory::rowOffset(y)];
            uint64_t all = ~0ull;
            for (int k = 0; k < words; ++k) {
                uint64_t d;
                std::memcpy(&d, row + 8 * k, 8);
                d ^= borderBits;  // 0 bits where a pixel matches
                if (mode1_) {
                    d = (d | d >> 1) & 0x5555555555555555ull;
                    d |= d << 1;
                }
                open_[y][k] = d;
                all &= d;
                reached_[y][k] = 0;
            }
            wholeRowOpen_[y] = all == ~0ull;
            feedsDown_[y] = feedsUp_[y] = false;
        }
    }

    void fill(Point seed, int colour) {
        Row s{};
        const int bit = mode1_ ? 2 * seed.x : seed.x;
        s[bit >> 6] =
            screenOrder((mode1_ ? 0xC000000000000000ull : 0x8000000000000000ull) >> (bit & 63));
        spread(seed.y, s);
        // A sweep down hands each grown row's pixels to the row below, a sweep up to the
        // row above; when neither has a grown row left to hand on, the region is whole.
        while (sweepDown() | sweepUp()) {
        }
        const uint64_t colourBits = broadcast(colour);
        for (int y = 0; y < rows_; ++y) {
            uint8_t* row = &v_.bytes[VideoMemory::rowOffset(y)];
            for (int k = 0; k < words; ++k) {
                const uint64_t r = reached_[y][k];
                uint64_t w;
                std::memcpy(&w, row + 8 * k, 8);
                w = (w & ~r) | (colourBits & r);
                std::memcpy(row + 8 * k, &w, 8);
            }
        }
    }

  private:
    static constexpr int words = VideoMemory::rowBytes / 8;
    static constexpr int maxRows = 200;
    using Row = uint64_t[words];

    VideoMemory& v_;
    bool mode1_;
    int rows_;
    Row open_[maxRows];     // the non-border pixels
    Row reached_[maxRows];  // the pixels the fill has reached
    bool wholeRowOpen_[maxRows];
    // The row grew since it last handed its pixels to the row below, or above.
    bool feedsDown_[maxRows], feedsUp_[maxRows];

    uint64_t broadcast(int colour) const {
        const uint64_t byte = mode1_ ? (colour & 3) * 0x55u : (colour & 1 ? 0xFFu : 0u);
        return byte * 0x0101010101010101ull;
    }
    // Eight bytes of memory order in screen order, and back.
    static uint64_t screenOrder(uint64_t w) {
        if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(w);
        return w;
    }

    bool sweepDown() {
        bool any = false;
        for (int y = 0; y + 1 < rows_; ++y)
            if (feedsDown_[y]) {
                feedsDown_[y] = false;
                any = true;
                feed(y, y + 1);
            }
        return any;
    }
    bool sweepUp() {
        bool any = false;
        for (int y = rows_ - 1; y > 0; --y)
            if (feedsUp_[y]) {
                feedsUp_[y] = false;
                any = true;
                feed(y, y - 1);
            }
        return any;
    }

    // Row `to` takes the runs that touch the reached pixels of row `from`.
    void feed(int from, int to) {
        Row s;
        uint64_t any = 0;
        for (int k = 0; k < words; ++k) {
            s[k] = reached_[from][k] & open_[to][k] & ~reached_[to][k];
            any |= s[k];
        }
        if (any) spread(to, s);
    }

    // Adds to row y's reached pixels the whole runs of open pixels that hold a bit of s
    // (s lies within the open pixels, and holds some).
    void spread(int y, const Row& s) {
        uint64_t* reached = reached_[y];
        feedsDown_[y] = feedsUp_[y] = true;
        if (wholeRowOpen_[y]) {
            for (int k = 0; k < words; ++k) reached[k] = ~0ull;
            return;
        }
        Row open, seeds;
        for (int k = 0; k < words; ++k) {
            open[k] = screenOrder(open_[y][k]);
            seeds[k] = screenOrder(s[k]);
        }
        // Leftwards by addition: a carry from the lowest seed bit of a run runs through the
        // open bits above it (seeds on the way stay set and are put back by the OR) and
        // stops past the run's first pixel; it crosses from a word into the one before.
        Row left;
        uint64_t carry = 0;
        for (int k = words - 1; k >= 0; --k) {
            uint64_t sum;
            const uint64_t c1 = __builtin_add_overflow(open[k], seeds[k], &sum);
            const uint64_t c2 = __builtin_add_overflow(sum, carry, &sum);
            carry = c1 | c2;
            left[k] = ((sum ^ open[k]) & open[k]) | seeds[k];
        }
        // Rightwards by doubling shifts within each word, then into the next word where
        // a word's last pixel is reached and the next one's first pixel is open.
        uint64_t before = 0;  // the last bit of the word before
        for (int k = 0; k < words; ++k) {
            uint64_t x = left[k];
            if (x) x = open[k] == ~0ull ? ~0ull : smearRight(x, open[k]);
            if (before && !(x >> 63)) {
                const int lead = std::countl_one(open[k]);
                if (lead) x |= lead == 64 ? ~0ull : ~(~0ull >> lead);
            }
            before = x & 1;
            reached[k] |= screenOrder(x);
        }
    }

    static uint64_t smearRight(uint64_t x, uint64_t open) {
        for (int shift = 1; shift < 64; shift *= 2) {
            x |= (x >> shift) & open;
            open &= open >> shift;
        }
        return x;
    }
};

}  // namespace

void Graphics::paint(Coord seed, int paintColour, std::optional<int> borderColour) {
    Point at = resolve(seed, lastPoint_);
    int fill = attribute(paintColour);
    int border = borderColour ? attribute(*borderColour) : fill;
    floodFill(at, fill, border);
}

void Graphics::paintTile(Coord seed, std::string_view tile, std::optional<int> borderColour) {
    Point at = resolve(seed, lastPoint_);
    if (tile.empty()) errors_.raise(err::illegalFunctionCall);
    // With a tile the border defaults to the foreground colour.
    int border = borderColour ? attribute(*borderColour) : foreground();
    spanFill(at, PaintFill{foreground(), std::string(tile)}, border);
}

void Graphics::floodFill(Point seed, int fill, int border) {
    spanFill(seed, PaintFill{fill, {}}, border);
}

void Graphics::spanFill(Point seed, const PaintFill& fill, int border) {
    if (!video_.inside(seed.x, seed.y)) return;
    lastPoint_ = seed;
    if (video_.pixel(seed.x, seed.y) == border) return;
    if (fill.tile.empty() && fill.colour == border) {
        RegionFill(video_, border).fill(seed, fill.colour);
        drawColour_ = fill.colour;
        return;
    }
    const int lastX = video_.width() - 1, lastY = video_.height() - 1;
    Filler f(video_, fill, border);
    f.runs_.push_back({seed.x, seed.x, seed.y, 0});
    while (!f.runs_.empty()) {
        Run r = f.runs_.back();
        f.runs_.pop_back();
        int left = r.x0 - f.clearRun(r.y, r.x0 - 1, -1);
        int right = r.x1 + f.clearRun(r.y, r.x1 + 1, lastX + 1);
        auto rowInside = [&](int y) { return y >= 0 && y <= lastY; };
        if (r.direction == 0) {
            if (rowInside(r.y + 1)) f.queueRow(left, right, r.y + 1, 1);
            if (rowInside(r.y - 1)) f.queueRow(left, right, r.y - 1, -1);
        } else {
            int ahead = r.y + r.direction, back = r.y - r.direction;
            if (rowInside(ahead)) f.queueRow(left, right, ahead, r.direction);
            // Where the run grew past its parent, the fill turns a corner backwards.
            if (rowInside(back)) {
                f.queueRow(left, r.x0 - 1, back, -r.direction);
                f.queueRow(r.x1 + 1, right, back, -r.direction);
            }
        }
        f.fillRow(r.y, left, right);
    }
    drawColour_ = fill.colour;
}

}  // namespace korv
