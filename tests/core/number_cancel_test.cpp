// Every number question of the program answered out of range (where it has a range) or
// half typed, then cancelled with Space or /: the setting it asks for stays as it was,
// and nothing of the rejected answer is left for a later question.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"
#include "tools/curves.h"
#include "tools/fills.h"
#include "ui/mode_switch.h"
#include "ui/prompt.h"

namespace korv {
namespace {

std::string extended(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

const std::string enter = "\r", altM = extended(50), altV = extended(47), ctrlP = "\x10";

struct Bench {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    Bench() {
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
    }
    void type(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) host.onWait.push_back({k});
    }
};

// The keys of an answer typed digit by digit.
std::vector<std::string> typed(const std::string& digits) {
    std::vector<std::string> keys;
    for (char c : digits) keys.emplace_back(1, c);
    return keys;
}

struct Case {
    const char* name;
    std::function<void(Program&)> setUp;  // the state that makes the question reachable
    std::vector<std::string> before;      // keys up to the question
    std::string answer;                   // typed; rejected with Enter when `bounded`
    bool bounded;
    std::function<void(Program&)> ask;  // a direct call, or null for the main loop
    std::function<float(const Program&)> setting;
    int questions = 1;  // questions asked one after the other
};

const Case cases[] = {
    {"b: the second colour",
     nullptr,
     {"b"},
     "884",
     true,
     nullptr,
     [](const Program& p) { return p.pen.secondColour * 10 + p.pen.savedSecondColour; }},
    {"w: the line width",
     nullptr,
     {"w"},
     "7",
     false,
     nullptr,
     [](const Program& p) { return p.pen.lineWidth * 10 + p.pen.penWidth; }},
    {"$: the aspect",
     nullptr,
     {"$"},
     "0",
     false,
     nullptr,
     [](const Program& p) { return p.cursor.aspect; }},
    {"j: the pointer speed",
     nullptr,
     {"j"},
     "9999",
     true,
     nullptr,
     [](const Program& p) { return p.interact.pointerSpeed; }},
    {"Alt-M: the unit scale",
     [](Program& p) { p.cursor.polarRadius = 10; },
     {altM},
     "9999",
     true,
     nullptr,
     [](const Program& p) { return p.units.unitScale; }},
    {"Alt-V: the drawing-area height",
     nullptr,
     {altV},
     "5",
     false,
     nullptr,
     [](const Program& p) { return p.screen.maxY; }},
    {"Ctrl-P: the music string",
     [](Program& p) { p.loop.lastMusic = "CDE"; },
     {ctrlP},
     "7",
     false,
     nullptr,
     [](const Program& p) { return p.loop.lastMusic == "CDE" ? 1.0f : 0.0f; }},
    {"Space: the function-key question",
     nullptr,
     {" "},
     "",
     false,
     nullptr,
     [](const Program& p) {
         return p.loop.commandGroup * 100 + static_cast<int>(p.loop.toolMode);
     }},
    {"paint and border colours",
     [](Program& p) { p.fill.fillColour = p.fill.borderColour = 2; },
     {},
     "7",
     true,
     askFillColours,
     [](const Program& p) { return p.fill.fillColour * 10 + p.fill.borderColour; },
     2},
    {"rose factor",
     [](Program& p) { p.figure.roseFactor = 5; },
     {},
     "4",
     false,
     [](Program& p) { rose(p); },
     [](const Program& p) { return p.figure.roseFactor; }},
    {"spiral turns",
     [](Program& p) { p.figure.spiralTurns = 2.5f; },
     {},
     "9",
     false,
     [](Program& p) { spiral(p); },
     [](const Program& p) { return p.figure.spiralTurns; }},
};

TEST(NumberCancel, EveryQuestionKeepsItsSettingAfterARejectedAnswer) {
    for (const Case& c : cases) {
        for (const char* cancel : {" ", "/"}) {
            SCOPED_TRACE(std::string(c.name) + ", cancelled with '" + cancel + "'");
            Bench b;
            Program& p = b.p;
            if (c.setUp) c.setUp(p);
            const float was = c.setting(p);
            b.type(c.before);
            for (int q = 0; q < c.questions; ++q) {
                b.type(typed(c.answer));
                if (c.bounded) b.type({enter});  // beeps: out of range, asked again
                b.type({cancel});
            }
            if (c.ask) {
                try {
                    c.ask(p);
                } catch (const HostQuit&) {
                }
                EXPECT_TRUE(b.host.onWait.empty());
            } else {
                EXPECT_THROW(mainLoop(p, Stage::lineRefresh), HostQuit);
            }
            EXPECT_EQ(c.setting(p), was);
            EXPECT_TRUE(numberCancelled(p));
            // Nothing of the rejected answer is left for a later question.
            EXPECT_NE(p.prompt.inputValue, 884);
            EXPECT_NE(p.prompt.inputValue, 9999);
            EXPECT_EQ(p.prompt.inputMin, 0);
            EXPECT_EQ(p.prompt.inputMax, 0);
        }
    }
}

// A rejected answer followed by an accepted one gives the accepted one; the rejected
// value is never seen by the caller, and Esc after it leaves the default behind.
TEST(NumberCancel, RejectedAnswerNeverReachesTheCaller) {
    Bench b;
    Program& p = b.p;
    p.prompt.inputMin = 0;
    p.prompt.inputMax = 3;
    b.type(typed("884"));
    b.type({enter, "\b", "\b", "\b", "2", enter});
    EXPECT_EQ(askNumber(p, 71, 1), 2);
    EXPECT_FALSE(numberCancelled(p));

    p.prompt.inputMin = 0;
    p.prompt.inputMax = 3;
    b.type(typed("300"));
    b.type({enter, "\x1b"});
    EXPECT_THROW(askNumber(p, 71, 1), ContinueAt);
    EXPECT_EQ(p.prompt.inputValue, 1);
}

// The keys of the soak that hung: after them the loop reads keys again and the second
// colour is still in range.
TEST(NumberCancel, SecondColourQuestionCancelledAfterARejectStaysInRange) {
    for (const std::vector<std::string>& keys :
         {std::vector<std::string>{"b", "8", "8", "4", enter, "/"},
          std::vector<std::string>{"b", "3", "0", "0", enter, " ", "b", "2", "5", "6", enter,
                                   " "}}) {
        Bench b;
        b.type(keys);
        b.type({"q"});  // read and acted on: the loop did not hang
        EXPECT_THROW(mainLoop(b.p, Stage::lineRefresh), HostQuit);
        EXPECT_EQ(b.p.cursor.steadyMode, 1);
        EXPECT_EQ(b.p.pen.secondColour, 0);
    }
}

}  // namespace
}  // namespace korv
