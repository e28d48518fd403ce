#include "store/reference_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"

namespace korv {
namespace {

struct ReferenceCopy : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    void mode(int screenMode) {
        p.screen.screenMode = static_cast<Int>(screenMode);
        p.screen.screenWidth = static_cast<Int>(320 * screenMode);
        machine.setMode(screenMode);
    }
    void pixel(int x, int y, int c) { machine.video.setPixel(x, y, c); }
    int pixelAt(int x, int y) { return machine.video.pixel(x, y); }
    std::vector<uint8_t> bytes() {
        return {machine.video.bytes.begin(), machine.video.bytes.end()};
    }
    // Every byte of video memory is 0 except at the offsets listed (offset, value).
    void expectOnly(std::vector<std::pair<int, int>> set) {
        std::vector<uint8_t> want(16384, 0);
        for (auto [at, v] : set) want[static_cast<size_t>(at)] = static_cast<uint8_t>(v);
        EXPECT_EQ(bytes(), want);
    }
};

struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

TEST_F(ReferenceCopy, BoundingRectangleOfTheUsedByteColumnsAndRowPairs) {
    struct Case {
        int screenMode;
        std::vector<std::pair<int, int>> pixels;
        Rect want;
    } cases[] = {
        {1, {}, {0, 0, 7, 1}},  // nothing drawn
        {2, {}, {0, 0, 7, 1}},
        {1, {{101, 50}}, {100, 50, 107, 51}},          // byte column 25, pair 25
        {1, {{101, 51}}, {100, 50, 107, 51}},          // the odd row of the same pair
        {2, {{101, 50}}, {96, 50, 103, 51}},           // 8 pixels a byte column
        {1, {{10, 3}, {200, 120}}, {8, 2, 207, 121}},  // columns 2..50, pairs 1..60
        {2, {{0, 0}, {639, 191}}, {0, 0, 639, 191}},
        {1, {{319, 191}}, {316, 190, 319, 191}},  // the last column stays on screen
    };
    for (const Case& c : cases) {
        mode(c.screenMode);
        for (auto [x, y] : c.pixels) pixel(x, y, 1);
        Rect r;
        boundingRectangle(p, r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(r, c.want) << "mode " << c.screenMode << ", " << c.pixels.size() << " pixels";
    }
}

TEST_F(ReferenceCopy, WorkModeThreeKeepsTheDrawingAsTheBlock) {
    mode(1);
    p.screen.workMode = 3;
    pixel(101, 50, 3);
    takeReferenceCopy(p);
    const ImageArray& b = p.images.blockImage;
    // 8 pixels of 2 bits by 2 rows; pixel 101 is the second of its byte: 0x30.
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(b[0], 16);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[2], 0x0030);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(p.pen.blockWidth, 16);
    EXPECT_EQ(p.pen.blockHeight, 2);
}

TEST_F(ReferenceCopy, WorkModeThreeOnAnEmptyScreenKeepsTheSmallestBlock) {
    mode(2);
    p.screen.workMode = 3;
    takeReferenceCopy(p);
    EXPECT_EQ(p.images.blockImage[0], 8);  // (0, 0) to (7, 1): 8 one-bit pixels
    EXPECT_EQ(p.images.blockImage[1], 2);
}

TEST_F(ReferenceCopy, QuartersAreThreeHundredTwentyBitsByNinetySixRowsInBothModes) {
    for (int m : {1, 2}) {
        mode(m);
        p.screen.workMode = 1;
        p.images.tilesChanged = 0;
        takeReferenceCopy(p);
        EXPECT_EQ(p.images.tilesChanged, 1);
        for (const ImageArray& q : p.images.quarterBuffer) {
            ASSERT_EQ(q.size(), 1923u);
            EXPECT_EQ(q[0], 320);
            EXPECT_EQ(q[1], 96);
        }
    }
}

TEST_F(ReferenceCopy, QuarterBoundsFollowTheMode) {
    // Mode 1: quarters 160 pixels wide.  The last pixel of quarter 0's last row is the
    // low two bits of data byte 95 x 40 + 39 (byte 3843 of the array: word 1921, high).
    mode(1);
    pixel(159, 95, 3);
    pixel(160, 0, 2);  // first pixel of quarter 1
    pixel(0, 96, 1);   // first pixel of quarter 2
    takeReferenceCopy(p);
    EXPECT_EQ(p.images.quarterBuffer[0][1921], 0x0300);
    EXPECT_EQ(p.images.quarterBuffer[1][2], 0x0080);
    EXPECT_EQ(p.images.quarterBuffer[2][2], 0x0040);
    EXPECT_EQ(p.images.quarterBuffer[3][2], 0);

    // Mode 2: 320 pixels wide, one bit each.
    mode(2);
    pixel(320, 96, 1);  // first pixel of quarter 3
    pixel(319, 0, 1);   // last pixel of quarter 0's first row: data byte 39, low bit
    takeReferenceCopy(p);
    EXPECT_EQ(p.images.quarterBuffer[3][2], 0x0080);
    EXPECT_EQ(p.images.quarterBuffer[0][2 + 19], 0x0100);
    EXPECT_EQ(p.images.quarterBuffer[1][2], 0);
}

TEST_F(ReferenceCopy, UndoPutsBackExactlyTheKeptBytes) {
    struct Case {
        int screenMode, workMode;
    } cases[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (const Case& c : cases) {
        mode(c.screenMode);
        p.screen.workMode = static_cast<Int>(c.workMode);
        Graphics& g = machine.graphics;
        g.line({5, 7}, {p.screen.screenWidth - 1, 190}, 1);
        g.circle({100, 100}, 60, 1);
        std::vector<uint8_t> kept = bytes();
        takeReferenceCopy(p);
        g.line({0, 0}, {200, 150}, 1, LineKind::filledBox);
        g.pset({p.screen.screenWidth - 1, 191}, 0);
        restoreReferenceCopy(p);
        EXPECT_EQ(bytes(), kept) << "screen mode " << c.screenMode << ", work mode " << c.workMode;
    }
}

TEST_F(ReferenceCopy, UndoInWorkModeThreeBringsTheObjectToTheTopLeft) {
    mode(1);
    p.screen.workMode = 3;
    pixel(41, 21, 2);  // byte column 10, pair 10: the block starts at (40, 20)
    pixel(44, 22, 1);
    takeReferenceCopy(p);
    pixel(300, 100, 3);  // drawn after the copy, gone after the undo
    restoreReferenceCopy(p);
    // (1, 1): odd row 1 at 8192, second pixel of byte 0: 2 << 4.  (4, 2): row 2 at 80,
    // first pixel of byte 1: 1 << 6.
    expectOnly({{8192, 0x20}, {81, 0x40}});
}

TEST_F(ReferenceCopy, UndoInWorkModeOnePutsTheSavedStripBack) {
    mode(1);
    p.screen.workMode = 1;
    machine.graphics.line({0, 192}, {319, 199}, 3, LineKind::filledBox);
    p.images.stripBuffer.assign(330, 0);
    machine.graphics.get({0, 192}, {319, 199}, p.images.stripBuffer);
    machine.graphics.line({0, 192}, {319, 199}, 0, LineKind::filledBox);

    p.status.stripSaved = 0;
    restoreReferenceCopy(p);
    EXPECT_EQ(pixelAt(0, 192), 0);  // no strip saved: the bottom line is left alone
    p.status.stripSaved = 1;
    restoreReferenceCopy(p);
    EXPECT_EQ(pixelAt(0, 192), 3);
    EXPECT_EQ(pixelAt(319, 199), 3);
}

TEST_F(ReferenceCopy, WorkModeTwoLeavesTheBottomLineAlone) {
    mode(2);
    p.screen.workMode = 2;
    takeReferenceCopy(p);
    pixel(10, 195, 1);
    pixel(10, 191, 1);
    restoreReferenceCopy(p);
    EXPECT_EQ(pixelAt(10, 195), 1);
    EXPECT_EQ(pixelAt(10, 191), 0);
}

TEST_F(ReferenceCopy, KeptBytesSurviveAScreenModeSwitch) {
    // The copies hold whole byte rows, so the same bytes come back in the other mode.
    for (int work : {1, 2}) {
        mode(1);
        p.screen.workMode = static_cast<Int>(work);
        machine.graphics.circle({160, 96}, 90, 2);
        std::vector<uint8_t> kept = bytes();
        takeReferenceCopy(p);
        mode(2);
        restoreReferenceCopy(p);
        EXPECT_EQ(bytes(), kept) << "work mode " << work;
    }
}

TEST_F(ReferenceCopy, XorShowsOnlyTheDifferences) {
    mode(1);
    p.screen.workMode = 1;
    pixel(10, 10, 1);
    takeReferenceCopy(p);
    pixel(20, 20, 2);
    xorReferenceCopy(p);
    // (10, 10): 1 xor 1; (20, 20): 2 xor 0 = row 20 at 800, byte 5, first pixel: 2 << 6.
    expectOnly({{805, 0x80}});
}

TEST_F(ReferenceCopy, PuttingBackBeforeAnyCopyClearsTheArea) {
    for (int work : {1, 2, 3}) {
        mode(1);
        p.images = {};
        p.screen.workMode = static_cast<Int>(work);
        pixel(50, 50, 3);
        restoreReferenceCopy(p);
        EXPECT_EQ(pixelAt(50, 50), 0) << "work mode " << work;
    }
}

}  // namespace
}  // namespace korv
