// GET and PUT: screen rectangles to and from image arrays.  An image array is 16-bit
// words as BASIC's integer arrays hold them: word 0 the width in bits, word 1 the height,
// then the rows as bytes (little-endian within the words), each row starting on a byte,
// the leftmost pixel in the high bits as in video memory.
#include <algorithm>

#include "graphics/graphics.h"

namespace korv {

namespace {

uint8_t imageByte(std::span<const int16_t> image, int i) {
    return static_cast<uint8_t>(static_cast<uint16_t>(image[i / 2]) >> (8 * (i % 2)));
}

void setImageByte(std::span<int16_t> image, int i, uint8_t b) {
    uint16_t w = static_cast<uint16_t>(image[i / 2]);
    w = i % 2 ? static_cast<uint16_t>((w & 0x00FF) | (b << 8))
              : static_cast<uint16_t>((w & 0xFF00) | b);
    image[i / 2] = static_cast<int16_t>(w);
}

}  // namespace

void Graphics::get(Coord first, Coord second, std::span<int16_t> image) {
    Point a = resolve(first, lastPoint_);
    // A STEP second corner counts from the first corner.
    Point b = resolve(second, a);
    lastPoint_ = b;
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    if (!video_.inside(x0, y0) || !video_.inside(x1, y1)) errors_.raise(err::illegalFunctionCall);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (imageBytes(w, h) > 2 * static_cast<int>(image.size()))
        errors_.raise(err::illegalFunctionCall);
    const int bpp = video_.bitsPerPixel();
    image[0] = static_cast<int16_t>(w * bpp);
    image[1] = static_cast<int16_t>(h);
    const int rowBytes = (w * bpp + 7) / 8;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; bit += bpp) {
                int x = i * (8 / bpp) + bit / bpp;
                if (x < w)
                    byte |= static_cast<uint8_t>(video_.pixel(x0 + x, y0 + y) << (8 - bpp - bit));
            }
            setImageByte(image, 4 + y * rowBytes + i, byte);
        }
    }
}

void Graphics::put(Coord at, std::span<const int16_t> image, PutAction action) {
    Point p = resolve(at, lastPoint_);
    lastPoint_ = p;
    if (image.size() < 2) errors_.raise(err::illegalFunctionCall);
    const int bpp = video_.bitsPerPixel();
    const int w = static_cast<uint16_t>(image[0]) / bpp, h = static_cast<uint16_t>(image[1]);
    const int rowBytes = (w * bpp + 7) / 8;
    if (4 + rowBytes * h > 2 * static_cast<int>(image.size()))
        errors_.raise(err::illegalFunctionCall);
    // The whole image must fit: PUT does not clip.
    if (!video_.inside(p.x, p.y) || !video_.inside(p.x + w - 1, p.y + h - 1))
        errors_.raise(err::illegalFunctionCall);
    const int mask = (1 << bpp) - 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int bit = x * bpp;
            int v = (imageByte(image, 4 + y * rowBytes + bit / 8) >> (8 - bpp - bit % 8)) & mask;
            int sx = p.x + x, sy = p.y + y, s = video_.pixel(sx, sy);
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
            video_.setPixel(sx, sy, v);
        }
    }
}

}  // namespace korv
