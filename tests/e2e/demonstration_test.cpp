// The demonstration run headless, checked against the reference interpreter's picture
// and against values worked out by hand.
#include <gtest/gtest.h>
#include <png.h>

#include <map>

#include "run_app.h"
#include "support/pcbasic.h"
#include "video/font.h"

namespace korv::e2e {
namespace {

struct Case {
    const char* script;
    int screen, x, y;                           // where the dot ends
    const char* clock = "01-01-1990 12:00:00";  // the headless default, shown at the start
    std::string options = "";
    const char* tail = "";  // shown on the third row
};

const Case cases[] = {
    {"Esc", 1, 160, 100, "02-29-2000 23:59:58", "--clock '02-29-2000 23:59:58'"},
    // The clock shows the time of the last mode switch: each typed key is a quarter of a
    // second, so eight keys pass midnight of a leap day.
    {"2 1 2 1 2 1 2 1 Esc", 1, 160, 100, "03-01-2000 00:00:00", "--clock '02-29-2000 23:59:58'"},
    {"2 1 2 1 2 1 2 Esc", 2, 320, 100, "02-29-2000 23:59:59", "--clock '02-29-2000 23:59:58'"},
    {"Esc", 1, 160, 100},
    {"Right Right Down Esc", 1, 162, 101},
    {"[Right Right] Down Esc", 1, 162, 101},
    {"Right*2 Down Esc", 1, 162, 101},
    {"Esc Right", 1, 160, 100},        // keys after Esc are never read
    {"Left", 1, 159, 100},             // the script running out ends the run just as well
    {"Right*64", 1, 224, 100},         // on the circle: exclusive-or shows it black
    {"Up*101 Left*161 Esc", 1, 0, 0},  // as far as Up and Left go
    {"2 Esc", 2, 320, 100},
    {"2 Right Up Esc", 2, 321, 99},
    {"2 Right 1 Esc", 1, 160, 100, "01-01-1990 12:00:00"},  // back to mode 1 starts afresh
    {"Esc", 1, 160, 100, "01-01-1990 12:00:00", "-- /W  CAT.PIC", "/W CAT.PIC"},
    {"2 Esc", 2, 320, 100, "01-01-1990 12:00:00", "-- x", "x"},
};

// The scene drawn by the reference interpreter: the frame and the circle.  The two text
// rows are left out there, as its character generator is not ours (its glyphs sit one
// row lower); the text and the dot are laid over it below.
std::string referenceProgram() {
    std::string prog;
    int line = 10;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        bool m1 = c.screen == 1;
        std::string n = std::to_string(i);
        auto add = [&](const std::string& s) {
            prog += std::to_string(line += 10) + " " + s + "\n";
        };
        add("SCREEN " + std::to_string(c.screen) +
            ": CLS");  // SCREEN alone keeps a same-mode picture
        add(m1 ? "LINE (0,24)-(319,199),3,B" : "LINE (0,24)-(639,199),1,B");
        add(m1 ? "CIRCLE (160,100),64,2" : "CIRCLE (320,100),128,1");
        add("DEF SEG=&HB800: BSAVE \"C" + n + ".PIC\",0,16384");
    }
    return prog;
}

// Text cells laid out by hand from the character generator: cell (row, col) from 0
// covers pixel rows 8 row .. 8 row + 7; in mode 1 a glyph row of 8 bits is 8 pixels of
// colour 3, two bytes; in mode 2 it is the byte itself.
void putText(std::vector<uint8_t>& video, int screen, int row, const std::string& text) {
    for (size_t col = 0; col < text.size(); ++col) {
        const uint8_t* g = glyph(static_cast<uint8_t>(text[col]));
        for (int i = 0; i < 8; ++i) {
            int y = row * 8 + i;
            int at = (y / 2) * 80 + (y % 2) * 0x2000;
            if (screen == 2) {
                video[at + col] = g[i];
                continue;
            }
            for (int half = 0; half < 2; ++half) {
                int b = 0;
                for (int bit = 0; bit < 4; ++bit)
                    if (g[i] & (0x80 >> (half * 4 + bit))) b |= 3 << (6 - 2 * bit);
                video[at + 2 * col + half] = static_cast<uint8_t>(b);
            }
        }
    }
}

// The dot: the pixel exclusive-or the mode's last colour.
void xorDot(std::vector<uint8_t>& video, int screen, int x, int y) {
    int at = (y / 2) * 80 + (y % 2) * 0x2000;
    if (screen == 2) {
        video[at + x / 8] ^= static_cast<uint8_t>(0x80 >> (x % 8));
    } else {
        video[at + x / 4] ^= static_cast<uint8_t>(3 << (6 - 2 * (x % 4)));
    }
}

// The first few offsets where two dumps differ, "" when they are equal.
std::string differences(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < got.size() && i < want.size() && shown < 8; ++i) {
        if (got[i] == want[i]) continue;
        out += " @" + std::to_string(i) + ": " + std::to_string(got[i]) + " not " +
               std::to_string(want[i]);
        ++shown;
    }
    if (got.size() != want.size()) out += " sizes differ";
    return out;
}

TEST(Demonstration, CursorKeysMoveTheDotOverTheScene) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    auto reference = testing::runPcbasic(referenceProgram());
    ASSERT_FALSE(reference.empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        fs::path dir = freshDir("dot");
        AppRun r = runScript(dir, c.script, c.options);
        ASSERT_EQ(r.exitCode, 0) << c.script << ": " << r.output;
        std::vector<uint8_t> video = readBytes(dir / "video.bin");
        std::vector<uint8_t> expected =
            testing::videoFromBsave(reference["C" + std::to_string(i) + ".PIC"]);
        ASSERT_EQ(expected.size(), 16384u) << c.script;
        putText(expected, c.screen, 0, "KORVANTELIX demonstration");
        putText(expected, c.screen, 1, c.clock);
        putText(expected, c.screen, 2, c.tail);
        xorDot(expected, c.screen, c.x, c.y);
        EXPECT_EQ(differences(video, expected), "") << c.script;
    }
}

// Worked out by hand: row y starts at (y / 2) x 80, plus 2000h for odd rows; a mode-1
// pixel x is the two bits at 6 - 2 (x mod 4) of byte x / 4.  The dot at (160, 100) in
// colour 3 with nothing beside it is byte 4040 = C0h.
TEST(Demonstration, StartsWithTheDotAtTheCentre) {
    fs::path dir = freshDir("centre");
    ASSERT_EQ(runScript(dir, "Esc").exitCode, 0);
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    EXPECT_EQ(video[4040], 0xC0);
}

// Print screen reads the cells back as characters: a line end (LF CR) first, then each
// row of 40 cells followed by LF CR, blank cells as blanks.
TEST(Demonstration, PrintScreenGoesToThePrinterFile) {
    fs::path dir = freshDir("print");
    AppRun r = runScript(dir, "s Esc", "--printer lpt.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> printed = readBytes(dir / "lpt.txt");
    std::string expected = "\n\r" + std::string("KORVANTELIX demonstration") +
                           std::string(15, ' ') + "\n\r" + "01-01-1990 12:00:00" +
                           std::string(21, ' ') + "\n\r";
    ASSERT_GE(printed.size(), expected.size());
    EXPECT_EQ(std::string(printed.begin(), printed.begin() + expected.size()), expected);
}

// With no printer chosen the printer times out; print screen only records that in its
// status byte, so the run goes on.
TEST(Demonstration, PrintScreenWithoutPrinterGoesOn) {
    fs::path dir = freshDir("noprint");
    AppRun r = runScript(dir, "s Right Esc");
    EXPECT_EQ(r.exitCode, 0) << r.output;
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
