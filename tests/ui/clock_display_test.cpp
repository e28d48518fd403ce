#include "ui/clock_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/clock_text.h"
#include "cursor_fixture.h"
#include "ui/pointing_devices.h"
#include "ui/status_line.h"

namespace korv {
namespace {

using testing::CursorBench;

constexpr int scanAltT = 20, scanAltD = 32;

// The host's clock at 03-04-1991 13:14:15.
struct Clock : ::testing::Test {
    CursorBench b;
    Program& p = b.p;

    Clock() { b.host.clock = *parseClock("03-04-1991 13:14:15"); }

    // Asks for the position of the time (or date) with the answers typed key by key.
    void ask(int scan, const std::vector<std::string>& typed) {
        for (const std::string& t : typed)
            for (char c : t) b.host.onWait.push_back({std::string(1, c)});
        p.key.scanCode = static_cast<Int>(scan);
        askClockPosition(p);
    }
    std::string cells(int row, int col, int count) {
        std::string s;
        for (int c = col; c < col + count; ++c)
            s += static_cast<char>(b.machine.console.screenChar(row, c));
        return s;
    }
};

TEST_F(Clock, ARowAndColumnAreStoredInFortyColumnUnits) {
    struct Case {
        int mode;
        const char* answer;
        int pos;
    } cases[] = {
        {1, "3,5\r", 128 * 5 + 3},
        {2, "3,7\r", 128 * 3 + 3},   // a mode-2 column is halved
        {1, "27,2\r", 128 * 2 + 1},  // the row is taken MOD 26
        {1, "OFF\r", 0},
        {1, "\r", 0},                   // the default is OFF
        {1, "12\r4,4\r", 128 * 4 + 4},  // without a comma it asks again
    };
    for (const Case& c : cases) {
        b.enterMode(c.mode);
        p.screen.textColumns = static_cast<Int>(40 * c.mode);
        p.interact.timePos = 99;
        ask(scanAltT, {c.answer});
        EXPECT_EQ(p.interact.timePos, c.pos) << c.answer;
    }
    ask(scanAltD, {"2,9\r"});
    EXPECT_EQ(p.interact.datePos, 128 * 9 + 2);
}

TEST_F(Clock, TheTimeRunsAtEveryPollOfTheMainLoop) {
    p.interact.timePos = 128 * 5 + 3;
    p.tools.keyContext = 1;
    pollPointer(p);
    EXPECT_EQ(cells(3, 5, 8), "13:14:15");
    EXPECT_EQ(p.loop.overlayShown, 1);
    b.host.clock += 2000;
    pollPointer(p);
    EXPECT_EQ(cells(3, 5, 8), "13:14:17");
    // A prompt's poll leaves it alone.
    b.host.clock += 2000;
    p.tools.keyContext = 0;
    pollPointer(p);
    EXPECT_EQ(cells(3, 5, 8), "13:14:17");
}

TEST_F(Clock, ColumnsArePulledInAndModeTwoShowsAnOddColumnOneToTheLeft) {
    struct Case {
        int mode, pos, row, column;
    } cases[] = {
        {1, 128 * 38 + 3, 3, 32},  // 40 - 8
        {2, 128 * 3 + 3, 3, 6},    // typed as column 7
        {2, 128 * 39 + 1, 1, 72},  // 80 - 8
        {1, 128 * 2 + 0, 1, 2},    // row 0 (a picture's stored value) is held to row 1
    };
    for (const Case& c : cases) {
        b.enterMode(c.mode);
        p.screen.textColumns = static_cast<Int>(40 * c.mode);
        p.interact.timePos = static_cast<Int>(c.pos);
        showTime(p);
        EXPECT_EQ(cells(c.row, c.column, 8), "13:14:15") << c.mode << " " << c.pos;
    }
}

TEST_F(Clock, TheDateIsPrintedAtEveryRefreshOfTheBottomLine) {
    p.interact.datePos = 128 * 35 + 2;  // pulled in to column 30
    showBottomLine(p);
    EXPECT_EQ(cells(2, 30, 10), "03-04-1991");
}

}  // namespace
}  // namespace korv
