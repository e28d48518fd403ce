// The byte-wise GET and PUT against the pixel-at-a-time oracle (pixel_oracle.h) over
// random rectangles, positions, image contents (pad bits included) and actions in
// both graphics modes: the same screen bytes, the same image words, the same errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/graphics.h"
#include "pixel_oracle.h"

namespace korv {
namespace {

struct Side {
    VideoMemory video;
    ErrorContext errors;
    Graphics g{video, errors};
};

void randomScreen(VideoMemory& v, std::mt19937& rng) {
    for (auto& b : v.bytes) b = static_cast<uint8_t>(rng());
}

int codeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.code;
    }
    return 0;
}

TEST(BytePaths, GetMatchesThePixelVersion) {
    std::mt19937 rng(1234);
    for (int mode : {1, 2}) {
        Side s;
        s.video.setMode(mode);
        const int W = s.video.width();
        for (int n = 0; n < 4000; ++n) {
            randomScreen(s.video, rng);
            // Small rectangles often, whole rows and the right edge sometimes.
            int x0 = rng() % W, y0 = rng() % 200;
            int w = n % 5 == 0 ? 1 + rng() % (W - x0) : 1 + rng() % std::min(40, W - x0);
            int h = 1 + rng() % std::min(20, 200 - y0);
            if (n % 17 == 0) x0 = W - w;
            int x1 = x0 + w - 1, y1 = y0 + h - 1;
            size_t words = s.g.imageBytes(w, h) / 2 + 2;
            std::vector<int16_t> ours(words), expected(words);
            for (size_t i = 0; i < words; ++i) ours[i] = expected[i] = static_cast<int16_t>(rng());
            // Either corner first.
            if (n % 2)
                s.g.get({x1, y1}, {x0, y0}, ours);
            else
                s.g.get({x0, y0}, {x1, y1}, ours);
            oracle::get(s.video, x0, y0, x1, y1, expected);
            ASSERT_EQ(ours, expected)
                << "mode " << mode << " " << x0 << "," << y0 << " " << w << "x" << h;
        }
    }
}

TEST(BytePaths, PutMatchesThePixelVersionForEveryAction) {
    std::mt19937 rng(99);
    for (int mode : {1, 2}) {
        Side ours, expected;
        ours.video.setMode(mode);
        expected.video.setMode(mode);
        const int W = ours.video.width(), bpp = ours.video.bitsPerPixel();
        for (int n = 0; n < 6000; ++n) {
            randomScreen(ours.video, rng);
            expected.video.bytes = ours.video.bytes;
            int w = n % 7 == 0 ? 1 + rng() % W : 1 + rng() % 48;
            int h = 1 + rng() % 24;
            // Width words that are not a whole number of pixels (mode 1) too.
            int widthBits = w * bpp + (bpp == 2 && n % 11 == 0 ? 1 : 0);
            int rowBytes = (w * bpp + 7) / 8;
            std::vector<int16_t> image(2 + (rowBytes * h + 1) / 2 + rng() % 2);
            for (auto& word : image) word = static_cast<int16_t>(rng());  // pad bits random
            image[0] = static_cast<int16_t>(widthBits);
            image[1] = static_cast<int16_t>(h);
            // Mostly inside, sometimes over an edge (error 5 on both sides).
            int x = rng() % (W + 8) - 4, y = rng() % 208 - 4;
            if (n % 3 == 0) x = W - w;
            auto action = static_cast<PutAction>(n % 5);
            int code = codeOf([&] { ours.g.put({x, y}, image, action); });
            bool fits = expected.video.inside(x, y) && expected.video.inside(x + w - 1, y + h - 1);
            ASSERT_EQ(code, fits ? 0 : 5) << x << "," << y << " " << w << "x" << h;
            if (fits) oracle::put(expected.video, x, y, image, action);
            ASSERT_EQ(ours.video.bytes, expected.video.bytes)
                << "mode " << mode << " at " << x << "," << y << " " << w << "x" << h << " action "
                << static_cast<int>(action);
        }
    }
}

// Rows are moved sixteen bytes at a time: row lengths on either side of those blocks, at
// every bit offset within a byte, in the bottom right corner of the screen (the last row
// of each bank) and with the image array exactly as long as the image, so that nothing
// is read or written past either.  GET and every PUT action against the pixel version.
TEST(BytePaths, RowsAroundTheSixteenByteBlocks) {
    std::mt19937 rng(16);
    for (int mode : {1, 2}) {
        Side ours, expected;
        ours.video.setMode(mode);
        expected.video.setMode(mode);
        const int W = ours.video.width(), bpp = ours.video.bitsPerPixel(), perByte = 8 / bpp;
        for (int rowBytes : {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 79, 80}) {
            for (int trim = 0; trim < perByte; ++trim) {
                for (int h : {1, 2, 3}) {
                    // rowBytes image bytes a row, ending on the last pixel of the row, so
                    // starting `trim` pixels into a byte.
                    const int w = rowBytes * perByte - trim, x0 = W - w;
                    const int y0 = 200 - h;
                    randomScreen(ours.video, rng);
                    const size_t words = static_cast<size_t>(ours.g.imageBytes(w, h) + 1) / 2;
                    std::vector<int16_t> got(words), want(words);
                    for (size_t i = 0; i < words; ++i)
                        got[i] = want[i] = static_cast<int16_t>(rng());
                    ours.g.get({x0, y0}, {x0 + w - 1, y0 + h - 1}, got);
                    oracle::get(ours.video, x0, y0, x0 + w - 1, y0 + h - 1, want);
                    ASSERT_EQ(got, want)
                        << "mode " << mode << " GET " << w << "x" << h << " at " << x0;
                    for (auto& word : got) word = static_cast<int16_t>(rng());
                    got[0] = static_cast<int16_t>(w * bpp);
                    got[1] = static_cast<int16_t>(h);
                    for (int a = 0; a < 5; ++a) {
                        randomScreen(ours.video, rng);
                        expected.video.bytes = ours.video.bytes;
                        ours.g.put({x0, y0}, got, static_cast<PutAction>(a));
                        oracle::put(expected.video, x0, y0, got, static_cast<PutAction>(a));
                        ASSERT_EQ(ours.video.bytes, expected.video.bytes)
                            << "mode " << mode << " PUT " << w << "x" << h << " at " << x0
                            << " action " << a;
                    }
                }
            }
        }
    }
}

TEST(BytePaths, PutOfAnEmptyOrShortImage) {
    Side s;
    s.video.setMode(1);
    auto before = s.video.bytes;
    // No pixel wide (a width word of 0 or 1 bit in mode 1): nothing changes, but the
    // fit check still looks at the pixel before the position.
    for (int16_t bits : {0, 1}) {
        std::vector<int16_t> image{bits, 5, 0x1234};
        EXPECT_EQ(codeOf([&] { s.g.put({10, 10}, image); }), 0);
        EXPECT_EQ(codeOf([&] { s.g.put({0, 10}, image); }), 5);
    }
    EXPECT_EQ(s.video.bytes, before);
    std::vector<int16_t> tooShort{16, 4, 0, 0, 0};  // four rows of two bytes need six words
    EXPECT_EQ(codeOf([&] { s.g.put({0, 0}, tooShort); }), 5);
}

// A screen of random boxes and lines in random colours, so fills meet borders of every
// shape, at every offset within a byte.
void randomDrawing(Side& s, std::mt19937& rng, int colours) {
    s.g.clear();
    const int W = s.video.width();
    int n = 5 + rng() % 60;
    for (int i = 0; i < n; ++i) {
        int c = rng() % colours;
        Coord a{static_cast<int>(rng() % W), static_cast<int>(rng() % 200)};
        Coord b{static_cast<int>(rng() % W), static_cast<int>(rng() % 200)};
        s.g.line(a, b, c, i % 3 == 0 ? LineKind::box : LineKind::none);
    }
}

TEST(BytePaths, PaintMatchesThePixelVersion) {
    std::mt19937 rng(7);
    for (int mode : {1, 2}) {
        Side ours;
        ours.video.setMode(mode);
        const int colours = ours.video.colours(), W = ours.video.width();
        for (int n = 0; n < 1500; ++n) {
            randomDrawing(ours, rng, colours);
            VideoMemory expected = ours.video;
            int x = rng() % W, y = rng() % 200;
            int border = rng() % colours;
            if (n % 3 == 0) {
                std::string tile;
                for (int k = 1 + rng() % 4; k > 0; --k)
                    tile += static_cast<char>(n % 6 == 0 && k == 1 ? 0 : rng() & 0xFF);
                // (A fill that never ends is not compared: it would not end here either.)
                if (!oracle::paint(expected, x, y, {colours - 1, tile}, border)) continue;
                ours.g.paintTile({x, y}, tile, border);
            } else {
                int fill = rng() % colours;
                bool ownBorder = n % 4 == 1;
                if (ownBorder)
                    ours.g.paint({x, y}, fill);
                else
                    ours.g.paint({x, y}, fill, border);
                oracle::paint(expected, x, y, {fill, {}}, ownBorder ? fill : border);
            }
            ASSERT_EQ(ours.video.bytes, expected.bytes) << "mode " << mode << " case " << n;
        }
    }
}

// Busy pictures (many small rings and larger circles, some crossing the edges, over a
// noise of single pixels) painted again and again in the border colour itself, as the
// masking fill does: each fill meets hundreds of runs, holes and one-pixel passages, and
// later fills start from what earlier ones left.
TEST(BytePaths, PaintInTheBorderColourMatchesThePixelVersionOnBusyPictures) {
    std::mt19937 rng(11);
    for (int mode : {1, 2}) {
        Side ours;
        ours.video.setMode(mode);
        const int colours = ours.video.colours(), W = ours.video.width();
        for (int n = 0; n < 60; ++n) {
            ours.g.clear();
            const int border = rng() % colours;
            for (int i = static_cast<int>(rng() % 400); i > 0; --i)
                ours.g.pset({static_cast<int>(rng() % W), static_cast<int>(rng() % 200)},
                            static_cast<int>(rng() % colours));
            for (int i = 20 + static_cast<int>(rng() % 300); i > 0; --i) {
                const bool small = i % 8 != 0;
                ours.g.circle({static_cast<int>(rng() % W), static_cast<int>(rng() % 200)},
                              static_cast<float>(1 + rng() % (small ? 5 : 60)),
                              i % 5 == 0 ? static_cast<int>(rng() % colours) : border);
            }
            for (int k = 0; k < 4; ++k) {
                VideoMemory expected = ours.video;
                const int x = rng() % W, y = rng() % 200;
                const int fill = k == 3 ? static_cast<int>(rng() % colours) : border;
                ours.g.paint({x, y}, fill, fill);
                oracle::paint(expected, x, y, {fill, {}}, fill);
                ASSERT_EQ(ours.video.bytes, expected.bytes)
                    << "mode " << mode << " case " << n << " fill " << k;
            }
        }
    }
}

}  // namespace
}  // namespace korv
