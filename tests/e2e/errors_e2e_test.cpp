// The whole program headless meets a run-time error: Alt-M answered with 0 divides by
// zero.  The error screen shows the texts of the shipped message file (read here by a
// reader of its own), waits for a key, and the program goes on with the picture put back.
// Pixels are worked out by hand: a mode-1 pixel x of row y sits in the two bits at
// 6 - 2 (x mod 4) of byte (y / 2) x 80 + (y mod 2) x 2000h + x / 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <utility>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

std::string promptText(int n) {
    return shippedPromptText(n);
}

int pixel(const std::vector<uint8_t>& v, int x, int y) {
    return modeOnePixel(v, x, y);
}

// A text row read back through the character generator: as printed, or, inside the
// error box once it has its shadow frame, 3 pixels right and down with inverted colours.
std::string textRow(const std::vector<uint8_t>& v, int row) {
    return testing::framedRow(v, row, 39);
}

// Runs the opening answer "n" and `keys` in a fresh home with an empty data drive; the
// video memory at the end.
std::vector<uint8_t> run(const std::string& name, const std::string& keys) {
    fs::path dir = freshDir("errors-" + name);
    fs::path c = dir / "home" / "C";
    fs::create_directories(c);
    fs::create_directories(dir / "home" / "B");  // an empty data drive: no fill data on it
    fs::copy(KORV_DATA_DIR, c, fs::copy_options::recursive | fs::copy_options::skip_existing);
    if (!fs::exists(c / "VANTORL.HLP")) writeText(c / "VANTORL.HLP", "");
    writeStartConfig(c);
    AppRun r = runScript(dir, "n " + keys + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    if (v.size() != 16384) {
        ADD_FAILURE() << "no video dump";
        v.assign(16384, 0);
    }
    return v;
}

// Mark at the cursor (150, 100), ten steps right: the measured distance is 10 pixels;
// Alt-M asks its length in units, and 0 makes the unit scale 10 / 0.
const std::string divideByZero = "m Right*10 Alt-M \"0\" Enter";

TEST(Errors, DivisionByZeroShowsTheErrorScreen) {
    // The script ends while the error screen waits for its key.
    const std::vector<uint8_t> v = run("screen", divideByZero);
    EXPECT_EQ(textRow(v, 8), promptText(77) + " 11 at 0");
    EXPECT_EQ(textRow(v, 9), promptText(82));
    EXPECT_EQ(textRow(v, 25).substr(0, promptText(11).size()), promptText(11));
}

TEST(Errors, MissingPatternStripShowsFileNotFound) {
    // The pattern fill (F5 Alt-P) shows the pattern strip from dataPath, B: by default,
    // where this home has no PATTERNS.IMG.
    const std::vector<uint8_t> v = run("strip", "F5 Alt-P");
    EXPECT_EQ(textRow(v, 8), promptText(77) + " 53 at 0");
    EXPECT_EQ(textRow(v, 9), promptText(78));
}

TEST(Errors, AListingInADirectoryThatIsNotThereShowsTheListingsLocation) {
    // A pattern in a directory the start directory does not hold: path not found in the
    // listing of the file-name prompt, location 3.
    const std::vector<uint8_t> v = run("listing", "F8 o \"@\\NODIR\\*\" Enter");
    EXPECT_EQ(textRow(v, 8), promptText(77) + " 76 at 3");
    EXPECT_EQ(textRow(v, 9), promptText(87));
}

// The drawing area's pixels that are not colour 0.
std::set<std::pair<int, int>> lit(const std::vector<uint8_t>& v) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x)
            if (pixel(v, x, y)) s.insert({x, y});
    return s;
}

std::set<std::pair<int, int>> outline(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> s;
    for (int x = x0; x <= x1; ++x) s.insert({{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; ++y) s.insert({{x0, y}, {x1, y}});
    return s;
}

TEST(Errors, AfterTheErrorScreenThePictureIsBackAndDrawingGoesOn) {
    // A rectangle kept from (150, 100) to (160, 105); the mark there and ten steps right
    // to (170, 105) for the division by zero; after the screen's key a second rectangle
    // to (175, 109), kept.  The dot cursor (two rows, XOR) ends on its corner.
    const std::string keys =
        "F2 r Right*10 Down*5 Enter y m Right*10 Alt-M \"0\" Enter x "
        "F2 r Right*5 Down*4 Enter y";
    const std::vector<uint8_t> v = run("after", keys);
    std::set<std::pair<int, int>> want = outline(150, 100, 160, 105);
    want.merge(outline(170, 105, 175, 109));
    want.insert({{175, 109}, {175, 110}});
    EXPECT_EQ(lit(v), want);
}

}  // namespace
}  // namespace korv::e2e
