#pragma once
// The straightforward pixel-at-a-time versions of the graphics services that work on
// whole bytes (GET, PUT, PAINT's fill and the console's characters), kept as the
// oracle the byte-wise code is compared with over many random cases.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "video/video_memory.h"

namespace korv::oracle {

inline uint8_t imageByte(std::span<const int16_t> image, int i) {
    return static_cast<uint8_t>(static_cast<uint16_t>(image[i / 2]) >> (8 * (i % 2)));
}

inline void setImageByte(std::span<int16_t> image, int i, uint8_t b) {
    uint16_t w = static_cast<uint16_t>(image[i / 2]);
    w = i % 2 ? static_cast<uint16_t>((w & 0x00FF) | (b << 8))
              : static_cast<uint16_t>((w & 0xFF00) | b);
    image[i / 2] = static_cast<int16_t>(w);
}

// GET of the rectangle x0..x1, y0..y1 (inside the screen, image large enough).
inline void get(const VideoMemory& video, int x0, int y0, int x1, int y1,
                std::span<int16_t> image) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const int bpp = video.bitsPerPixel();
    image[0] = static_cast<int16_t>(w * bpp);
    image[1] = static_cast<int16_t>(h);
    const int rowBytes = (w * bpp + 7) / 8;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; bit += bpp) {
                int x = i * (8 / bpp) + bit / bpp;
                if (x < w)
                    byte |= static_cast<uint8_t>(video.pixel(x0 + x, y0 + y) << (8 - bpp - bit));
            }
            setImageByte(image, 4 + y * rowBytes + i, byte);
        }
    }
}

// PUT at (px, py) of an image that fits.
inline void put(VideoMemory& video, int px, int py, std::span<const int16_t> image,
                PutAction action) {
    const int bpp = video.bitsPerPixel();
    const int w = static_cast<uint16_t>(image[0]) / bpp, h = static_cast<uint16_t>(image[1]);
    const int rowBytes = (w * bpp + 7) / 8;
    const int mask = (1 << bpp) - 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int bit = x * bpp;
            int v = (imageByte(image, 4 + y * rowBytes + bit / 8) >> (8 - bpp - bit % 8)) & mask;
            int sx = px + x, sy = py + y, s = video.pixel(sx, sy);
            switch (action) {
                case PutAction::pset:
                    break;
                case PutAction::preset:
                    v ^= mask;
                    break;
                case PutAction::orPixels:
                    v |= s;
                    break;
                case PutAction::andPixels:
                    v &= s;
                    break;
                case PutAction::xorPixels:
                    v ^= s;
                    break;
            }
            video.setPixel(sx, sy, v);
        }
    }
}

// PAINT: the four-way scanline fill one pixel at a time.  `tile` empty for a plain
// colour; seed inside the screen.  False (the screen left half painted) when the fill
// runs on past `maxRuns` runs, as some tiles with rows of colour 0 make it do.
struct PaintFill {
    int colour = 0;
    std::string tile;
    int at(const VideoMemory& v, int x, int y) const {
        if (tile.empty()) return colour;
        uint8_t row = static_cast<uint8_t>(tile[y % tile.size()]);
        if (v.bitsPerPixel() == 1) return (row >> (7 - x % 8)) & 1;
        return (row >> (6 - 2 * (x % 4))) & 3;
    }
    bool zeroRow(int y) const { return !tile.empty() && tile[y % tile.size()] == 0; }
};

inline bool paint(VideoMemory& v, int sx, int sy, const PaintFill& fill, int border,
                  long maxRuns = 100000) {
    struct Run {
        int x0, x1, y, direction;
    };
    std::vector<Run> runs;
    auto clearRun = [&](int y, int x, int stop) {
        int n = 0;
        int dx = stop > x ? 1 : -1;
        for (; x != stop && v.pixel(x, y) != border; x += dx) ++n;
        return n;
    };
    auto alreadyFilled = [&](int y, int x0, int x1) {
        if (fill.zeroRow(y)) return false;
        for (int x = x0; x <= x1; ++x)
            if (v.pixel(x, y) != fill.at(v, x, y)) return false;
        return true;
    };
    auto queueRow = [&](int x0, int x1, int y, int direction) {
        for (int x = x0; x <= x1;) {
            int n = clearRun(y, x, x1 + 1);
            if (n > 0 && !alreadyFilled(y, x, x + n - 1))
                runs.push_back({x, x + n - 1, y, direction});
            x += n + 1;
        }
    };
    if (v.pixel(sx, sy) == border) return true;
    const int lastX = v.width() - 1, lastY = v.height() - 1;
    runs.push_back({sx, sx, sy, 0});
    for (long done = 0; !runs.empty(); ++done) {
        if (done == maxRuns) return false;
        Run r = runs.back();
        runs.pop_back();
        int left = r.x0 - clearRun(r.y, r.x0 - 1, -1);
        int right = r.x1 + clearRun(r.y, r.x1 + 1, lastX + 1);
        auto rowInside = [&](int y) { return y >= 0 && y <= lastY; };
        if (r.direction == 0) {
            if (rowInside(r.y + 1)) queueRow(left, right, r.y + 1, 1);
            if (rowInside(r.y - 1)) queueRow(left, right, r.y - 1, -1);
        } else {
            int ahead = r.y + r.direction, back = r.y - r.direction;
            if (rowInside(ahead)) queueRow(left, right, ahead, r.direction);
            if (rowInside(back)) {
                queueRow(left, r.x0 - 1, back, -r.direction);
                queueRow(r.x1 + 1, right, back, -r.direction);
            }
        }
        for (int x = left; x <= right; ++x) v.setPixel(x, r.y, fill.at(v, x, r.y));
    }
    return true;
}

// A console character cell drawn pixel by pixel: glyph rows g, colours fg and bg.
inline void drawCell(VideoMemory& v, int row, int col, const uint8_t* g, int fg, int bg) {
    int x0 = (col - 1) * 8, y0 = (row - 1) * 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) v.setPixel(x0 + x, y0 + y, (g[y] >> (7 - x)) & 1 ? fg : bg);
}

}  // namespace korv::oracle
