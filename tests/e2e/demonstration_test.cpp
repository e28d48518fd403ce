// The demonstration run headless.  Expected bytes are worked out by hand from the CGA
// layout: row y starts at (y / 2) x 80, plus 2000h for odd rows; in mode 1 pixel x is
// bits 7-6 of byte x / 4 for x mod 4 = 0, down to bits 1-0; in mode 2 bit 7 - x mod 8.
#include <gtest/gtest.h>
#include <png.h>

#include <map>

#include "run_app.h"

namespace korv::e2e {
namespace {

// The non-zero bytes of a video dump.
std::map<int, int> litBytes(const std::vector<uint8_t>& video) {
    std::map<int, int> lit;
    for (size_t i = 0; i < video.size(); ++i)
        if (video[i]) lit[static_cast<int>(i)] = video[i];
    return lit;
}

struct Case {
    const char* name;
    const char* script;
    std::map<int, int> lit;
};

TEST(Demonstration, CursorKeysMoveTheDot) {
    const Case cases[] = {
        // Mode 1, dot at (160, 100) in colour 3: byte 50 x 80 + 40, bits 7-6.
        {"start", "Esc", {{4040, 0xC0}}},
        // (162, 101): odd row, 2000h + 4000 + 40, bits 3-2.
        {"moved", "Right Right Down Esc", {{0x2000 + 4040, 0x0C}}},
        {"group", "[Right Right] Down Esc", {{0x2000 + 4040, 0x0C}}},
        {"repeat", "Right*2 Down Esc", {{0x2000 + 4040, 0x0C}}},
        // Keys after Esc are never read.
        {"esc ends", "Esc Right", {{4040, 0xC0}}},
        // The script running out ends the run just as well.
        {"ran out", "Left", {{4039, 0x03}}},
        // (0, 0) is as far as Up and Left go.
        {"corner", "Up*101 Left*161 Esc", {{0, 0xC0}}},
        // Mode 2, dot at (320, 100) in colour 1: byte 4040, bit 7; then (321, 99).
        {"mode 2", "2 Esc", {{4040, 0x80}}},
        {"mode 2 moved", "2 Right Up Esc", {{0x2000 + 49 * 80 + 40, 0x40}}},
        // Back to mode 1 starts afresh.
        {"mode 1 again", "2 Right 1 Esc", {{4040, 0xC0}}},
    };
    for (const Case& c : cases) {
        fs::path dir = freshDir("dot");
        AppRun r = runScript(dir, c.script);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.output;
        std::vector<uint8_t> video = readBytes(dir / "video.bin");
        ASSERT_EQ(video.size(), 16384u) << c.name;
        EXPECT_EQ(litBytes(video), c.lit) << c.name;
    }
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
    }
};

Png readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    p.width = image.width;
    p.height = image.height;
    return p;
}

// The screenshot is the 640 x 200 picture with every row doubled; a mode-1 pixel is two
// dots wide.  Colour 3 is brown (AA5500h) in palette 0 and light grey (AAAAAAh) in
// palette 1, at low intensity.
TEST(Demonstration, ScreenshotShowsTheDotInThePaletteColour) {
    struct Shot {
        const char* script;
        uint32_t colour;
    } shots[] = {{"Esc", 0xAA5500}, {"p Esc", 0xAAAAAA}};
    for (const Shot& s : shots) {
        fs::path dir = freshDir("shot");
        AppRun r = runScript(dir, s.script, "--screenshot shot.png");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        Png png = readPng(dir / "shot.png");
        ASSERT_EQ(png.width, 640);
        ASSERT_EQ(png.height, 400);
        for (int y : {200, 201})
            for (int x : {320, 321}) EXPECT_EQ(png.at(x, y), s.colour) << s.script;
        EXPECT_EQ(png.at(319, 200), 0u);
        EXPECT_EQ(png.at(320, 202), 0u);
    }
}

}  // namespace
}  // namespace korv::e2e
