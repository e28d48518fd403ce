// The recorder and the player over macro files on a drive: the lines written for runs,
// answers and the closing item; the items delivered for counts, quotes, bars, control
// items, jumps, chains and the end of the file.
#include "macros/macro_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "macros/abort_check.h"
#include "program/key_reader.h"
#include "program/stages.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::ProgramOnDisk;

const std::string right{'\0', 'M'}, up{'\0', 'H'}, left{'\0', 'K'}, home{'\0', 'G'},
    down{'\0', 'P'};

struct Macros : ProgramOnDisk {
    Program& p = program;

    explicit Macros(const std::string& name) : ProgramOnDisk(name) {
        machine.setMode(1);
        p.msg.promptText[125] = "#MENU";
        p.msg.promptText[126] = "#END";
        p.msg.promptText[127] = "#WAIT";
        p.msg.promptText[54] = "Stop?";
        p.start.startDrive = "C:";
    }

    void startRecording(const std::string& name) {
        machine.files.open(2, "O", name);
        p.macro.recording = 1;
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(drive / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void play(const std::string& name, const std::string& text) {
        writeFile(name, text);
        p.start.fileName = name;
        startPlayback(p);
    }
    // The next item the player delivers ("" once the playback has ended).
    std::string next() {
        readMacroItem(p);
        return p.loop.playbackState < 1 ? "" : p.key.keyText;
    }
    std::vector<std::string> all() {
        std::vector<std::string> items;
        for (int i = 0; i < 100 && p.loop.playbackState >= 1; ++i) {
            std::string item = next();
            if (p.loop.playbackState >= 1) items.push_back(item);
        }
        return items;
    }
};

void record(Program& p, std::string item) {
    recordItem(p, item);
}

TEST(Recorder, RunsBecomeOneLineWithTheirCount) {
    Macros m("runs");
    m.startRecording("R.MAC");
    for (int i = 0; i < 5; ++i) record(m.p, right);
    record(m.p, "CAT");  // an answer is one item
    record(m.p, "");     // an empty answer too
    record(m.p, "x");
    closeMacroFiles(m.p);
    EXPECT_EQ(m.p.macro.recording, 0);
    EXPECT_EQ(m.fileText("R.MAC"), std::string("\0M|5\r\nCAT|1\r\n|1\r\nx|1\r\n\x1a", 23));
}

TEST(Recorder, NormalisesKeysInEveryContextAndPadCharactersOutsidePrompts) {
    struct Case {
        int context;
        std::string typed, becomes;
    } cases[] = {
        {0, "\x1a", "\x11"}, {1, "\x1a", "\x11"},
        {1, "\\", home},     {1, "~", up},
        {1, "|", left},      {1, "`", down},
        {0, "~", "~"},       {0, "|", "|"},
        {3, "|", left},      {0, std::string{'\0', static_cast<char>(244)}, right},
        {1, "~~", "~~"},
    };
    for (const Case& c : cases) {
        Macros m("normal");
        m.p.tools.keyContext = static_cast<Int>(c.context);
        std::string item = c.typed;
        recordItem(m.p, item);
        EXPECT_EQ(item, c.becomes) << c.context << " " << c.typed;
    }
}

TEST(Recorder, NothingIsRecordedWhilePlayingAndALiveKeyEndsTheWait) {
    Macros m("playing");
    m.startRecording("R.MAC");
    m.p.loop.playbackState = 2;
    record(m.p, "a");
    EXPECT_EQ(m.p.macro.recordStarted, 0);
    m.p.loop.playbackState = -2;
    std::string key = "b";
    recordItem(m.p, key);
    EXPECT_EQ(m.p.loop.playbackState, 2);
    EXPECT_EQ(m.p.macro.recordStarted, 0);
}

TEST(Player, DeliversCountsQuotesBarsAndEmptyAnswers) {
    Macros m("items");
    // A count of 0 or 1 delivers once; a "|" typed in an answer splits it (the rest of
    // the line is the count, here not a number: once); quotes are lost.
    m.play("P.MAC", right + "|3\r\nCAT|1\r\n|1\r\nA|B|0\r\nsay \"hi\"|2\r\n");
    EXPECT_EQ(m.all(),
              (std::vector<std::string>{right, right, right, "CAT", "", "A", "say hi", "say hi"}));
    EXPECT_EQ(m.p.loop.playbackState, 0);
    EXPECT_FALSE(m.machine.files.isOpen(3));
}

TEST(Player, LevelAndMenuItemsActAndReadOn) {
    struct Case {
        const char* count;
        int level;
    } cases[] = {{"2", 3}, {"0", 1}, {"-4", 1}};
    for (const Case& c : cases) {
        Macros m("level");
        m.p.menu.menuMode = 1;
        m.play("P.MAC", std::string("*|") + c.count + "\r\n#MENU|2\r\nk|1\r\n");
        EXPECT_EQ(m.next(), "k");
        EXPECT_EQ(m.p.loop.playbackState, c.level) << c.count;
        EXPECT_EQ(m.p.menu.menuMode, 2);
        EXPECT_EQ(m.next(), "");
        EXPECT_EQ(m.p.menu.menuMode, 1);  // the user's setting again at the end
    }
}

TEST(Player, AnEndItemEndsTheMacroThere) {
    Macros m("end");
    m.play("P.MAC", "a|1\r\n#END|1\r\nb|1\r\n");
    EXPECT_EQ(m.all(), std::vector<std::string>{"a"});
    EXPECT_FALSE(m.machine.files.isOpen(3));
}

TEST(Player, JumpsFindOnlyCapitalLabelsForward) {
    Macros m("jump");
    m.play("P.MAC", ">|NEXT\r\nskipped|1\r\n:next\r\nafter|1\r\n");
    EXPECT_EQ(m.all(), std::vector<std::string>{"after"});  // the label line is upper-cased
    Macros small("small");
    small.play("P.MAC", ">|next\r\nskipped|1\r\n:next\r\nafter|1\r\n");
    EXPECT_TRUE(small.all().empty());  // never matches: the search runs to the end
    Macros back("back");
    back.play("P.MAC", ":A\r\nx|1\r\n>|A\r\ny|1\r\n");
    EXPECT_EQ(back.all(), (std::vector<std::string>{":A\r\nx"}));  // no label behind
}

TEST(Player, AWaitItemHandsOverToTheKeyboardForOneKey) {
    Macros m("wait");
    m.play("P.MAC", "#WAIT|1\r\nz|1\r\n");
    m.p.loop.playbackState = 1;
    readMacroItem(m.p);
    EXPECT_EQ(m.p.loop.playbackState, -1);
    m.typeKeys({"q"});
    m.p.tools.keyContext = 1;
    readKey(m.p);  // the live key ends the wait
    EXPECT_EQ(m.p.key.keyText, "q");
    EXPECT_EQ(m.p.loop.playbackState, 1);
    EXPECT_EQ(m.next(), "z");
}

TEST(Player, AMacroAskedForWhilePlayingFollowsTheRunningOne) {
    Macros m("chain");
    m.writeFile("SECOND.MAC", "s|2\r\n");
    m.play("FIRST.MAC", "f|1\r\n");
    EXPECT_EQ(m.next(), "f");
    m.p.start.fileName = "SECOND.MAC";
    m.p.names.parsedPath = "C:\\";
    startPlayback(m.p);
    EXPECT_EQ(m.p.macro.chainPending, 1);
    m.p.start.fileName = "OTHER.PIC";  // used for something else meanwhile
    EXPECT_EQ(m.all(), (std::vector<std::string>{"s", "s"}));
    EXPECT_EQ(m.p.loop.playbackState, 0);
}

TEST(Player, AMissingFileLeavesTheStateAsItWas) {
    Macros m("missing");
    m.p.menu.menuMode = 3;
    m.p.start.fileName = "NONE.MAC";
    try {
        startPlayback(m.p);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::fileNotFound);
    }
    EXPECT_EQ(m.p.loop.playbackState, 0);
    EXPECT_EQ(m.p.menu.menuMode, 3);
}

TEST(Player, FaultyCountsRaiseAndTheNextReadGoesOn) {
    Macros m("faults");
    m.play("P.MAC", "a|99999\r\nb|1\r\nc|");
    try {
        m.next();
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::overflow);
    }
    EXPECT_EQ(m.next(), "b");
    try {
        m.next();
        ADD_FAILURE() << "no end";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::inputPastEnd);
    }
    EXPECT_EQ(m.next(), "");  // the end of the file ends the macro
}

TEST(Player, ALongFileAndAMissingLabelInItEnd) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "x|1\r\n";
    Macros m("long");
    m.play("P.MAC", text);
    int delivered = 0;
    while (!m.next().empty()) ++delivered;
    EXPECT_EQ(delivered, 100000);
    Macros jump("missing");
    jump.play("P.MAC", ">|NOWHERE\r\n" + text);
    EXPECT_EQ(jump.next(), "");  // the search reads to the end: the macro ends
    EXPECT_FALSE(jump.machine.files.isOpen(3));
}

TEST(AbortCheck, EscAsksAndNGoesOnWhileYStopsTheMacro) {
    Macros m("abort");
    m.play("P.MAC", "a|1\r\nb|1\r\n");
    m.host.onPoll.push_back({"\x1b"});
    m.typeKeys({"n"});
    EXPECT_EQ(m.next(), "a");
    m.host.onPoll.push_back({"\x1b"});
    m.typeKeys({"y"});
    try {
        m.next();
        ADD_FAILURE() << "not stopped";
    } catch (const ContinueAt& c) {
        EXPECT_EQ(c.stage, Stage::commandEnd);
    }
    EXPECT_EQ(m.p.loop.playbackState, 0);
    EXPECT_FALSE(m.machine.files.isOpen(3));
}

TEST(AbortCheck, F10CyclesTheDrawingColour) {
    Macros m("f10");
    m.p.pen.drawColour = 3;
    m.host.onPoll.push_back({std::string{'\0', 'D'}});
    runAbortCheck(m.p);
    EXPECT_EQ(m.p.pen.drawColour, 0);
}

TEST(Pause, ZeroRestsOnceAndEnterEndsIt) {
    Macros m("pause");
    m.play("P.MAC", "0|1\r\n5|1\r\nz|1\r\n");
    pauseCommand(m.p);  // the answer 0 from the macro: one rest
    EXPECT_EQ(m.p.macro.polledKey, "");
    m.host.onPoll.push_back({});  // the read of the answer checks for Esc first
    m.host.onPoll.push_back({"\r"});
    pauseCommand(m.p);  // 5: six rests, but Enter ends the pause at the first
    EXPECT_EQ(m.p.macro.polledKey, "\r");
    EXPECT_EQ(m.next(), "z");
}

}  // namespace
}  // namespace korv
