#include "tools/groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/group_dispatch.h"
#include "core/main_loop.h"
#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

std::string extended(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

const std::string f2 = extended(60), right = extended(77), down = extended(80), esc = "\x1b",
                  enter = "\r";

// A program in mode 1 whose picture is kept as its reference copy; keys are typed one at
// a time, and results are kept without the question (menuMode bit 0).
struct Groups : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    Groups() {
        p.screen.screenMode = 1;
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
        p.menu.menuMode = 1;
        for (int g = 0; g < 13; ++g)
            p.msg.menuText[static_cast<size_t>(g)][0] = "Group " + std::to_string(g + 1);
    }

    void type(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) host.onWait.push_back({k});
    }
    // The main loop from `start` until the keys run out.
    void loop(const std::vector<std::string>& keys, Stage start = Stage::lineRefresh) {
        type(keys);
        EXPECT_THROW(mainLoop(p, start), HostQuit);
    }
    int waits() const {
        int n = 0;
        for (const std::string& c : host.calls) n += c == "wait";
        return n;
    }
    std::string row25(int from, int count) {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(machine.console.screenChar(25, col));
        return s;
    }
    int px(int x, int y) { return machine.video.pixel(x, y); }
};

// ---- The protocol with a group of the test's own ----

Int pending = 0;
std::vector<std::string> keysSeen;
int handlerRuns = 0;

Stage testHandler(Program&) {
    ++handlerRuns;
    pending = 0;
    return Stage::commandEnd;
}

// q arms the pending state (a two-point key), w ends at once; the rest are not the group's.
std::optional<Stage> testKey(Program& p) {
    keysSeen.push_back(p.key.rawKey);
    if (p.key.rawKey == "q") {
        pending = 1;
        return Stage::screenRefresh;
    }
    if (p.key.rawKey == "w") return Stage::keep;
    return std::nullopt;
}

struct Protocol : Groups {
    GroupCommands commands{4, &pending, testHandler, testKey};
    Protocol() {
        pending = 0;
        handlerRuns = 0;
        keysSeen.clear();
    }
};

TEST_F(Protocol, APendingStateRunsItsHandlerWithoutTheMenu) {
    pending = 3;
    p.loop.commandGroup = 4;
    EXPECT_EQ(groupProtocol(p, commands), Stage::commandEnd);
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_TRUE(keysSeen.empty());
    EXPECT_EQ(waits(), 0);
}

TEST_F(Protocol, AKeyNotInTheTableBringsTheMenuBackWithNothingPending) {
    type({"z", "Z", "q"});
    EXPECT_EQ(groupProtocol(p, commands), Stage::screenRefresh);
    EXPECT_EQ(keysSeen, (std::vector<std::string>{"z", "Z", "q"}));
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(p.tools.groupKey, "q");
    EXPECT_EQ(p.loop.commandGroup, 4);
    EXPECT_EQ(handlerRuns, 0);
}

TEST_F(Protocol, EscInTheMenuLeavesWithoutReachingTheGroup) {
    type({"z", esc});
    EXPECT_THROW(groupProtocol(p, commands), ContinueAt);
    EXPECT_EQ(keysSeen, (std::vector<std::string>{"z"}));
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(p.loop.commandGroup, 0);
}

TEST_F(Protocol, AnImmediateKeyEndsAtItsOwnStage) {
    type({"w"});
    EXPECT_EQ(groupProtocol(p, commands), Stage::keep);
    EXPECT_EQ(pending, 0);
}

// ---- The groups through the main loop ----

TEST_F(Groups, GroupsWithoutCommandsShowTheirMenuAgainUntilEsc) {
    for (int g : {1, 6, 7}) {
        host.calls.clear();
        type({g == 6 ? "q" : "d", "k", esc});  // d starts a shape in F6
        EXPECT_THROW(runGroup(p, g), ContinueAt) << g;
        EXPECT_EQ(waits(), 3) << g;
        EXPECT_EQ(row25(1, 7), "Group " + std::to_string(g)) << g;
        EXPECT_EQ(p.loop.commandGroup, 0) << g;
    }
}

TEST_F(Groups, TheMainLoopKeyGroupsHandTheKeyBackToTheLoop) {
    for (int g : {11, 12, 13}) {
        type({"m"});
        EXPECT_EQ(runGroup(p, g), Stage::loopHead) << g;
        EXPECT_EQ(p.loop.redispatch, 1) << g;
        EXPECT_EQ(p.loop.commandGroup, 0) << g;
        EXPECT_EQ(p.key.keyCode, 'm') << g;
        p.loop.redispatch = 0;
    }
}

// F2 r arms the rectangle at the cursor; the pending state and the rectangle preview
// survive the cursor moves; then `finish` (F2 again or Enter) draws the box.
std::vector<uint8_t> boxFinishedWith(const std::string& finish) {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    p.screen.screenMode = 1;
    modeValues(p);
    setGraphicsMode(p);
    takeReferenceCopy(p);
    p.menu.menuMode = 1;
    p.cursor.cursorX = p.cursor.targetX = 100;
    p.cursor.cursorY = p.cursor.targetY = 50;
    std::vector<std::string> keys = {f2, "r"};
    for (int i = 0; i < 10; ++i) keys.push_back(right);
    for (int i = 0; i < 5; ++i) keys.push_back(down);
    for (const std::string& k : keys) host.onWait.push_back({k});
    EXPECT_THROW(mainLoop(p, Stage::statusRefresh), HostQuit);
    EXPECT_EQ(p.tools.boxState, 1);
    EXPECT_EQ(p.loop.toolMode, ToolMode::rectangle);
    EXPECT_EQ(p.loop.commandGroup, 2);
    EXPECT_EQ(p.cursor.anchorX, 100);
    EXPECT_EQ(p.cursor.cursorX, 110);
    EXPECT_EQ(p.cursor.cursorY, 55);
    host.onWait.push_back({finish});
    EXPECT_THROW(mainLoop(p, Stage::loopHead), HostQuit);
    EXPECT_EQ(p.tools.boxState, 0);
    EXPECT_EQ(p.loop.toolMode, ToolMode::none);
    EXPECT_EQ(p.loop.commandGroup, 0);
    EXPECT_EQ(p.loop.lastGroup, 2);
    // The box from the anchor to the cursor in drawColour; the cursor (a dot, XOR) was
    // drawn again at (110, 55) after the command.
    for (int x = 100; x <= 110; ++x) {
        EXPECT_EQ(machine.video.pixel(x, 50), 1) << x;
        if (x < 110) {
            EXPECT_EQ(machine.video.pixel(x, 55), 1) << x;
        }
    }
    for (int y = 50; y <= 55; ++y) EXPECT_EQ(machine.video.pixel(100, y), 1) << y;
    EXPECT_EQ(machine.video.pixel(105, 52), 0);
    // The drawing area: the first 96 rows of each bank.
    const auto& v = machine.video.bytes;
    std::vector<uint8_t> area(2 * 96 * 80);
    std::copy(v.begin(), v.begin() + 96 * 80, area.begin());
    std::copy(v.begin() + 0x2000, v.begin() + 0x2000 + 96 * 80, area.begin() + 96 * 80);
    return area;
}

TEST(GroupKeyAgain, RunsThePendingHandlerExactlyAsEnter) {
    EXPECT_EQ(boxFinishedWith(f2), boxFinishedWith(enter));
}

// Two closed boxes; a flood fill in the first, then Enter in the second repeats it.
TEST_F(Groups, EnterRepeatsTheFloodFillAtEachNewCursorPosition) {
    Graphics& g = machine.graphics;
    g.line({10, 10}, {40, 30}, 3, LineKind::box);
    g.line({60, 10}, {90, 30}, 3, LineKind::box);
    takeReferenceCopy(p);
    p.fill.fillColour = 2;
    p.fill.borderColour = 3;
    p.loop.enterAction = 1;
    p.cursor.cursorX = p.cursor.targetX = 20;
    p.cursor.cursorY = p.cursor.targetY = 20;
    loop({enter}, Stage::statusRefresh);
    for (auto [x, y] : {std::pair{11, 11}, {25, 15}, {39, 29}}) EXPECT_EQ(px(x, y), 2) << x;
    EXPECT_EQ(px(75, 15), 0);
    p.cursor.stepSize = 50;
    loop({right, enter}, Stage::loopHead);
    EXPECT_EQ(p.loop.enterAction, 1);
    EXPECT_EQ(p.cursor.cursorX, 70);
    for (auto [x, y] : {std::pair{61, 11}, {75, 15}, {89, 29}, {25, 15}})
        EXPECT_EQ(px(x, y), 2) << x;
    EXPECT_EQ(px(50, 15), 0);
    EXPECT_EQ(px(10, 15), 3);
}

}  // namespace
}  // namespace korv
