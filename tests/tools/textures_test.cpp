#include "tools/textures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/stages.h"
#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "tools/group_entries.h"
#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;

const std::string keyEnter = "\r", keyEsc = "\x1b";

// A rectangle tool as its Enter finds it: the picture kept, the rectangle's preview on
// (toolMode rectangle), the anchor at one corner and the cursor at the other.
void rectangleAt(CursorBench& b, int x0, int y0, int x1, int y1) {
    takeReferenceCopy(b.p);
    b.p.loop.toolMode = ToolMode::rectangle;
    b.p.cursor.anchorX = static_cast<Int>(x0);
    b.p.cursor.anchorY = static_cast<Real>(y0);
    b.p.cursor.cursorX = static_cast<Int>(x1);
    b.p.cursor.cursorY = static_cast<Real>(y1);
}

void box(CursorBench& b, int x0, int y0, int x1, int y1, int colour, bool filled = false) {
    b.machine.graphics.line({x0, y0}, {x1, y1}, colour,
                            filled ? LineKind::filledBox : LineKind::box);
}

std::vector<std::string> expectedLattice(int x0, int x1, int y0, int y1, int spacing) {
    std::vector<std::string> out;
    for (int y = y0; y <= y1; y += spacing)
        for (int x = x0; x <= x1; x += spacing)
            out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

// The stipple is immediate: the main loop shows the cursor, the tool takes it away.
void stippleAt(CursorBench& b, int x, int y, int spacing) {
    b.placeCursor(x, static_cast<Real>(y));
    drawCursor(b.p);
    b.p.figure.dotSpacing = static_cast<Int>(spacing);
    stipple(b.p);
}

TEST(Stipple, DotsOnTheCursorLatticeInsideTheDrawColourBorder) {
    CursorBench b(1);
    box(b, 10, 10, 20, 20, 1);
    stippleAt(b, 14, 14, 2);
    // Columns cursorX - 1 + 2k and rows y0 - 1 + 2k, inside the frame.
    EXPECT_EQ(b.setPixels(11, 11, 19, 19), expectedLattice(11, 19, 11, 19, 2));
    EXPECT_TRUE(b.setPixels(21, 0, 319, 191).empty());
    EXPECT_TRUE(b.setPixels(0, 0, 9, 191).empty());
}

TEST(Stipple, SpacingOneSetsEveryReachablePixel) {
    CursorBench b(1);
    box(b, 10, 10, 20, 20, 1);
    stippleAt(b, 14, 14, 1);
    EXPECT_EQ(b.setPixels(11, 11, 19, 19).size(), 81u);
    EXPECT_TRUE(b.setPixels(21, 0, 319, 191).empty());
}

TEST(Stipple, OnTheBorderNothingToTheRightAndTheLeftWalkStartsOneToTheLeft) {
    CursorBench b(1);
    box(b, 10, 10, 20, 20, 1);
    stippleAt(b, 10, 14, 2);
    EXPECT_TRUE(b.setPixels(11, 11, 19, 19).empty());
    EXPECT_TRUE(b.setPixels(21, 0, 319, 191).empty());
    // Left of the frame: columns 9, 7, ..., 1 on the odd rows up to the top and maxY.
    EXPECT_EQ(b.setPixels(0, 0, 9, 191), expectedLattice(1, 9, 1, 191, 2));
}

TEST(Smear, BackgroundRunsTakeTheLastColourFromTheirSide) {
    CursorBench b(1);
    const int row[] = {0, 1, 0, 0, 2, 0, 0, 0};
    for (int i = 0; i < 8; ++i) b.machine.video.setPixel(2 + i, 5, row[i]);
    box(b, 2, 6, 9, 6, 3);  // a row without background
    rectangleAt(b, 9, 6, 2, 5);
    smear(b.p);
    // Worked by hand: i runs 0..4; both ends are read before either is set, so x 5 set
    // from the left at i = 3 is the colour the right side meets at i = 4.
    const int expected[] = {0, 1, 1, 1, 2, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.px(2 + i, 5), expected[i]) << "x " << 2 + i;
    for (int x = 2; x <= 9; ++x) EXPECT_EQ(b.px(x, 6), 3);
    EXPECT_EQ(b.p.tools.textureState, 0);
}

TEST(Smear, RunsBeforeAnyColourTakeColourZeroWhateverTheBackground) {
    CursorBench b(1);
    b.p.pen.secondColour = 2;
    box(b, 0, 0, 9, 0, 2);
    b.machine.video.setPixel(4, 0, 1);
    rectangleAt(b, 0, 0, 9, 0);
    smear(b.p);
    // The right side sets x 5 to 0 at i = 4, before the left side reads it at i = 5.
    const int expected[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.px(x, 0), expected[x]) << "x " << x;
}

// Runs `program` after SCREEN 1 in the reference interpreter and returns its screen.
testing::Bytes referenceScreen(const std::string& program) {
    auto files = testing::runPcbasic("10 SCREEN 1\n" + program +
                                     "900 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    return testing::videoFromBsave(files["OUT.PIC"]);
}

testing::Bytes screenOf(const CursorBench& b) {
    return testing::Bytes(b.machine.video.bytes.begin(), b.machine.video.bytes.end());
}

// The fade as the interpreter runs it, with its RND sequence: 50 per cent of the
// rectangle (10,10)-(17,15), any colour but the background (onlyColour 0).
TEST(Fade, ErasesRandomPointsAndEscKeepsWhatWasFaded) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    const testing::Bytes expected = referenceScreen(
        "20 LINE (10,10)-(17,15),2,BF\n"
        "30 W=7: H=5: N=CINT(ABS(H*W*50/100))\n"
        "40 FOR I=0 TO N: X=CINT(10+RND*W): Y=CINT(10+RND*H): PSET (X,Y),0: NEXT\n");
    ASSERT_FALSE(expected.empty());

    CursorBench b(1);
    box(b, 10, 10, 17, 15, 2, true);
    rectangleAt(b, 17, 15, 10, 10);
    b.p.texture.onlyColour = 0;
    b.host.onWait = {{"5"}, {"0"}, {keyEnter}, {keyEsc}};
    try {
        fade(b.p);
        FAIL() << "the fade ends only by Esc";
    } catch (const ContinueAt& end) {
        EXPECT_EQ(end.stage, Stage::commandEnd);
    }
    // The picture as faded, rows 0..191 (the bottom line holds the prompt).
    ASSERT_EQ(screenOf(b).size(), expected.size());
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            const size_t at = static_cast<size_t>((y % 2) * 8192 + (y / 2) * 80 + x / 4);
            const int shift = 6 - 2 * (x % 4);
            ASSERT_EQ(b.px(x, y), (expected[at] >> shift) & 3) << x << "," << y;
        }
    EXPECT_GT(b.setPixels(10, 10, 17, 15).size(), 10u);
    EXPECT_LT(b.setPixels(10, 10, 17, 15).size(), 48u);
}

TEST(Fade, OnlyColourLeavesOtherColoursAlone) {
    CursorBench b(1);
    box(b, 10, 10, 17, 15, 2, true);
    rectangleAt(b, 10, 10, 17, 15);
    b.p.texture.onlyColour = 1;  // drawColour is 1: nothing of colour 2 is touched
    b.host.onWait = {{"5"}, {"0"}, {keyEnter}, {keyEsc}};
    EXPECT_THROW(fade(b.p), ContinueAt);
    EXPECT_EQ(b.setPixels(10, 10, 17, 15).size(), 48u);
}

// The radial fade from the centre (10, 10) over (10,10)-(30,20), penWidth 1, aspect 1:
// only drawColour pixels (onlyColour 1) draw a threshold.
TEST(RadialFade, MatchesTheAlgorithmRunByTheInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    const testing::Bytes expected = referenceScreen(
        "20 LINE (10,10)-(30,20),1,BF: LINE (15,10)-(15,20),2\n"
        "30 K=1/((20-10)*1*1)\n"
        "40 FOR Y=10 TO 20: DY2=(10-Y)^2*1: FOR X=10 TO 30: C=POINT(X,Y)\n"
        "50 IF C=0 OR C<>1 THEN 80\n"
        "60 T=1*2^CINT(RND*10): D=CINT(((10-X)^2+DY2)*K)\n"
        "70 IF D>T THEN PSET (X,Y),0\n"
        "80 NEXT X,Y\n");
    ASSERT_FALSE(expected.empty());

    CursorBench b(1);
    box(b, 10, 10, 30, 20, 1, true);
    box(b, 15, 10, 15, 20, 2);
    rectangleAt(b, 30, 20, 10, 10);
    b.p.texture.onlyColour = 1;
    b.p.texture.fadeCentreX = 10;
    b.p.texture.fadeCentreY = 10;
    radialFade(b.p);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            const size_t at = static_cast<size_t>((y % 2) * 8192 + (y / 2) * 80 + x / 4);
            ASSERT_EQ(b.px(x, y), (expected[at] >> (6 - 2 * (x % 4))) & 3) << x << "," << y;
        }
    const size_t kept = b.setPixels(10, 10, 30, 20).size();
    EXPECT_GT(kept, 11u);   // more than the colour-2 column survives
    EXPECT_LT(kept, 231u);  // and some pixels were erased
}

TEST(RadialFade, PenWidthZeroErasesEveryPixelAwayFromTheCentre) {
    CursorBench b(1);
    box(b, 10, 10, 20, 20, 3, true);
    rectangleAt(b, 10, 10, 20, 20);
    b.p.pen.penWidth = 0;
    b.p.texture.onlyColour = 0;
    b.p.texture.fadeCentreX = 10;
    b.p.texture.fadeCentreY = 10;
    radialFade(b.p);
    // The centre's scaled distance is 0, its neighbours' 0.1 rounds to 0: they stay.
    EXPECT_EQ(b.setPixels(10, 10, 20, 20),
              (std::vector<std::string>{"10,10", "11,10", "12,10", "10,11", "11,11", "10,12"}));
}

TEST(TextureGroup, TheRadialFadeTakesItsSecondPointThenRuns) {
    CursorBench b(1);
    b.placeCursor(10, 10);
    b.p.tools.textureState = 1;  // s was pressed at (10, 10): the centre
    b.p.texture.fadeCentreX = 10;
    b.p.texture.fadeCentreY = 10;
    b.p.loop.commandGroup = 4;
    drawCursor(b.p);
    EXPECT_EQ(textureGroup(b.p), Stage::lineRefresh);
    EXPECT_EQ(b.p.tools.textureState, 2);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::rectangle);
    EXPECT_EQ(b.p.cursor.anchorX, 10);
    // The second Enter at (12, 12) fades the rectangle; k = 1 / 2, and penWidth 0 keeps
    // only the pixels whose scaled distance rounds to 0: the centre (its neighbours' 0.5
    // rounds away from zero to 1).
    box(b, 10, 10, 12, 12, 3, true);
    takeReferenceCopy(b.p);
    b.p.cursor.cursorX = 12;
    b.p.cursor.cursorY = 12;
    b.p.pen.penWidth = 0;
    EXPECT_EQ(textureGroup(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(10, 10, 12, 12), (std::vector<std::string>{"10,10"}));
}

}  // namespace
}  // namespace korv
