// The F1 transforms and the F5 colour keys run in the program headless: the group's key,
// the menu key, the questions answered, the result kept with y.  Expected pixels are
// worked out by hand.
#include <gtest/gtest.h>

#include <functional>

#include "run_app.h"

namespace korv::e2e {
namespace {

fs::path transformsDir(const std::string& name) {
    return homeWithPatterns("transforms-" + name);
}

// The picture after "n" and `keys` in a fresh home of its own (run_app.h).
void expectPicture(const std::string& name, const std::string& keys,
                   const std::function<int(int, int)>& want, int cursorX = 150, int cursorY = 100) {
    e2e::expectPicture(transformsDir(name), keys, want, cursorX, cursorY);
}

TEST(Transforms, VInvertsTheEmptyPictureToColourOne) {
    expectPicture("xor85", "F1 V y", [](int, int) { return 1; });
}

TEST(Transforms, VTwiceGivesTheEmptyPictureBack) {
    expectPicture("xor-twice", "F1 V y F1 V y", [](int, int) { return 0; });
}

TEST(Transforms, TheF5RemapsRotateTheColours) {
    // Flood with 2, then Ctrl-S: 2 -> 3; then S: 3 -> 1.
    expectPicture("remaps", "F5 P 2 Enter 1 Enter y F5 Ctrl-S y F5 S y",
                  [](int, int) { return 1; });
}

TEST(Transforms, ThePixelEditorSetsThePixelUnderTheTextCursor) {
    // Ctrl-Z moves the cursor to (131, 89); the text cursor's cell (20, 12) is (150, 100).
    expectPicture(
        "editor", "F1 Ctrl-Z Enter 2 Esc y",
        [](int x, int y) { return x == 150 && y == 100 ? 2 : 0; }, 131, 89);
}

TEST(Transforms, ThePixelEditorsOReadsAPictureIntoTheEditedPicture) {
    // A picture file whose row 10 is colour 1 from x = 0 to 79 (20 bytes of 55h); o reads
    // it into the picture being edited, and Esc puts that picture on the screen.
    fs::path dir = transformsDir("editor-open");
    std::string file = std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\0');
    for (int i = 0; i < 20; ++i) file[7 + 5 * 80 + i] = '\x55';
    writeText(dir / "home" / "B" / "ROW.PIC", file);
    AppRun r = runScript(dir, "n F1 Ctrl-Z Enter o \"ROW\" Enter Esc y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    for (int x = 0; x < 80; ++x) EXPECT_EQ(modeOnePixel(v, x, 10), 1) << x;
    EXPECT_EQ(modeOnePixel(v, 80, 10), 0);
    EXPECT_EQ(modeOnePixel(v, 40, 11), 0);
}

TEST(Transforms, AQuarterTurnOfTheFilledAreaAboutTheCentre) {
    // The whole picture of colour 2 turned about (96, 96): (x, y) comes from
    // (y, 192 - x), which is inside the area for 1 <= x <= 192.
    expectPicture("quarter", "F5 P 2 Enter 1 Enter y F1 Ctrl-R y",
                  [](int x, int y) { return x >= 1 && x <= 192 && y <= 191 ? 2 : 0; });
}

TEST(Transforms, TheRotateOfTheWholeDrawingAreaDrawsIt) {
    // All colour 2, drawn in colour 2 (F10): r turns the pixels of the drawing colour.
    // Pivot (160, 96), the block (0, 0)-(319, 191) erased and turned by 180 degrees: the
    // pixel (k, r) lands on (320 - k, 192 - r), so column 0 and row 0 stay empty.  The
    // cursor ends on the block's corner (319, 191).
    expectPicture(
        "rotate-all",
        "F5 P 2 Enter 1 Enter y F10 Right*10 Up*4 F1 r Left*160 Up*96 Enter Right*319 "
        "Down*191 Enter y \"1\" Enter \"180\" Enter y",
        [](int x, int y) { return x >= 1 && y >= 1 ? 2 : 0; }, 319, 191);
}

TEST(Transforms, ColourToPatternOverTheWholeArea) {
    // All colour 2, then M: colour 2 becomes pattern 4 (b = 1 where x + y + 1 is odd, else
    // a = 0).
    expectPicture("dither", "F5 P 2 Enter 1 Enter y F5 M 2 Enter 4 Enter y",
                  [](int x, int y) { return (x + y + 1) % 2 == 1 ? 1 : 0; });
}

}  // namespace
}  // namespace korv::e2e
