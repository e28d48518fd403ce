#include "transforms/pixel_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transforms/transform_bench.h"

namespace korv {
namespace {

using testing::esc;
using testing::keyDown;
using testing::keyLeft;
using testing::keyRight;
using testing::keyUp;
using testing::TransformBench;

const std::string ctrlPgDn{'\0', 118}, ctrlPgUp{'\0', static_cast<char>(132)}, altS{'\0', 31};

void edit(TransformBench& b, int x, int y, const std::vector<std::string>& keys) {
    b.keep();
    b.placeCursor(x, static_cast<Real>(y));
    for (const std::string& k : keys) b.host.onWait.push_back({k});
    b.host.onWait.push_back({esc});
    EXPECT_EQ(pixelEditor(b.p), Stage::commandEnd);
    EXPECT_EQ(b.machine.video.screen(), 1);
}

TEST(PixelEditor, ATypedColourReachesTheVideoMemory) {
    TransformBench b;
    b.dot(50, 60, 3);
    // The text cursor starts at column 20, row 12: the pixel (100 + 19, 100 + 11).
    edit(b, 100, 100, {"2"});
    EXPECT_EQ(b.px(119, 111), 2);
    EXPECT_EQ(b.px(50, 60), 3);  // the rest of the picture comes back
    // The window shown is the current block, the cursor at its corner.
    EXPECT_EQ(b.p.images.blockImage[0], 80);
    EXPECT_EQ(b.p.images.blockImage[1], 24);
    EXPECT_EQ(b.p.cursor.cursorX, 100);
}

TEST(PixelEditor, ALetterSetsColourZeroAndDigitsCountModFour) {
    TransformBench b;
    b.dot(119, 111, 3);
    b.dot(120, 111, 3);
    edit(b, 100, 100, {"x", keyRight, "7"});
    EXPECT_EQ(b.px(119, 111), 0);
    EXPECT_EQ(b.px(120, 111), 3);  // 7 MOD 4
}

TEST(PixelEditor, TheTextCursorWrapsAtTheEdges) {
    TransformBench b;
    // From column 20 left 20 times: column 0 wraps to 40; row 12 up 12 times: row 24.
    std::vector<std::string> keys(20, keyLeft);
    keys.insert(keys.end(), 12, keyUp);
    keys.push_back("1");
    edit(b, 100, 100, keys);
    EXPECT_EQ(b.px(139, 123), 1);
}

TEST(PixelEditor, WithThePenDownMovingPaintsTheCellsLeft) {
    TransformBench b;
    edit(b, 100, 100, {"2", "t", keyRight, keyRight, keyDown});
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"119,111", "120,111", "121,111"}));
}

TEST(PixelEditor, AWindowNearTheEdgesIsShiftedInside) {
    TransformBench b;
    edit(b, 300, 190, {"1"});
    // editLeft = 320 - 40 - 1 = 279, editTop = 175.
    EXPECT_EQ(b.p.transform.editLeft, 279);
    EXPECT_FLOAT_EQ(b.p.transform.editTop, 175);
    EXPECT_EQ(b.px(279 + 19, 175 + 11), 1);
}

TEST(PixelEditor, PagesStepOverTheNeighbouringWindowsAndWidenTheBlock) {
    TransformBench b;
    // Page 1 is the window right of the first; page 7 (back from 0) the last of the lower row.
    edit(b, 10, 10, {ctrlPgDn, "1", ctrlPgUp, ctrlPgUp, "2"});
    EXPECT_EQ(b.px(10 + 40 + 19, 10 + 11), 1);
    EXPECT_EQ(b.px(10 + 120 + 19, 10 + 24 + 11), 2);
    // The span: left columns 10..130, top rows 10..34.
    EXPECT_EQ(b.p.images.blockImage[0], 2 * 160);
    EXPECT_EQ(b.p.images.blockImage[1], 48);
}

TEST(PixelEditor, ScrollModeMovesTheWindow) {
    TransformBench b;
    edit(b, 100, 100, {altS, keyRight, keyRight, "3"});
    EXPECT_EQ(b.px(102 + 19, 111), 3);
}

}  // namespace
}  // namespace korv
