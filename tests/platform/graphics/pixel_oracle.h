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
                case PutAction::pset: break;
                case PutAction::preset: v ^= mask; break;
                case PutAction::orPixels: v |= s; break;
                case PutAction::andPixels: v &= s; break;
                case PutAction::xorPixels: v ^= s; break;
            }
            video.setPixel(sx, sy, v);
        }
    }
}

}  // namespace korv::oracle
