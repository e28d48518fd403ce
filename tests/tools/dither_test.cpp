#include "tools/dither.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "transforms/transform_bench.h"

namespace korv {
namespace {

using testing::enter;
using testing::TransformBench;
namespace fs = std::filesystem;

const fs::path dataDir = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

struct DitherBench : TransformBench {
    explicit DitherBench(int mode = 1) : TransformBench(mode) {
        machine.dos.mapDrive('B', dataDir);
        machine.dos.mapDrive('C', dataDir);
        machine.dos.selectDrive('C');
        p.msg.extraText[5] = "PATTERNS.IMG";
    }
};

TEST(ColourToPattern, EveryPixelOfTheColourTakesThePatternsColours) {
    DitherBench b;
    b.machine.graphics.line({10, 10}, {13, 11}, 1, LineKind::filledBox);
    b.dot(14, 10, 2);
    b.keep();
    b.block(10, 10, 14, 11);
    // Colour 1 by pattern 6: b = 6 \ 4 = 1 where x + y + 1 is odd, a = 6 MOD 4 = 2 elsewhere.
    b.type({"1", enter, "6", enter});
    colourToPattern(b.p);
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 13; ++x)
            EXPECT_EQ(b.px(x, y), (x + y + 1) % 2 == 1 ? 1 : 2) << x << "," << y;
    EXPECT_EQ(b.px(14, 10), 2);
    EXPECT_EQ(b.p.loop.enterAction, 0);
}

TEST(ColourToPattern, AColourThatDoesNotOccurChangesNothing) {
    DitherBench b;
    b.scribble(4);
    for (int y = 0; y <= 191; ++y)
        for (int x = 0; x < 320; ++x)
            if (b.px(x, y) == 3) b.dot(x, y, 0);
    b.keep();
    const auto before = b.drawingArea();
    b.type({"3", enter, "9", enter});
    b.block(0, 0, 319, 191);
    colourToPattern(b.p);
    EXPECT_EQ(b.drawingArea(), before);
}

TEST(PatternToPattern, APairThatReadsAsTheSourceIsReplaced) {
    DitherBench b;
    // At odd columns on even rows the pair (x, x + 1) reads 4 x left + right; on odd rows
    // (checkerboard) it reads the other way round.
    b.dot(11, 10, 2);
    b.dot(12, 10, 1);  // code 9 on the even row
    b.dot(11, 11, 1);
    b.dot(12, 11, 2);  // code 9 on the odd row
    b.dot(13, 10, 1);
    b.dot(14, 10, 2);  // code 6: not replaced
    b.keep();
    b.block(10, 10, 15, 11);
    b.type({"9", enter, "7", enter});  // pattern 7: a = 3, b = 1
    patternToPattern(b.p);
    EXPECT_EQ(b.px(11, 10), 3);
    EXPECT_EQ(b.px(12, 10), 1);
    EXPECT_EQ(b.px(12, 11), 3);
    EXPECT_EQ(b.px(11, 11), 1);
    EXPECT_EQ(b.px(13, 10), 1);
    EXPECT_EQ(b.px(14, 10), 2);
}

TEST(PaletteKeys, CInModeTwoCyclesTheColourSelectValue) {
    TransformBench b(2);
    b.p.key.keyCode = 'c';
    std::vector<int> seen;
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(paletteKey(b.p).has_value());  // the menu comes again
        seen.push_back(b.machine.video.colourSelect);
    }
    std::vector<int> want;
    for (int v = 1; v <= 15; ++v) want.push_back(v);
    want.push_back(1);
    EXPECT_EQ(seen, want);
}

TEST(PaletteKeys, AltCTogglesTheModeControlValueAndCWritesTen) {
    TransformBench b(2);
    b.p.key.keyCode = 0;
    b.p.key.scanCode = 46;
    EXPECT_EQ(paletteKey(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.screen.modeControl, 26);
    paletteKey(b.p);
    EXPECT_EQ(b.p.screen.modeControl, 30);
    b.p.key.keyCode = 'C';
    EXPECT_FALSE(paletteKey(b.p).has_value());
    EXPECT_EQ(b.machine.video.modeControl, 10);
}

TEST(PaletteKeys, ModeOnePaletteAndBackground) {
    TransformBench b;
    b.p.screen.paletteNumber = 1;
    b.p.key.keyCode = 'c';
    EXPECT_EQ(paletteKey(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.screen.paletteNumber, 2);
    b.p.key.keyCode = 'C';
    paletteKey(b.p);
    EXPECT_EQ(b.p.screen.modeControl, 26);
    // b with the current background colour leaves at once; a new value is applied.
    b.p.key.keyCode = 'b';
    b.p.screen.backgroundColour = 4;
    b.type({"4", enter});
    EXPECT_EQ(paletteKey(b.p), Stage::undo);
    EXPECT_EQ(b.p.screen.backgroundColour, 4);
    b.p.key.keyCode = 'b';
    b.type({" ", "9", enter});  // Space steps the colour to 5 and asks again
    EXPECT_EQ(paletteKey(b.p), Stage::undo);
    EXPECT_EQ(b.p.screen.backgroundColour, 9);
    EXPECT_EQ(b.machine.video.colourSelect & 15, 9);
}

TEST(PaletteKeys, NothingOnAMonochromeAdapter) {
    TransformBench b;
    b.p.screen.monochrome = 1;
    b.p.key.keyCode = 'c';
    EXPECT_FALSE(paletteKey(b.p).has_value());
    EXPECT_EQ(b.p.screen.paletteNumber, 1);
}

}  // namespace
}  // namespace korv
