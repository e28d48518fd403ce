// The F4 and F5 tools run in the program headless: the group's key, the menu key, the
// questions answered, the result kept with y.  Expected pixels are worked out by hand.
#include <gtest/gtest.h>

#include <functional>

#include "run_app.h"
#include "support/pcbasic.h"

namespace korv::e2e {
namespace {

fs::path fillsDir(const std::string& name) {
    return homeWithPatterns("fills-" + name);
}

int pixel(const std::vector<uint8_t>& v, int x, int y) {
    return modeOnePixel(v, x, y);
}

// The picture after "n" and `keys` in a fresh home of its own (run_app.h).
void expectPicture(const std::string& name, const std::string& keys,
                   const std::function<int(int, int)>& want, int cursorX = 150, int cursorY = 100,
                   const std::string& options = "") {
    e2e::expectPicture(fillsDir(name), keys, want, cursorX, cursorY, options);
}

TEST(Fills, FloodFillOfTheEmptyPicture) {
    expectPicture("flood", "F5 P 2 Enter 1 Enter y", [](int, int) { return 2; });
}

TEST(Fills, EnterRepeatsTheFloodFillWithTheLastColours) {
    // Pattern 4 (a 1, b 0) leaves every colour-0 pixel boxed in by colour 1, so each
    // flood fill bounded by 1 paints one pixel: first at (150, 100), then, repeated by
    // Enter without questions, at (152, 100).
    expectPicture(
        "repeat", "F5 Alt-P 4 Enter 3 Enter y F5 P 2 Enter 1 Enter y Right Right Enter y",
        [](int x, int y) {
            if (y == 100 && (x == 150 || x == 152)) return 2;
            return (x + y) % 2 ? 1 : 0;
        },
        152);
}

TEST(Fills, LowerCasePFillsOnceAndEnterDoesNotRepeatIt) {
    // As above, but p (and a key not in the group's table before it, which brings the
    // menu back): the Enter at (152, 100) paints nothing.
    expectPicture(
        "once", "F5 Alt-P 4 Enter 3 Enter y F5 z p 2 Enter 1 Enter y Right Right Enter",
        [](int x, int y) {
            if (y == 100 && x == 150) return 2;
            return (x + y) % 2 ? 1 : 0;
        },
        152);
}

TEST(Fills, PatternFillWithPatternSix) {
    // a = 1, b = 2: odd rows a b a b, even rows b a b a.
    expectPicture("pattern", "F5 Alt-P 6 Enter 3 Enter y",
                  [](int x, int y) { return (x + y) % 2 ? 1 : 2; });
}

TEST(Fills, PatternFillStripesChosenWithSpace) {
    // Space at the pattern question shows the stripes; then pattern 6 as stripes.
    expectPicture("stripes", "F5 Alt-P Space 6 Enter 3 Enter y",
                  [](int x, int) { return x % 2 ? 2 : 1; });
}

TEST(Fills, TileFillWithTheSecondTileOfTheSheet) {
    // The sheet's second tile is the half tone in colour 3.
    expectPicture("tile", "F5 f 3 Enter Right Enter y",
                  [](int x, int y) { return (x + y) % 2 ? 0 : 3; });
}

TEST(Textures, StippleWithAnAskedSpacing) {
    // Spacing 4 from (150, 100): columns 149 + 4k, rows 99 + 4k, over the whole area.
    expectPicture("stipple", "F4 c 4 Enter y",
                  [](int x, int y) { return x % 4 == 1 && y % 4 == 3 ? 1 : 0; });
}

TEST(Textures, StippleSpacingTwoAfterAKeyNotInTheTable) {
    expectPicture("stipple2", "F4 z d y",
                  [](int x, int y) { return x % 2 == 1 && y % 2 == 1 ? 1 : 0; });
}

TEST(Textures, SmearOfAPatternedRow) {
    // Pattern 4 gives row 100 the pixels 0 1 0 1 0 at x 150..154.  The smear of that row
    // (i 0..2) sets 150 and 154 to 0 (nothing met yet) and 152 to 1 from both sides.
    expectPicture(
        "smear", "F5 Alt-P 4 Enter 3 Enter y F4 Ctrl-F Right*4 Enter y",
        [](int x, int y) {
            if (y == 100 && x == 152) return 1;
            return (x + y) % 2 ? 1 : 0;
        },
        154);
}

TEST(Textures, FadeWithASeedDrawsTheInterpretersRandomPoints) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // The picture flooded with colour 1, then the fade of (150,100)-(157,105) at 50 per
    // cent: w 7, h 5, n = 18, so 19 points, x drawn before y, with RANDOMIZE 7's numbers.
    auto files = testing::runPcbasic(
        "10 SCREEN 1: LINE (0,0)-(319,191),1,BF: RANDOMIZE 7\n"
        "20 FOR I=0 TO 18: X=CINT(150+RND*7): Y=CINT(100+RND*5): PSET (X,Y),0: NEXT\n"
        "30 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    const std::vector<uint8_t> v = testing::videoFromBsave(files["OUT.PIC"]);
    ASSERT_EQ(v.size(), 16384u);
    expectPicture(
        "fade", "F5 P 1 Enter 1 Enter y F4 f Right*7 Down*5 Enter 5 0 Enter Esc y",
        [&](int x, int y) { return pixel(v, x, y); }, 157, 105, "--seed 7");
}

}  // namespace
}  // namespace korv::e2e
