// GET and PUT: screen rectangles to and from image arrays.  An image array is 16-bit
// words as BASIC's integer arrays hold them: word 0 the width in bits, word 1 the height,
// then the rows as bytes (little-endian within the words), each row starting on a byte,
// the leftmost pixel in the high bits as in video memory.
//
// Both work a byte at a time: an image row is a run of bits that starts at the
// rectangle's first pixel, so it is the screen row's bits shifted by that pixel's offset
// within its byte.  Partly covered bytes at the edges are combined through a mask, so
// pixels outside the rectangle (and the pad bits of an image row) never change.  The five
// PUT actions are bitwise on each pixel's bits and therefore on whole bytes.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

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

constexpr bool littleEndian = std::endian::native == std::endian::little;

// The image's bytes from byte `first` on, copied out (or in) in one go on a
// little-endian host, where the words' bytes lie in memory in the array's order.
void readImageBytes(std::span<const int16_t> image, int first, uint8_t* out, int n) {
    if constexpr (littleEndian) {
        std::memcpy(out, reinterpret_cast<const uint8_t*>(image.data()) + first, n);
    } else {
        for (int i = 0; i < n; ++i) out[i] = imageByte(image, first + i);
    }
}

void writeImageBytes(std::span<int16_t> image, int first, const uint8_t* in, int n) {
    if constexpr (littleEndian) {
        std::memcpy(reinterpret_cast<uint8_t*>(image.data()) + first, in, n);
    } else {
        for (int i = 0; i < n; ++i) setImageByte(image, first + i, in[i]);
    }
}

// A row buffer with eight zero bytes either side, so that whole words can be read
// across its ends.
struct PaddedRow {
    static constexpr int pad = 8;
    uint8_t bytes[pad + VideoMemory::rowBytes + 2 * pad]{};
    uint8_t* data() { return bytes + pad; }
    void fill(const uint8_t* src, int n) {
        std::memset(bytes, 0, sizeof bytes);
        std::memcpy(data(), src, n);
    }
};

// Sixteen bytes as eight 16-bit lanes: the shifts below move bits a whole lane at a
// time, and a mask a byte then drops the bits that crossed into the neighbouring byte,
// which leaves each byte shifted on its own (SSE2 has no byte shifts).
typedef uint16_t Lanes __attribute__((vector_size(16)));

inline Lanes load16(const uint8_t* p) {
    Lanes v;
    std::memcpy(&v, p, 16);
    return v;
}
inline void store16(uint8_t* p, Lanes v) {
    std::memcpy(p, &v, 16);
}
inline Lanes splat(uint8_t b) {
    const uint16_t w = static_cast<uint16_t>(b * 0x0101);
    return Lanes{w, w, w, w, w, w, w, w};
}

// Byte j of the result is in[j - 1] << (8 - shift) | in[j] >> shift (shift 1..7): the
// bytes from `in` moved right by `shift` bits.  Sixteen bytes at `in`, and the one before.
struct RightFunnel {
    int shift;
    Lanes high, low;
    explicit RightFunnel(int s)
        : shift(s),
          high(splat(static_cast<uint8_t>(0xFF << (8 - s)))),
          low(splat(static_cast<uint8_t>(0xFF >> s))) {}
    Lanes operator()(const uint8_t* in) const {
        return ((load16(in - 1) << (8 - shift)) & high) | ((load16(in) >> shift) & low);
    }
    uint8_t one(const uint8_t* in) const {
        return static_cast<uint8_t>(in[-1] << (8 - shift) | in[0] >> shift);
    }
};

// Byte i of the result is in[i] << shift | in[i + 1] >> (8 - shift): moved left.
// Seventeen bytes at `in`.
struct LeftFunnel {
    int shift;
    Lanes high, low;
    explicit LeftFunnel(int s)
        : shift(s),
          high(splat(static_cast<uint8_t>(0xFF << s))),
          low(splat(static_cast<uint8_t>(0xFF >> (8 - s)))) {}
    Lanes operator()(const uint8_t* in) const {
        return ((load16(in) << shift) & high) | ((load16(in + 1) >> (8 - shift)) & low);
    }
};

// out[j] = in[j - 1] << (8 - shift) | in[j] >> shift for j in 0..n-1 (shift 1..7), with
// in[-1] .. in[n + 14] readable and out[0] .. out[n + 14] writable: the row moved right
// by `shift` bits.  The bits taken from in[-1] and from past the row land outside the
// row's masks.
void shiftedRight(uint8_t* out, const uint8_t* s, int n, int shift) {
    const RightFunnel f(shift);
    for (int j = 0; j < n; j += 16) store16(out + j, f(s + j));
}

// out[i] = in[i] << shift | in[i + 1] >> (8 - shift), in[0] .. in[n + 15] readable and
// out[0] .. out[n + 14] writable: the row moved left.
void shiftedLeft(uint8_t* out, const uint8_t* s, int n, int shift) {
    const LeftFunnel f(shift);
    for (int i = 0; i < n; i += 16) store16(out + i, f(s + i));
}

template <PutAction A, typename T>
inline T combine(T screen, T v) {
    if constexpr (A == PutAction::pset) return v;
    if constexpr (A == PutAction::preset) return ~v;
    if constexpr (A == PutAction::orPixels) return screen | v;
    if constexpr (A == PutAction::andPixels) return screen & v;
    return screen ^ v;
}

// n screen bytes d combined with n bytes v.
template <PutAction A>
void combineBytes(uint8_t* d, const uint8_t* v, int n) {
    // Sixteen bytes at a time even for PSET: a row is too short for a memcpy call to pay.
    int j = 0;
    for (; j + 16 <= n; j += 16) store16(d + j, combine<A>(load16(d + j), load16(v + j)));
    for (; j + 8 <= n; j += 8) {
        uint64_t a, b;
        std::memcpy(&a, d + j, 8);
        std::memcpy(&b, v + j, 8);
        a = combine<A>(a, b);
        std::memcpy(d + j, &a, 8);
    }
    for (; j < n; ++j) d[j] = static_cast<uint8_t>(combine<A, unsigned>(d[j], v[j]));
}

// One image row (`bits` long, `srcBytes` bytes at `src`, the image ending at `srcEnd`)
// onto screen row `dst` from bit `start`.
template <PutAction A>
void putRow(uint8_t* dst, const uint8_t* src, int srcBytes, const uint8_t* srcEnd, int start,
            int bits) {
    const int shift = start % 8;
    const int first = start / 8, last = (start + bits - 1) / 8, n = last - first + 1;
    const uint8_t headMask = static_cast<uint8_t>(0xFF >> shift);
    const int endBits = (start + bits) % 8;
    const uint8_t tailMask = endBits ? static_cast<uint8_t>(0xFF << (8 - endBits)) : 0xFF;
    uint8_t* d = dst + first;
    const uint8_t head = d[0], tail = d[n - 1];
    uint8_t moved[VideoMemory::rowBytes + 16];
    const uint8_t* v = src;  // aligned: the image bytes themselves
    if (shift != 0) {
        if (srcEnd - src >= n + 15) {
            // Shifted and combined sixteen bytes at a time, straight from the image
            // (src[-1] is still the image's header); the action is a template argument,
            // so the loop holds no test but its own.
            const RightFunnel f(shift);
            int j = 0;
            for (; j + 16 <= n; j += 16) store16(d + j, combine<A>(load16(d + j), f(src + j)));
            for (; j < n; ++j)
                d[j] = static_cast<uint8_t>(combine<A, unsigned>(d[j], f.one(src + j)));
            d[n - 1] = static_cast<uint8_t>((tail & ~tailMask) | (d[n - 1] & tailMask));
            d[0] = static_cast<uint8_t>((head & ~headMask) | (d[0] & headMask));
            return;
        } else {
            // The last rows: whole words would read past the image.
            PaddedRow in;
            in.fill(src, srcBytes);
            shiftedRight(moved, in.data(), n, shift);
        }
        v = moved;
    }
    combineBytes<A>(d, v, n);
    // The bytes at the edges keep their pixels outside the rectangle.
    d[n - 1] = static_cast<uint8_t>((tail & ~tailMask) | (d[n - 1] & tailMask));
    d[0] = static_cast<uint8_t>((head & ~headMask) | (d[0] & headMask));
}

template <PutAction A>
void putRows(VideoMemory& video, const uint8_t* rows, const uint8_t* end, int rowBytes, Point p,
             int h, int bits, int bpp) {
    for (int y = 0; y < h; ++y)
        putRow<A>(&video.bytes[VideoMemory::rowOffset(p.y + y)], rows + y * rowBytes, rowBytes, end,
                  p.x * bpp, bits);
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
    const int bits = w * bpp;
    const int rowBytes = (bits + 7) / 8;
    const int start = x0 * bpp, shift = start % 8, firstByte = start / 8;
    // The pad bits after the last pixel of a row are 0.
    const uint8_t tailMask = bits % 8 ? static_cast<uint8_t>(0xFF << (8 - bits % 8)) : 0xFF;
    uint8_t row[VideoMemory::rowBytes + 16];
    for (int y = 0; y < h; ++y) {
        // Whole words may read up to 16 bytes past a row's end; the last row of either
        // bank ends more than that before its bank does (8000 of 8192 bytes used).
        const uint8_t* s = &video_.bytes[VideoMemory::rowOffset(y0 + y)] + firstByte;
        const int at = 4 + y * rowBytes;
        if (shift == 0 && littleEndian) {
            uint8_t* out = reinterpret_cast<uint8_t*>(image.data()) + at;
            if ((h - 1 - y) * rowBytes >= 16) {
                // Sixteen bytes at a time; those past this row's end fall on rows
                // written after it.
                for (int i = 0; i < rowBytes; i += 16) std::memcpy(out + i, s + i, 16);
            } else {
                std::memcpy(out, s, rowBytes);
            }
            out[rowBytes - 1] &= tailMask;
            continue;
        }
        if (shift != 0 && littleEndian && (h - 1 - y) * rowBytes >= 16) {
            // Straight into the image: the up to 15 bytes stored past this row's end fall
            // on rows that are written after it.
            uint8_t* out = reinterpret_cast<uint8_t*>(image.data()) + at;
            shiftedLeft(out, s, rowBytes, shift);
            out[rowBytes - 1] &= tailMask;
            continue;
        }
        if (shift == 0)
            std::memcpy(row, s, rowBytes);
        else
            shiftedLeft(row, s, rowBytes, shift);
        row[rowBytes - 1] &= tailMask;
        writeImageBytes(image, at, row, rowBytes);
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
    if (w <= 0 || h <= 0) return;
    const int bits = w * bpp;
    std::vector<uint8_t> copy;
    const uint8_t *rows, *end;
    if constexpr (littleEndian) {
        rows = reinterpret_cast<const uint8_t*>(image.data()) + 4;
        end = reinterpret_cast<const uint8_t*>(image.data() + image.size());
    } else {
        copy.resize(static_cast<size_t>(2 * image.size()));
        readImageBytes(image, 0, copy.data(), static_cast<int>(copy.size()));
        rows = copy.data() + 4;
        end = copy.data() + copy.size();
    }
    switch (action) {
        case PutAction::pset:
            putRows<PutAction::pset>(video_, rows, end, rowBytes, p, h, bits, bpp);
            break;
        case PutAction::preset:
            putRows<PutAction::preset>(video_, rows, end, rowBytes, p, h, bits, bpp);
            break;
        case PutAction::orPixels:
            putRows<PutAction::orPixels>(video_, rows, end, rowBytes, p, h, bits, bpp);
            break;
        case PutAction::andPixels:
            putRows<PutAction::andPixels>(video_, rows, end, rowBytes, p, h, bits, bpp);
            break;
        case PutAction::xorPixels:
            putRows<PutAction::xorPixels>(video_, rows, end, rowBytes, p, h, bits, bpp);
            break;
    }
}

}  // namespace korv
