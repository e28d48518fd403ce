#include "transforms/pixel_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/numeric.h"

namespace korv {

namespace {

// The place of pixel (k, r), worked out as the renderer always has: the same float
// operations in the same order, so the table and the loop agree to the last bit.
struct Place {
    int x, y;
};

inline Real rowV(const TurnGeometry& g, int r) {
    return (static_cast<Real>(r) + g.offsetY) * g.sy * g.aspect;
}

// The unrounded x and y of pixel k of the row with these py and px.
struct Unrounded {
    Real x, y;
};

inline Unrounded unroundedPlace(const TurnGeometry& g, Real py, Real px, int k) {
    const Real u = static_cast<Real>(g.offsetX + k) * g.sx;
    return {g.c * u + px, (g.n * u + py) / g.aspect};
}

inline Place placeOf(const TurnGeometry& g, Real py, Real px, int k) {
    const Unrounded at = unroundedPlace(g, py, px, k);
    const int y = cint(at.y);
    const int x = cint(at.x);
    return {x, y};
}

// Rounded half away from zero as cint rounds the value (which it takes as a double: the
// same number), without its error: a value whose rounding would be outside
// -32768..32767, or that is not a number, sets `bad`.  In single precision throughout: the
// part past the whole number is exact below 2^23.
inline int roundedPlace(Real x, int& bad) {
    const bool near = x > -32769.0f && x < 32768.0f;
    const Real within = near ? x : 0.0f;
    const int whole = static_cast<int>(within);  // toward zero
    const Real part = within - static_cast<Real>(whole);
    const int r = whole + (part >= 0.5f ? 1 : 0) - (part <= -0.5f ? 1 : 0);
    bad |= (!near || r < -32768 || r > 32767) ? 1 : 0;
    return r;
}

// Whether every place of the block is (x0 + dx r, y0 + dy k) (Transposed) or
// (x0 + dx k, y0 + dy r), none of them the overflow error, each as placeOf works it out.
// Along a row, both unrounded coordinates are monotonic in k (each operation rounds
// monotonically), and so are their roundings: the coordinate that is to stay the same
// along the row does so, inside the range, when it does at the row's two ends.  The
// other one depends on the row only through py (x through px), which takes only a few
// values over the rows, each for a run of rows (it is monotonic in r too): it is checked
// pixel by pixel once a run.
template <bool Transposed>
bool everyPlaceFollows(const TurnGeometry& g, int width, int height, int x0, int dx, int y0,
                       int dy) {
    for (const Real value : {g.c, g.n, g.sx, g.sy, g.aspect, g.offsetY, g.pivotY})
        if (!std::isfinite(value)) return false;
    Real checked = 0;  // the py (px) of the last row checked pixel by pixel
    bool anyChecked = false;
    for (int r = 0; r < height; ++r) {
        const Real vr = rowV(g, r);
        const Real py = g.c * vr + g.pivotY * g.aspect;
        const Real px = static_cast<Real>(g.pivotX) - g.n * vr;
        int bad = 0;
        const Unrounded first = unroundedPlace(g, py, px, 0);
        const Unrounded last = unroundedPlace(g, py, px, width - 1);
        const int stays = Transposed ? x0 + dx * r : y0 + dy * r;
        if (Transposed) {
            bad |= roundedPlace(first.x, bad) != stays || roundedPlace(last.x, bad) != stays;
        } else {
            bad |= roundedPlace(first.y, bad) != stays || roundedPlace(last.y, bad) != stays;
        }
        if (bad != 0) return false;
        const Real along = Transposed ? py : px;
        if (anyChecked && std::memcmp(&checked, &along, sizeof(Real)) == 0) continue;
        for (int k = 0; k < width; ++k) {
            const Unrounded at = unroundedPlace(g, py, px, k);
            if (Transposed)
                bad |= roundedPlace(at.y, bad) != y0 + dy * k;
            else
                bad |= roundedPlace(at.x, bad) != x0 + dx * k;
        }
        if (bad != 0) return false;
        checked = along;
        anyChecked = true;
    }
    return true;
}

// A table entry: the video byte and the pixel's bits in it (byte << 8 | mask), or one of
// these two.
constexpr int32_t overflows = -2;
// A place off the screen: the spare byte past the video memory in the copy the drawing
// works on, so that the loop writes without testing.
constexpr int32_t offScreen = VideoMemory::size << 8;

struct PixelTable {
    bool valid = false;
    TurnGeometry geometry;
    int width = 0, height = 0, layoutWidth = 0, byteShift = 0;
    bool overflow = false;         // some place raises the overflow error
    std::vector<int32_t> entries;  // width x height, row by row
    // Every place is (x0 + dx r, y0 + dy k) with dx, dy each 1 or -1: each row of the
    // block lands on one column, one pixel a row (a quarter turn).  Such a table is drawn
    // from four block rows at a time when the screen has four pixels a byte.
    bool transposed = false;
    // Every place is (x0 + dx k, y0 + dy r), dx and dy 1 or -1: each row of the block
    // lands on one screen row, the same way round or mirrored (a half turn or a plain
    // copy); drawn a block row at a time on a screen of four pixels a byte.
    bool rowwise = false;
    int x0 = 0, dx = 0, y0 = 0, dy = 0;
    bool placesKept = true;  // entries hold the places (else only the shape was checked)
};

bool sameGeometry(const TurnGeometry& a, const TurnGeometry& b) {
    // Bit for bit: the places are a function of these exact values.
    return std::memcmp(&a.c, &b.c, sizeof(Real)) == 0 &&
           std::memcmp(&a.n, &b.n, sizeof(Real)) == 0 &&
           std::memcmp(&a.sx, &b.sx, sizeof(Real)) == 0 &&
           std::memcmp(&a.sy, &b.sy, sizeof(Real)) == 0 &&
           std::memcmp(&a.aspect, &b.aspect, sizeof(Real)) == 0 && a.offsetX == b.offsetX &&
           a.pivotX == b.pivotX && std::memcmp(&a.offsetY, &b.offsetY, sizeof(Real)) == 0 &&
           std::memcmp(&a.pivotY, &b.pivotY, sizeof(Real)) == 0;
}

// Every place of the table, and the overflow error and the two shapes as they stand
// after them.
void fillPlaces(PixelTable& t, const VideoMemory& v, const TurnGeometry& g, int width, int height,
                bool& transposed, bool& rowwise) {
    const VideoMemory::PixelLayout& l = v.layout();
    t.entries.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        const Real vr = rowV(g, r);
        const Real py = g.c * vr + g.pivotY * g.aspect;
        const Real px = static_cast<Real>(g.pivotX) - g.n * vr;
        int32_t* out = t.entries.data() + static_cast<size_t>(r) * static_cast<size_t>(width);
        for (int k = 0; k < width; ++k) {
            int32_t e;
            try {
                const Place at = placeOf(g, py, px, k);
                if (transposed && !(at.x == t.x0 + t.dx * r && at.y == t.y0 + t.dy * k))
                    transposed = false;
                if (rowwise && !(at.x == t.x0 + t.dx * k && at.y == t.y0 + t.dy * r))
                    rowwise = false;
                e = v.inside(at.x, at.y)
                        ? static_cast<int32_t>(((VideoMemory::rowStart[static_cast<size_t>(at.y)] +
                                                 (at.x >> l.byteShift))
                                                << 8) |
                                               l.masks[at.x & 7])
                        : offScreen;
            } catch (const RuntimeError&) {
                e = overflows;
                t.overflow = true;
                transposed = rowwise = false;
            }
            out[k] = e;
        }
    }
}

// The table of `g` for a block of width x height pixels.  A quarter turn, half turn or
// plain copy on a screen of four pixels a byte is drawn from the block and the screen
// alone: its places are only checked, not kept, unless `keepPlaces`.
void build(PixelTable& t, const VideoMemory& v, const TurnGeometry& g, int width, int height,
           bool keepPlaces) {
    const VideoMemory::PixelLayout& l = v.layout();
    t.valid = false;
    t.overflow = false;
    t.placesKept = true;
    // The three places that would fix a quarter turn's x0, dx, y0 and dy; the loop then
    // checks every place against them.
    bool transposed = false, rowwise = false;
    t.dx = t.dy = 0;
    if (width >= 2 && height >= 2) {
        try {
            const Real v0 = rowV(g, 0), v1 = rowV(g, 1);
            const Real py0 = g.c * v0 + g.pivotY * g.aspect;
            const Real px0 = static_cast<Real>(g.pivotX) - g.n * v0;
            const Real py1 = g.c * v1 + g.pivotY * g.aspect;
            const Real px1 = static_cast<Real>(g.pivotX) - g.n * v1;
            const Place a = placeOf(g, py0, px0, 0), b = placeOf(g, py0, px0, 1),
                        c = placeOf(g, py1, px1, 0);
            t.x0 = a.x;
            t.y0 = a.y;
            auto unit = [](int d) { return d == 1 || d == -1; };
            if (b.x == a.x && c.y == a.y && unit(b.y - a.y) && unit(c.x - a.x)) {
                transposed = true;
                t.dy = b.y - a.y;
                t.dx = c.x - a.x;
            } else if (b.y == a.y && c.x == a.x && unit(b.x - a.x) && unit(c.y - a.y)) {
                rowwise = true;
                t.dx = b.x - a.x;
                t.dy = c.y - a.y;
            }
        } catch (const RuntimeError&) {
            transposed = rowwise = false;
        }
    }
    if (!keepPlaces && (transposed || rowwise) && l.byteShift == 2 &&
        (transposed ? everyPlaceFollows<true>(g, width, height, t.x0, t.dx, t.y0, t.dy)
                    : everyPlaceFollows<false>(g, width, height, t.x0, t.dx, t.y0, t.dy))) {
        t.entries.clear();
        t.entries.shrink_to_fit();
        t.placesKept = false;
    } else {
        fillPlaces(t, v, g, width, height, transposed, rowwise);
    }
    t.geometry = g;
    t.width = width;
    t.height = height;
    t.layoutWidth = l.width;
    t.byteShift = l.byteShift;
    t.transposed = transposed;
    t.rowwise = rowwise;
    t.valid = true;
}

// The table's pixels one by one, for a table with places that fail: the error comes at
// the first such pixel that is drawn, after the same writes as the loop's.
void drawWithTests(VideoMemory& v, const TurnGeometry& g, const ImagePixels& image,
                   bool onlyDrawColour, int drawColour, const PixelTable& table) {
    const VideoMemory::PixelLayout& l = v.layout();
    const int width = image.width(), height = image.height();
    const int bits = image.bitsPerPixel();
    const int perByte = 8 / bits;
    const unsigned pixelMask = (1u << bits) - 1;
    uint8_t* out = v.bytes.data();
    for (int r = 0; r < height; ++r) {
        const uint8_t* in = image.row(r);
        const int32_t* e =
            table.entries.data() + static_cast<size_t>(r) * static_cast<size_t>(width);
        for (int k0 = 0; k0 < width; k0 += perByte) {
            const unsigned b = *in++;
            if (b == 0) continue;
            const int end = k0 + perByte < width ? k0 + perByte : width;
            for (int k = k0; k < end; ++k) {
                const int colour =
                    static_cast<int>((b >> (8 - bits - (k - k0) * bits)) & pixelMask);
                if (colour == 0) continue;
                if (onlyDrawColour && colour != drawColour) continue;
                const int32_t at = e[k];
                if (at == overflows) {
                    // The loop raises the error at this pixel after the same writes: run
                    // it, which sets the pixels already set again and then fails here.
                    drawTurnedPixels(v, g, image, onlyDrawColour, drawColour);
                    return;
                }
                if (at != offScreen) {
                    uint8_t& p = out[at >> 8];
                    p = static_cast<uint8_t>(p ^ ((p ^ l.patterns[colour & 3]) & (at & 0xFF)));
                }
            }
        }
    }
}

// The colours a copy draws on a screen of four pixels a byte: every colour but 0, or only
// one (`pattern` holds it in every field).
struct FieldFilter {
    bool every = true;
    uint64_t pattern = 0;
};

// Both bits of every field of `v` whose colour is drawn.  Each field is tested on its
// own bits only, so the answer is the same byte by byte in whatever order the bytes of
// the word are.
template <bool Every>
inline uint64_t drawnFields(uint64_t v, uint64_t pattern) {
    constexpr uint64_t low = 0x5555555555555555u;
    uint64_t one;
    if constexpr (Every) {
        one = (v | (v >> 1)) & low;  // not colour 0
    } else {
        const uint64_t e = v ^ pattern;
        one = ~(e | (e >> 1)) & low;  // the drawing colour (never 0)
    }
    return one | (one << 1);
}

template <bool Every>
void setFieldsAs(uint8_t* to, const uint8_t* from, int n, uint64_t pattern) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v, d;
        std::memcpy(&v, from + i, 8);
        std::memcpy(&d, to + i, 8);
        d ^= (d ^ v) & drawnFields<Every>(v, pattern);
        std::memcpy(to + i, &d, 8);
    }
    for (; i < n; ++i) {
        const uint64_t v = from[i];
        const uint64_t m = drawnFields<Every>(v, pattern);
        to[i] = static_cast<uint8_t>(to[i] ^ ((to[i] ^ v) & m));
    }
}

// `n` bytes of screen-aligned pixels (colour 0 where the copy sets nothing) set on the
// screen bytes at `to`: each field of a drawn colour replaces the screen's, the others
// leave it as it is.  Eight bytes a step.
void setFields(uint8_t* to, const uint8_t* from, int n, const FieldFilter& f) {
    if (f.every)
        setFieldsAs<true>(to, from, n, 0);
    else
        setFieldsAs<false>(to, from, n, f.pattern);
}

// The fields of the last byte of a block row that lie inside the block's width.
unsigned lastByteFields(int width) {
    return width % 4 == 0 ? 0xFFu : (0xFFu << (8 - 2 * (width % 4))) & 0xFFu;
}

// The four 2-bit fields of a byte in the other order.
inline uint8_t mirrorFields(unsigned b) {
    b = ((b >> 4) | (b << 4)) & 0xFFu;
    return static_cast<uint8_t>(((b >> 2) & 0x33u) | ((b & 0x33u) << 2));
}

constexpr int screenRowBytes = VideoMemory::rowBytes;  // 320 pixels, four a byte
constexpr int screenRows = 200;

// A row-by-row table on a screen of four pixels a byte: each block row, mirrored when it
// runs right to left, shifted onto the screen bytes it covers and set there eight bytes a
// step.  The places are all different, so the order of the writes does not matter.
void drawRowwise(uint8_t* out, const PixelTable& t, const ImagePixels& image,
                 const FieldFilter& f) {
    const int width = t.width, bytesPerRow = (width + 3) / 4;
    const unsigned lastFields = lastByteFields(width);
    // The row in screen order with a byte of colour 0 either side, and the same shifted
    // onto whole screen bytes.
    thread_local std::vector<uint8_t> buffer;
    buffer.assign(2 * static_cast<size_t>(bytesPerRow) + 3, 0);
    uint8_t* const in = buffer.data() + 1;
    uint8_t* const aligned = in + bytesPerRow + 1;
    // The screen column of the first pixel of the row in screen order.
    const int xs = t.dx == 1 ? t.x0 : t.x0 - 4 * bytesPerRow + 1;
    const int shift = xs & 3, first = (xs - shift) / 4;
    // The aligned bytes that fall on the screen.
    const int from = std::max(0, -first), to = std::min(bytesPerRow, screenRowBytes - 1 - first);
    if (from > to) return;
    const unsigned right = 2u * static_cast<unsigned>(shift), left = 8u - right;
    for (int r = 0; r < t.height; ++r) {
        const int y = t.y0 + t.dy * r;
        if (y < 0 || y >= screenRows) continue;
        const uint8_t* row = image.row(r);
        if (t.dx == 1) {
            std::memcpy(in, row, static_cast<size_t>(bytesPerRow));
            in[bytesPerRow - 1] = static_cast<uint8_t>(in[bytesPerRow - 1] & lastFields);
        } else {
            // Eight bytes a step: their order reversed, then the fields in each byte.
            int i = 0;
            for (; i + 8 <= bytesPerRow; i += 8) {
                uint64_t w;
                std::memcpy(&w, row + bytesPerRow - 8 - i, 8);
                w = __builtin_bswap64(w);
                w = ((w >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((w & 0x0F0F0F0F0F0F0F0Fu) << 4);
                w = ((w >> 2) & 0x3333333333333333u) | ((w & 0x3333333333333333u) << 2);
                std::memcpy(in + i, &w, 8);
            }
            for (; i < bytesPerRow; ++i) in[i] = mirrorFields(row[bytesPerRow - 1 - i]);
            in[0] = mirrorFields(row[bytesPerRow - 1] & lastFields);
        }
        for (int j = 0; j <= bytesPerRow; ++j)
            aligned[j] =
                static_cast<uint8_t>((unsigned{in[j]} >> right) | (unsigned{in[j - 1]} << left));
        setFields(out + VideoMemory::rowStart[static_cast<size_t>(y)] + first + from,
                  aligned + from, to - from + 1, f);
    }
}

// Four block bytes, one from each of four block rows (the first in the high byte), to
// the four screen bytes they make turned a quarter: the byte of block column i (the
// first in the high byte) holds that column of the four rows, the first row leftmost.
// Two swaps of 2-bit fields: the off-diagonal 2 x 2 corners, then within each corner.
inline uint32_t turnFourByFour(uint32_t x) {
    uint32_t s = (x ^ (x >> 12)) & 0x0000F0F0u;
    x ^= s ^ (s << 12);
    s = (x ^ (x >> 6)) & 0x00CC00CCu;
    return x ^ s ^ (s << 6);
}

// A transposed table on a screen of four pixels a byte, a band of screen rows at a time
// (eight block byte columns, 32 rows): for each screen byte column, the four block rows
// that land on it are turned four block bytes at a time into a screen-shaped buffer of
// the band, which is then set on the screen row by row eight bytes a step.  The band's
// buffer is small enough to stay in the nearest cache.  The places are all different,
// so the order of the writes does not matter.
void drawTransposed(uint8_t* out, const PixelTable& t, const ImagePixels& image,
                    const FieldFilter& f) {
    const int width = t.width, height = t.height;
    const int bytesPerRow = (width + 3) / 4;
    // The screen columns and the block columns (screen rows) that are on the screen.
    const int xa = t.x0, xb = t.x0 + t.dx * (height - 1);
    const int lo = std::max(0, std::min(xa, xb)),
              hi = std::min(t.layoutWidth - 1, std::max(xa, xb));
    const int kLo = std::max(0, t.dy == 1 ? -t.y0 : t.y0 - (screenRows - 1)),
              kHi = std::min(width - 1, t.dy == 1 ? screenRows - 1 - t.y0 : t.y0);
    if (lo > hi || kLo > kHi) return;
    const int cbLo = lo >> 2, columns = (hi >> 2) - cbLo + 1;  // at most 80
    // The four block rows of each screen byte column (a row of colour 0 off the block).
    thread_local std::vector<uint8_t> zeros;
    if (zeros.size() < static_cast<size_t>(bytesPerRow))
        zeros.assign(static_cast<size_t>(bytesPerRow), 0);
    std::array<std::array<const uint8_t*, 4>, screenRowBytes> rows;
    for (int c = 0; c < columns; ++c)
        for (int j = 0; j < 4; ++j) {
            const int x = 4 * (cbLo + c) + j, r = t.dx * (x - t.x0);
            rows[static_cast<size_t>(c)][static_cast<size_t>(j)] =
                x >= 0 && x < t.layoutWidth && r >= 0 && r < height ? image.row(r) : zeros.data();
        }
    constexpr int bandBytes = 8;
    // band[(k - 4 kb0) x columns + c]: the screen byte (cbLo + c, the row of column k).
    std::array<uint8_t, 4 * bandBytes * screenRowBytes> band;
    const size_t stride = static_cast<size_t>(columns);
    // The fields of a last byte past the block's width turn into the screen bytes of
    // block columns past kHi, which are not set.
    for (int kb0 = kLo >> 2; kb0 <= kHi >> 2; kb0 += bandBytes) {
        const int n = std::min(bandBytes, (kHi >> 2) - kb0 + 1);
        for (int c = 0; c < columns; ++c) {
            const std::array<const uint8_t*, 4>& r = rows[static_cast<size_t>(c)];
            const uint8_t *r0 = r[0] + kb0, *r1 = r[1] + kb0, *r2 = r[2] + kb0, *r3 = r[3] + kb0;
            uint32_t turned[bandBytes];
            for (int i = 0; i < n; ++i)
                turned[i] = turnFourByFour(uint32_t{r0[i]} << 24 | uint32_t{r1[i]} << 16 |
                                           uint32_t{r2[i]} << 8 | uint32_t{r3[i]});
            uint8_t* at = band.data() + c;
            for (int i = 0; i < n; ++i, at += 4 * stride) {
                const uint32_t v = turned[i];
                at[0] = static_cast<uint8_t>(v >> 24);
                at[stride] = static_cast<uint8_t>(v >> 16);
                at[2 * stride] = static_cast<uint8_t>(v >> 8);
                at[3 * stride] = static_cast<uint8_t>(v);
            }
        }
        const int kFrom = std::max(kLo, 4 * kb0), kTo = std::min(kHi, 4 * (kb0 + n) - 1);
        for (int k = kFrom; k <= kTo; ++k) {
            const int y = t.y0 + t.dy * k;
            setFields(out + VideoMemory::rowStart[static_cast<size_t>(y)] + cbLo,
                      band.data() + static_cast<size_t>(k - 4 * kb0) * stride, columns, f);
        }
    }
}

// One write a pixel into `work` (the video memory and its spare byte).  Bits is the
// block's bits a pixel when known here (the whole bytes of a row unrolled), else 0.
template <int Bits>
void drawRows(uint8_t* work, const PixelTable& table, const ImagePixels& image,
              const std::array<uint8_t, 4>& drawn, const uint8_t (&patterns)[4]) {
    const int bits = Bits != 0 ? Bits : image.bitsPerPixel();
    const int perByte = 8 / bits;
    const unsigned pixelMask = (1u << bits) - 1;
    const int width = table.width;
    // The byte last written stays in a register while the next pixels land in it too
    // (neighbours often do), instead of each waiting for the write before it.
    size_t at0 = VideoMemory::size;  // the spare byte
    unsigned byte0 = work[at0];
    auto one = [&](unsigned colour, int32_t at) {
        const size_t a = static_cast<size_t>(at >> 8);
        if (a != at0) {
            work[at0] = static_cast<uint8_t>(byte0);
            at0 = a;
            byte0 = work[a];
        }
        const unsigned m = static_cast<unsigned>(at) & drawn[colour];
        byte0 = byte0 ^ ((byte0 ^ patterns[colour]) & m);
    };
    const int whole = Bits != 0 ? width / perByte : 0;
    for (int r = 0; r < table.height; ++r) {
        const uint8_t* in = image.row(r);
        const int32_t* e =
            table.entries.data() + static_cast<size_t>(r) * static_cast<size_t>(width);
        int k0 = 0;
        for (int byte = 0; byte < whole; ++byte, k0 += perByte) {
            const unsigned b = in[byte];
            if (b == 0) continue;  // a byte of colour 0 sets nothing
            for (int j = 0; j < 8 / (Bits != 0 ? Bits : 8); ++j)
                one((b >> (8 - bits - j * bits)) & pixelMask, e[k0 + j]);
        }
        for (; k0 < width; k0 += perByte) {
            const unsigned b = in[k0 / perByte];
            if (b == 0) continue;
            const int end = k0 + perByte < width ? k0 + perByte : width;
            for (int k = k0; k < end; ++k)
                one((b >> (8 - bits - (k - k0) * bits)) & pixelMask, e[k]);
        }
    }
    work[at0] = static_cast<uint8_t>(byte0);
}

}  // namespace

void drawTurnedPixels(VideoMemory& v, const TurnGeometry& g, const ImagePixels& image,
                      bool onlyDrawColour, int drawColour) {
    const int width = image.width();
    for (int r = 0; r < image.height(); ++r) {
        const Real vr = rowV(g, r);
        const Real py = g.c * vr + g.pivotY * g.aspect;
        const Real px = static_cast<Real>(g.pivotX) - g.n * vr;
        for (int k = 0; k < width; ++k) {
            const int colour = image.get(k, r);
            if (colour == 0) continue;
            if (onlyDrawColour && colour != drawColour) continue;
            const Place at = placeOf(g, py, px, k);
            if (v.inside(at.x, at.y)) v.setPixel(at.x, at.y, colour);
        }
    }
}

void drawTurnedPixelsMapped(VideoMemory& v, const TurnGeometry& g, const ImagePixels& image,
                            bool onlyDrawColour, int drawColour) {
    // A few tables, so that commands taking turns (a quarter turn, then a rotate) each
    // find theirs; the one used longest ago is built anew.
    thread_local std::array<PixelTable, 4> tables;
    thread_local std::array<unsigned, 4> lastUse{};
    thread_local unsigned uses = 0;
    const int width = image.width(), height = image.height();
    const VideoMemory::PixelLayout& l = v.layout();
    size_t pick = 0;
    bool found = false;
    for (size_t i = 0; i < tables.size() && !found; ++i) {
        const PixelTable& t = tables[i];
        if (t.valid && t.width == width && t.height == height && t.layoutWidth == l.width &&
            t.byteShift == l.byteShift && sameGeometry(t.geometry, g)) {
            pick = i;
            found = true;
        } else if (lastUse[i] < lastUse[pick]) {
            pick = i;
        }
    }
    PixelTable& table = tables[pick];
    lastUse[pick] = ++uses;
    const int bits = image.bitsPerPixel();
    if (!found) build(table, v, g, width, height, false);
    const bool fromBlock = (table.transposed || table.rowwise) && bits == 2 && l.byteShift == 2;
    if (!fromBlock && !table.placesKept) build(table, v, g, width, height, true);
    const unsigned pixelMask = (1u << bits) - 1;
    if (table.overflow) {
        drawWithTests(v, g, image, onlyDrawColour, drawColour, table);
        return;
    }
    // Without a place that fails, every pixel is one write: a pixel that sets nothing
    // (colour 0, another colour than the drawing colour when only that one is drawn, or
    // off the screen) writes its byte back unchanged, or the spare byte.
    std::array<uint8_t, 4> drawn{};  // 0xFF for a colour that is drawn
    for (unsigned colour = 1; colour <= pixelMask; ++colour)
        drawn[colour] = !onlyDrawColour || static_cast<int>(colour) == drawColour ? 0xFF : 0;
    if (fromBlock) {
        FieldFilter f;
        if (onlyDrawColour) {
            if (drawColour < 1 || drawColour > 3) return;  // no pixel is of that colour
            f.every = false;
            f.pattern = 0x5555555555555555u * static_cast<uint64_t>(drawColour);
        }
        if (table.transposed)
            drawTransposed(v.bytes.data(), table, image, f);
        else
            drawRowwise(v.bytes.data(), table, image, f);
        return;
    }
    std::array<uint8_t, VideoMemory::size + 1> work;
    std::memcpy(work.data(), v.bytes.data(), VideoMemory::size);
    work[VideoMemory::size] = 0;
    if (bits == 2)
        drawRows<2>(work.data(), table, image, drawn, l.patterns);
    else if (bits == 1)
        drawRows<1>(work.data(), table, image, drawn, l.patterns);
    else
        drawRows<0>(work.data(), table, image, drawn, l.patterns);
    std::memcpy(v.bytes.data(), work.data(), VideoMemory::size);
}

}  // namespace korv
