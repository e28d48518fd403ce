#include "core/main_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

std::string extended(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

const std::string ctrlPgDn = extended(118), ctrlPgUp = extended(132), ctrlEnd = extended(117),
                  altR = extended(19), shiftTab = extended(15), altOne = extended(120),
                  f9 = extended(67), right = extended(77), ctrlR = "\x12", esc = "\x1b", tab = "\t",
                  enter = "\r";

// A program in mode 1 with an empty picture kept as its reference copy, run through the
// real loop with keys typed one at a time; the run ends when the keys run out.
struct Loop : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    Loop() { enterMode(1); }

    // The mode values of `mode` and its screen, with the picture kept afresh.
    void enterMode(int mode) {
        p.screen.screenMode = static_cast<Int>(mode);
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
    }

    void keys(const std::vector<std::string>& typed, Stage start = Stage::lineRefresh) {
        for (const std::string& k : typed) host.onWait.push_back({k});
        EXPECT_THROW(mainLoop(p, start), HostQuit);
    }

    int px(int x, int y) { return machine.video.pixel(x, y); }
};

TEST_F(Loop, QAndIToggleBetweenTheirTwoValues) {
    struct Case {
        const char* key;
        int steady, divisor;
    } cases[] = {{"q", 1, 1}, {"Q", 0, 1}, {"q", 1, 1}, {"i", 1, 2}, {"i", 1, 1}, {"i", 1, 2}};
    for (const Case& c : cases) {
        keys({c.key});
        EXPECT_EQ(p.cursor.steadyMode, c.steady) << c.key;
        EXPECT_EQ(p.cursor.yStepDivisor, c.divisor) << c.key;
    }
}

TEST_F(Loop, WorkModeCyclesDownAndStopsAtOneGoingUp) {
    const int down[] = {2, 3, 1, 2};
    for (int want : down) {
        keys({ctrlPgDn});
        EXPECT_EQ(p.screen.workMode, want);
    }
    const int up[] = {1, 1};
    for (int want : up) {
        keys({ctrlPgUp});
        EXPECT_EQ(p.screen.workMode, want);
    }
    p.screen.workMode = 3;
    keys({ctrlPgUp});
    EXPECT_EQ(p.screen.workMode, 2);
    p.screen.workMode = 3;
    keys({ctrlEnd});
    EXPECT_EQ(p.screen.workMode, 2);
}

TEST_F(Loop, TabIsTheStepToggleOfF9) {
    const int steps[] = {8, 1, 8};
    for (int want : steps) {
        keys({tab});
        EXPECT_EQ(p.cursor.stepSize, want);
    }
    keys({f9});
    EXPECT_EQ(p.cursor.stepSize, 1);
    // Tab also counts as F9 while a group is open: F9 is not one of the group's keys.
    p.loop.commandGroup = 2;
    keys({tab});
    EXPECT_EQ(p.cursor.stepSize, 8);
}

TEST_F(Loop, PlusAndMinusChangeTheStepWithoutALowerBound) {
    p.cursor.aspect = 0.5f;
    keys({"+"});
    EXPECT_EQ(p.cursor.stepSize, 2);
    EXPECT_EQ(p.cursor.altStep, 2);
    EXPECT_FLOAT_EQ(p.cursor.stepY, 4);  // step / aspect
    keys({"-", "-", "-"});
    EXPECT_EQ(p.cursor.stepSize, -1);
    EXPECT_EQ(p.cursor.altStep, -1);
    EXPECT_FLOAT_EQ(p.cursor.stepY, -2);
    // A negative step reverses the keys: Right moves one column left.
    keys({right});
    EXPECT_EQ(p.cursor.cursorX, 149);
}

TEST_F(Loop, AltOneIsThePositionRecallBeforeAnyOtherTest) {
    // Test 28 would take the reference copy for any key after a silent keep; Alt-1 is
    // caught before it and ends at the bottom line, so no copy is taken.
    const std::filesystem::path drive =
        std::filesystem::temp_directory_path() / ("korv-loop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(drive);
    machine.dos.mapDrive('C', drive);
    p.start.startDrive = "C:";
    p.loop.keepQuestionSkip = 1;
    machine.video.setPixel(10, 10, 2);
    keys({altOne});
    EXPECT_EQ(p.loop.keepQuestionSkip, 1);
    EXPECT_EQ(px(10, 10), 2);
    p.loop.keepQuestionSkip = 0;
    keys({"r"});  // the copy is still the empty picture
    EXPECT_EQ(px(10, 10), 0);
    std::filesystem::remove_all(drive);
}

TEST_F(Loop, AnyOtherKeyAfterASilentKeepTakesTheCopyFirst) {
    p.loop.keepQuestionSkip = 1;
    machine.video.setPixel(10, 10, 2);
    keys({"r"});  // r puts the picture back: from the copy just taken
    EXPECT_EQ(p.loop.keepQuestionSkip, 0);
    EXPECT_EQ(px(10, 10), 2);
}

TEST_F(Loop, ScreenModeSwitchKeysDependOnTheMode) {
    struct Case {
        std::string key;
        int fromMode, toMode;
    } cases[] = {
        {altR, 1, 2},  {ctrlR, 1, 1}, {shiftTab, 1, 2},
        {ctrlR, 2, 1}, {altR, 2, 2},  {shiftTab, 2, 1},
    };
    for (const Case& c : cases) {
        enterMode(c.fromMode);
        keys({c.key});
        EXPECT_EQ(p.screen.screenMode, c.toMode) << "from mode " << c.fromMode;
        EXPECT_EQ(machine.video.screen(), c.toMode);
    }
}

TEST_F(Loop, ModeSwitchScalesTheCursorColumn) {
    p.cursor.cursorX = 151;
    keys({shiftTab});
    EXPECT_EQ(p.cursor.cursorX, 302);
    keys({shiftTab});
    EXPECT_EQ(p.cursor.cursorX, 151);
    enterMode(2);
    p.cursor.cursorX = 151;
    keys({ctrlR});
    EXPECT_EQ(p.cursor.cursorX, 76);  // 75.5 rounds away from zero
}

TEST_F(Loop, EscapePutsTheReferenceCopyBack) {
    for (int work : {1, 2}) {
        for (const std::string& cancel : {esc, std::string("n")}) {
            p.screen.workMode = static_cast<Int>(work);
            machine.video.setPixel(20, 30, 1);
            takeReferenceCopy(p);
            machine.video.setPixel(200, 150, 3);  // a command's result not kept
            keys({cancel, " "});                  // then any key for its message
            EXPECT_EQ(px(20, 30), 1) << work << cancel;
            EXPECT_EQ(px(200, 150), 0) << work << cancel;
        }
    }
}

TEST_F(Loop, EscapeInWorkModeThreeBringsTheObjectToTheTopLeft) {
    p.screen.workMode = 3;
    machine.video.setPixel(41, 21, 2);  // the block starts at (40, 20)
    takeReferenceCopy(p);
    keys({esc, " "});
    EXPECT_EQ(px(41, 21), 0);
    EXPECT_EQ(px(1, 1), 2);
}

TEST_F(Loop, KeepQuestionYesKeepsAndNoUndoes) {
    struct Case {
        std::string answer;
        int kept;
    } cases[] = {{"y", 3}, {"n", 0}, {enter, 3}};  // Enter takes the letter offered: y
    for (const Case& c : cases) {
        machine.video.setPixel(60, 40, 0);
        takeReferenceCopy(p);
        machine.video.setPixel(60, 40, 3);  // the command's result
        keys({c.answer}, Stage::commandEnd);
        EXPECT_EQ(px(60, 40), c.kept) << c.answer;
        keys({"r"});  // the copy now holds what was decided
        EXPECT_EQ(px(60, 40), c.kept) << c.answer;
    }
}

TEST_F(Loop, MenuSettingKeepsWithoutAsking) {
    // Bit 0 of the menu setting keeps the result without the question.  With nothing laid
    // over the picture the copy waits for the next key (which takes it first); with an
    // overlay shown it is taken at once.
    struct Case {
        Int overlayShown;
        int skip, afterUndo;
    } cases[] = {{0, 1, 0}, {1, 0, 3}};
    for (const Case& c : cases) {
        p.menu.menuMode = 1;
        p.loop.overlayShown = c.overlayShown;
        p.loop.keepQuestionSkip = 0;
        p.loop.toolMode = ToolMode::shapeLine;
        p.pen.secondColour = 2;
        p.pen.savedSecondColour = 1;
        machine.video.setPixel(60, 40, 0);
        takeReferenceCopy(p);
        machine.video.setPixel(60, 40, 3);
        keys({}, Stage::commandEnd);  // no key is read before the loop head
        EXPECT_EQ(p.loop.keepQuestionSkip, c.skip);
        EXPECT_EQ(p.loop.toolMode, ToolMode::none);
        EXPECT_EQ(p.pen.secondColour, 1);
        p.loop.keepQuestionSkip = 0;
        keys({"r"});
        EXPECT_EQ(px(60, 40), c.afterUndo) << "overlay " << c.overlayShown;
    }
}

TEST_F(Loop, SpaceWithAToolActiveIsNotTheFunctionKeyPrompt) {
    // With no tool, Space opens the number prompt, which takes the q as its text.
    keys({" ", "q"});
    EXPECT_EQ(p.cursor.steadyMode, 0);
    // With a tool waiting for points the loop gets the q.
    p.loop.toolMode = ToolMode::ellipse;
    keys({" ", "q"});
    EXPECT_EQ(p.cursor.steadyMode, 1);
    EXPECT_EQ(p.loop.toolMode, ToolMode::ellipse);
    // The brush freehand pauses on Space.
    p.loop.toolMode = ToolMode::brush;
    keys({" "});
    EXPECT_EQ(p.tools.shapeMode, -2);
    EXPECT_EQ(p.loop.toolMode, ToolMode::none);
}

TEST_F(Loop, EnterAddsAPointWhileAPointListIsRecorded) {
    // Enter with the brush tool ends the command at the keep question (which then takes
    // the q as a wrong letter and asks again); while the spline's points or a shape's
    // points are taken it adds the cursor point first and the loop goes on.
    struct Case {
        Int curveState, commandGroup, shapePoints;
        int steady;
    } cases[] = {{0, 0, 0, 0}, {7, 3, 0, 1}, {0, 6, 2, 1}, {0, 6, 0, 0}};
    for (const Case& c : cases) {
        p.loop.toolMode = ToolMode::brush;
        p.tools.curveState = c.curveState;
        p.loop.commandGroup = c.commandGroup;
        p.tools.curvePointCount = c.shapePoints;
        p.tools.shapeMode = c.shapePoints > 0 ? Int{'d'} : Int{0};
        p.cursor.steadyMode = 0;
        keys({enter, "q"});
        EXPECT_EQ(p.cursor.steadyMode, c.steady) << c.curveState << " " << c.commandGroup;
    }
}

}  // namespace
}  // namespace korv
