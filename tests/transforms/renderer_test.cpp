/*
 * Checks the block renderer by comparing the pixels left on an emulated screen with positions
 * worked out by hand. A typical test draws source dots, captures them with grab, clears the
 * screen, then fills the transform state and draws through renderCopies. The capture has to come
 * before the clear, because the copies are drawn from the block image and not from the screen. The
 * same bench also serves the quarter turn, the size question and the stamp zoom, whose answers are
 * queued as keys before the call. One test runs the copies loop as a BASIC program in a reference
 * interpreter and compares the two pictures.
 */
#include "transforms/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/curve_reference.h"
#include "transforms/transform_bench.h"
#include "ui/preview.h"

namespace korv {
namespace {

using testing::enter;
using testing::TransformBench;

// The parameters of one render over the block grabbed from (x0, y0)-(x1, y1).
struct Copies {
    // Tests fill these fields by position, as in {1, 0, 1, 100, 50, 4}, so changing their order
    // silently changes what those calls mean.
    int count = 1;
    // sizeFactor works as a divisor: 2 halves the block and 0.5 doubles it.
    float angleDegrees = 0, sizeFactor = 1;
    int pivotX = 0, pivotY = 0;
    int mode = 1;
};

// Both corners belong to the block, so (10, 10)-(10, 10) captures a single pixel. The rectangle
// must be set first, as the capture takes nothing but the program state.
void grab(TransformBench& b, int x0, int y0, int x1, int y1) {
    b.block(x0, y0, x1, y1);
    blockCapture(b.p);
}

// offsetX, offsetY: the block's top-left relative to the pivot.
void renderCopies(TransformBench& b, const Copies& c, int offsetX, int offsetY) {
    TransformState& t = b.p.transform;
    t.copyCount = static_cast<Int>(c.count);
    // The state holds the angle in radians: 20 degrees over about 57.3 degrees per radian gives
    // about 0.35.
    t.copyAngle = c.angleDegrees / b.p.start.degPerRad;
    t.sizeFactor = c.sizeFactor;
    // With both stretches at 1 the size comes from sizeFactor alone.
    t.stretchX = t.stretchY = 1;
    t.pivotX = static_cast<Int>(c.pivotX);
    t.pivotY = static_cast<Real>(c.pivotY);
    t.offsetX = static_cast<Int>(offsetX);
    t.offsetY = static_cast<Real>(offsetY);
    t.transformMode = static_cast<Int>(c.mode);
    render(b.p);
}

TEST(QuarterTurn, TurnsTheAreaClockwiseAboutTheCentreOfRotation) {
    TransformBench b;
    // (x, y) lands at (192 - y, x) about (96, 96) with square pixels.
    const std::vector<std::pair<int, int>> dots{
        {100, 20}, {101, 20}, {102, 20}, {100, 21}, {150, 90}};
    for (auto [x, y] : dots) b.dot(x, y, 2);
    b.dot(10, 180, 3);  // turns to (12, 10)
    b.keep();
    b.p.tools.groupKey = std::string(1, '\x12');
    EXPECT_EQ(quarterTurn(b.p), Stage::commandEnd);
    std::vector<std::string> want{"12,10"};
    for (auto [x, y] : dots) want.push_back(std::to_string(192 - y) + "," + std::to_string(x));
    // Turning changes the scan order of the dots, so both lists are sorted and only the set of
    // positions counts.
    std::sort(want.begin(), want.end());
    std::vector<std::string> got = b.setPixels(0, 0, 319, 191);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    // (100, 20) goes to (192 - 20, 100) = (172, 100) and keeps its colour.
    EXPECT_EQ(b.px(172, 100), 2);
    EXPECT_EQ(b.px(12, 10), 3);
}

// By the formula in the BASIC program below, a copy's size is 1 / (1 + (factor - 1) x share). At
// factor 1 the middle term is 0, so each of the three copies has size 1 and they coincide.
TEST(Render, ScaleOneGivesEveryCopyTheSameSize) {
    TransformBench b;
    b.dot(20, 20, 1);
    b.dot(23, 20, 1);
    grab(b, 20, 20, 23, 20);
    // Removes the source dots, so that what setPixels finds afterwards comes from the copies.
    b.machine.graphics.clear();
    renderCopies(b, {3, 0, 1, 200, 100}, 0, 0);
    // Three copies on the same place, single pixels: (200, 100) and (203, 100).
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"200,100", "203,100"}));
}

TEST(Render, HalfSizeDrawsOnePixelCellsAndTheLaterSourcePixelWins) {
    TransformBench b;
    b.dot(40, 40, 1);
    b.dot(41, 40, 2);  // 20.5 rounds to 21
    b.dot(42, 40, 3);  // 21 as well: the later pixel wins
    grab(b, 40, 40, 42, 40);
    b.machine.graphics.clear();
    // The pivot is (0, 0) and the offset 40, so the source columns 40, 41 and 42 lie at 20, 20.5
    // and 21 once halved.
    renderCopies(b, {1, 0, 2, 0, 0}, 40, 40);
    EXPECT_EQ(b.px(20, 20), 1);
    EXPECT_EQ(b.px(21, 20), 3);
    // Three source pixels leave two on the screen, because the last two share column 21.
    EXPECT_EQ(b.setPixels(0, 0, 319, 191).size(), 2u);
}

TEST(Render, DoubleSizeFillsTwoByTwoCells) {
    TransformBench b;
    b.dot(10, 10, 3);
    grab(b, 10, 10, 10, 10);
    b.machine.graphics.clear();
    // Size 1 / 0.5 = 2 moves the offset 10 to 20 and widens the one source pixel to columns 20-21
    // and rows 20-21.
    renderCopies(b, {1, 0, 0.5f, 0, 0}, 10, 10);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"20,20", "21,20", "20,21", "21,21"}));
}

TEST(Render, OnlyTheDrawingColourWhenBitTwoIsSet) {
    TransformBench b;
    b.dot(10, 10, 1);
    b.dot(11, 10, 2);
    grab(b, 10, 10, 11, 10);
    b.dot(101, 50, 3);  // where the colour-2 pixel would land: left alone
    b.p.pen.drawColour = 1;
    // Mode 4 is bit two alone. The colour-2 pixel differs from drawColour 1 and is skipped, so the
    // 3 already at (101, 50) survives.
    renderCopies(b, {1, 0, 1, 100, 50, 4}, 0, 0);
    EXPECT_EQ(b.px(100, 50), 1);
    EXPECT_EQ(b.px(101, 50), 3);
}

// Goes through grabAndRender with the state set by hand, because the erasing of the source is what
// is tested here and the other tests call render directly.
TEST(Render, CountZeroDrawsNothingButTheSourceIsStillErased) {
    TransformBench b;
    b.dot(30, 30, 2);
    b.keep();
    // The dot at (30, 30) lies inside this block, so an empty screen at the end shows that the
    // erase does not depend on a copy being drawn.
    b.block(30, 30, 31, 31);
    b.p.tools.groupKey = "z";
    TransformState& t = b.p.transform;
    t.copyCount = 0;
    t.eraseSource = 1;
    t.followMode = 0;
    t.pivotX = 100;
    t.pivotY = 100;
    EXPECT_EQ(grabAndRender(b.p), Stage::commandEnd);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());
}

TEST(FactorQuestion, ABlankSwitchesToTheMultiplierAndZeroIsRefused) {
    TransformBench b;
    // After the blank the number is a multiplier, stored as its reciprocal: 2 becomes 1 / 2 = 0.5.
    b.type({" ", "2", enter});
    EXPECT_FALSE(factorQuestion(b.p, false));
    EXPECT_FLOAT_EQ(b.p.transform.sizeFactor, 0.5f);
    // The refused 0 also ends the multiplier form: the 4 that follows is stored as the factor 4,
    // not as 1 / 4.
    b.type({" ", "0", enter, "4", enter});
    factorQuestion(b.p, false);
    EXPECT_FLOAT_EQ(b.p.transform.sizeFactor, 4);
    // With true as the second argument, f is taken in place of a number and the call returns true;
    // the numeric answer above returned false.
    b.type({"f", enter});
    EXPECT_TRUE(factorQuestion(b.p, true));
}

TEST(Render, AHugeScaleIsTheOverflowErrorNotAHang) {
    TransformBench b;
    b.dot(10, 10, 1);
    grab(b, 10, 10, 10, 10);
    // The size is 1 / 1e-30 = 1e30, and ten times that still fits a float but no integer screen
    // coordinate.
    EXPECT_THROW(renderCopies(b, {1, 0, 1e-30f, 0, 0}, 10, 10), RuntimeError);
    // A huge angle is only some angle.
    EXPECT_NO_THROW(renderCopies(b, {1, 1e30f, 1, 100, 100}, 0, 0));
}

// Leaves a blank kept picture with the block showing on the screen as the cursor. The order
// matters: the image is captured while the box is visible, the screen is cleared before keep, and
// the block is put back last so that it is not part of the kept picture.
struct StampBench : TransformBench {
    // An 8 x 8 block of colour 3 placed at (x, y) as the block cursor.
    StampBench(int x, int y) {
        machine.graphics.line({0, 0}, {7, 7}, 3, LineKind::filledBox);
        grab(*this, 0, 0, 7, 7);
        machine.graphics.clear();
        keep();
        placeCursor(x, static_cast<Real>(y));
        // On the cleared screen XOR shows the block in its own colour 3, and a second XOR at the
        // same place would take it off again.
        machine.graphics.put({x, y}, p.images.blockImage, PutAction::xorPixels);
    }
};

TEST(StampZoom, TheTargetRectangleIsCutAtTheLastColumnAndRow199) {
    StampBench b(312, 192);
    b.type({"0.5", enter});
    // At twice the size the 8 x 8 block would run from column 312 past 319 and from row 192 past
    // 199, so both edges are cut. The row limit is the screen's last row and not row 191, where
    // the drawing area ends.
    EXPECT_EQ(stampZoom(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.cursor.blockRight, 319);
    EXPECT_FLOAT_EQ(b.p.cursor.blockBottom, 199);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::blockCursor);
}

TEST(StampZoom, TheBlockBecomesTheScaledImage) {
    StampBench b(312, 100);
    b.type({"0.5", enter});
    stampZoom(b.p);
    // Doubled to 16 x 16, cut to the 8 columns up to 319; rows 100..116 (the last one
    // beyond the doubled image, in the second colour 0).
    ASSERT_EQ(b.p.images.blockImage[0], 16);
    // The first header word is the width in bits, 8 pixels x 2 = 16, and the second is the number
    // of rows, 116 - 100 + 1 = 17.
    ASSERT_EQ(b.p.images.blockImage[1], 17);
    // A row of 8 pixels fills one 16-bit word, so words 2 to 17 are the 16 doubled rows, and eight
    // pixels of colour 3 make 0xFFFF.
    for (int w = 2; w < 2 + 16; ++w)
        EXPECT_EQ(static_cast<uint16_t>(b.p.images.blockImage[w]), 0xFFFF);
    EXPECT_EQ(b.p.images.blockImage[18], 0);
    // The picture is unchanged: only the block cursor is on it.
    EXPECT_EQ(b.setPixels(0, 0, 311, 191).size(), 0u);
}

// The copies loop written in BASIC, run by the reference interpreter: three copies turned
// by 20 degrees each and growing, with non-square rows.
TEST(RenderReference, RotatedScaledCopiesMatchTheBasicProgram) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "python3-pcbasic not installed";
    const int x0 = 130, y0 = 90, x1 = 149, y1 = 101, px = 160, py = 100;
    const float aspect = 1.2f, angle = 20, factor = 0.5f;
    // The figure takes the drawing call as a parameter, so the same dots become PSET statements
    // for BASIC and pixels on the bench. Later dots win in both: the corner (130, 90) ends as
    // colour 2.
    auto figure = [&](auto&& dot) {
        for (int x = x0; x <= x1; ++x) dot(x, y0, 1);
        for (int y = y0; y <= y1; ++y) dot(x0, y, 2);
        for (int i = 0; i < 12; ++i) dot(x0 + i + 3, y0 + i, 3);
    };
    std::vector<std::string> st;
    figure([&](int x, int y, int c) {
        st.push_back("PSET(" + std::to_string(x) + "," + std::to_string(y) + ")," +
                     std::to_string(c));
    });
    using testing::basicNumber;
    const std::string W = std::to_string(x1 - x0 + 1), H = std::to_string(y1 - y0 + 1);
    st.push_back("DIM P%(" + W + "," + H + ")");
    // Reads the whole block into P% before a copy is drawn, the counterpart of grab, so copies
    // that land on the source cannot change what is read.
    st.push_back("FOR R=0 TO " + H + "-1: FOR K=0 TO " + W + "-1: P%(K,R)=POINT(" +
                 std::to_string(x0) + "+K," + std::to_string(y0) + "+R): NEXT K,R");
    st.push_back("AQ!=" + basicNumber(aspect) + ": SF!=" + basicNumber(factor) + ": N%=3");
    st.push_back("CA!=" + basicNumber(angle) + "/(180/3.141592)");
    st.push_back("OX%=" + std::to_string(x0 - px) + ": OY!=" + std::to_string(y0 - py) +
                 ": PX%=" + std::to_string(px) + ": PY!=" + std::to_string(py));
    // With a factor of 0.5 and three copies, F! is 2 for S=1, 1.5 for S=2 and 1.2 for S=3.
    st.push_back("FOR S=1 TO N%: F!=1/(1+(SF!-1)*(N%+1-S)/N%): SX!=F!: SY!=F!");
    // BW% is the cell width less one, since LINE includes both ends: size 2 gives INT(1.9) = 1,
    // two pixels, and size 1 gives 0. A size below .1 would give -1, hence the clamp.
    st.push_back("BW%=INT(SX!-.1): IF BW%<0 THEN BW%=0");
    st.push_back("BH%=INT(SY!-.1): IF BH%<0 THEN BH%=0");
    st.push_back("A!=S*CA!: C!=COS(A!): SN!=SIN(A!)");
    // Rows are multiplied by the aspect here and divided by it again at Y%, so the rotation takes
    // place in square units. PX2! and PY2! stay the same along a row and are worked out once for
    // it.
    st.push_back("FOR R=0 TO " + H + "-1: V!=(R+OY!)*SY!*AQ!: PY2!=C!*V!+PY!*AQ!: PX2!=PX%-SN!*V!");
    // A pixel of colour 0 jumps to the NEXT K, so the background of the block is transparent.
    st.push_back("FOR K=0 TO " + W + "-1: P%=P%(K,R): IF P%=0 THEN 1000");
    st.push_back("U!=(OX%+K)*SX!: Y%=CINT((SN!*U!+PY2!)/AQ!): X%=CINT(C!*U!+PX2!)");
    st.push_back("LINE(X%,Y%)-(X%+BW%,Y%+BH%),P%,BF");
    // Line numbers run from 20 in steps of 1: the NEXT K of the skipped pixels is line 1000.
    const testing::Bytes want = [&] {
        std::string program = "10 SCREEN 1\n";
        int line = 20;
        for (const std::string& s : st) program += std::to_string(line++) + " " + s + "\n";
        program += "1000 NEXT K: NEXT R: NEXT S\n";
        // Saves the 16384 bytes of graphics memory at segment B800h, which is the picture compared
        // below.
        program += "1010 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n";
        if (std::getenv("KORV_SHOW_BASIC")) std::fputs(program.c_str(), stderr);
        auto files = testing::runPcbasic(program);
        return files.count("OUT.PIC") ? testing::videoFromBsave(files["OUT.PIC"])
                                      : testing::Bytes{};
    }();

    TransformBench b;
    b.p.cursor.aspect = aspect;
    figure([&](int x, int y, int c) { b.dot(x, y, c); });
    grab(b, x0, y0, x1, y1);
    renderCopies(b, {3, angle, factor, px, py}, x0 - px, y0 - py);
    testing::expectSameDrawingArea(b, want);
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

// Shared by both hooks and never reset by them, so it has to be set to 0 before each render.
int abortChecks = 0;
void countCheck(Program&) {
    ++abortChecks;
}
void stopAtSecond(Program&) {
    // The count goes up before the throw, so the check that stops the series is counted too.
    if (++abortChecks == 2) throw ContinueAt{Stage::commandEnd};
}

TEST(Render, TheAbortCheckRunsOncePerCopyAndCanStopTheSeries) {
    TransformBench b;
    b.dot(10, 10, 1);
    grab(b, 10, 10, 10, 10);
    b.hooks.abortCheckHook = countCheck;
    abortChecks = 0;
    renderCopies(b, {5, 10, 1, 100, 100}, 0, 0);
    EXPECT_EQ(abortChecks, 5);
    b.hooks.abortCheckHook = stopAtSecond;
    abortChecks = 0;
    // The exception passes out through render, which ends the series of 100 at its second check.
    EXPECT_THROW(renderCopies(b, {100, 10, 1, 100, 100}, 0, 0), ContinueAt);
    EXPECT_EQ(abortChecks, 2);
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

TEST(Render, ABlockHeaderLargerThanItsArrayDrawsOnlyWhatIsThere) {
    TransformBench b;
    ImageArray& image = b.p.images.blockImage;
    // Eight words are 16 bytes; the two header words take 4 of them and leave 12 for pixels, one
    // full row of 8 bytes and half of another.
    image.assign(8, 0);
    image[0] = 64;   // 32 pixels, 8 bytes a row...
    image[1] = 400;  // ...and 400 rows, in an array of 12 bytes: one row is there
    // The low byte C0h comes first in memory, and its top two bits are the leftmost pixel.
    image[2] = static_cast<int16_t>(0x00C0);  // the first pixel: colour 3
    EXPECT_NO_THROW(renderCopies(b, {1, 0, 1, 5, 5}, 0, 0));
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"5,5"}));
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

TEST(QuarterTurn, InModeTwoAboutTheDoubledCentre) {
    TransformBench b(2);
    // About (192, 96) with square units: (x, y) -> (288 - y, x - 96).
    b.dot(200, 50, 1);
    b.dot(639, 100, 1);  // lands at (188, 543): below the screen, lost
    b.keep();
    b.p.tools.groupKey = std::string(1, '\x12');
    quarterTurn(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 639, 191), (std::vector<std::string>{"238,104"}));
}

}  // namespace
}  // namespace korv
