// Start-up from a fresh machine: the command tail, the text screen before the opening
// question, the answers to it, the missing help and message files, and the way out.
// Expected screens follow the start-up order by hand: banner on row 1, an empty row, five
// summary rows; numbers print with a leading and a trailing blank.
#include "core/startup.h"

#include <gtest/gtest.h>

#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::MessageLines;
using testing::ProgramOnDisk;
using testing::textRow;

const std::string enter = "\r", esc = "\x1b";

// A C: drive with the fixture message file, and the help file when `withHelp`.
struct Start : ProgramOnDisk {
    explicit Start(const std::string& name, bool withHelp = true) : ProgramOnDisk(name) {
        writeFile("VANTORL.TXT", MessageLines().text());
        if (withHelp) writeFile("VANTORL.HLP", "");
    }
    void keys(const std::vector<std::string>& list) {
        for (const std::string& k : list) typeKeys({k});
    }
    // The text screen as it stood while the first key was awaited.
    const std::vector<uint8_t>& firstWait() const { return host.frames.at(0); }
};

TEST(CommandTail, TakenFromTheDosArea) {
    EXPECT_EQ(commandTailText(""), "");
    EXPECT_EQ(commandTailText("PLAY"), "PLAY\r");
    EXPECT_EQ(commandTailText("/W"), "/W\r");
    // The 110-character copy of the area holds 108 characters of text after the length
    // byte and the separating blank.
    EXPECT_EQ(commandTailText(std::string(200, 'A')), std::string(108, 'A'));
}

TEST(StartUp, CommandTailChoosesHowTheProgramStarts) {
    struct Case {
        const char* tail;
        Stage stage;
        int playback;
        const char* fileName;
    } cases[] = {
        // The switch looks for the backup picture of work mode 1 (extraText3 "w3", the
        // picture extension "E2" of the test's message file).
        {"/W", Stage::screenRefresh, 0, "W31.E2"},
        {"/WIDE", Stage::screenRefresh, 0, "W31.E2"},
        // A command file: completed with the macro extension and resolved for playing.
        {"DEMO", Stage::statusRefresh, 3, "DEMO.E1"},
        {"demo", Stage::statusRefresh, 3, "DEMO.E1"},
    };
    for (const Case& c : cases) {
        Start s("tail", false);  // a tail starts the program even with no help file
        s.writeFile("DEMO.E1", "");
        s.machine.commandTail = c.tail;
        EXPECT_EQ(startUp(s.program), c.stage) << c.tail;
        const Program& p = s.program;
        EXPECT_EQ(p.loop.playbackState, c.playback) << c.tail;
        EXPECT_EQ(p.start.fileName, c.fileName) << c.tail;
        if (c.playback) {
            EXPECT_EQ(p.msg.lastFileName[1], c.tail) << c.tail;
            EXPECT_TRUE(s.machine.files.isOpen(3)) << c.tail;
        }
        EXPECT_EQ(s.machine.video.screen(), 1) << c.tail;
        EXPECT_TRUE(s.host.frames.empty()) << c.tail << ": no key is awaited";
    }
    // Only "/W" in capitals as the first two characters is the switch: "/w" names a
    // command file, which is not there; the error screen waits for a key, and the
    // program goes on without playing.
    for (const char* tail : {"/w", " /W"}) {
        Start s("small", true);
        s.machine.commandTail = tail;
        s.keys({"x"});
        EXPECT_EQ(startUp(s.program), Stage::undo) << tail;
        EXPECT_EQ(s.program.loop.playbackState, 0) << tail;
        EXPECT_EQ(s.program.msg.lastFileName[1], tail) << tail;
        EXPECT_EQ(s.machine.video.screen(), 1) << tail;
    }
}

TEST(StartUp, OneCharacterTailIsNoArgument) {
    // Only the carriage return: the help file decides, as with no tail at all.
    Start s("one");
    s.program.msg.inputText = "no help";
    s.program.start.commandTail = "\r";
    s.keys({"n"});
    EXPECT_EQ(actOnCommandTail(s.program), Stage::undo);
    EXPECT_EQ(s.program.loop.playbackState, 0);

    Start missing("one-missing");
    missing.program.msg.inputText = "no help";
    missing.program.start.commandTail = "\r";
    missing.program.start.helpMissing = 2;
    missing.keys({"x"});
    EXPECT_THROW(actOnCommandTail(missing.program), ProgramExit);
    EXPECT_EQ(missing.program.loop.playbackState, 0);
}

TEST(StartUp, FreshStartShowsTheSettingsAndAsksTheOpeningQuestion) {
    Start s("fresh");
    s.keys({"n"});
    EXPECT_EQ(startUp(s.program), Stage::undo);
    const std::vector<uint8_t>& screen = s.firstWait();
    EXPECT_EQ(textRow(screen, 1), "KORVANTELIX   Version 3.75");
    EXPECT_EQ(textRow(screen, 2), "");
    EXPECT_EQ(textRow(screen, 3), "p108 C:");
    EXPECT_EQ(textRow(screen, 4), "p109 B:");
    EXPECT_EQ(textRow(screen, 5), "p88  10");
    EXPECT_EQ(textRow(screen, 6), "p111 B:");
    EXPECT_EQ(textRow(screen, 7), "p112  1");
    EXPECT_EQ(textRow(screen, 8), "");
    EXPECT_EQ(textRow(screen, 25), "p24 <syn> [s]");
    // After the answer the picture's graphics mode is set and cleared.
    EXPECT_EQ(s.machine.video.screen(), 1);
    for (uint8_t b : s.machine.video.bytes) ASSERT_EQ(b, 0);

    const Program& p = s.program;
    EXPECT_EQ(p.start.helpMissing, 0);
    EXPECT_EQ(p.start.currentPath, "B:");
    EXPECT_EQ(p.msg.extraText[4], "w4.E9");
    EXPECT_EQ(p.msg.lastFileName[8], "VANTORL.E8");
    EXPECT_EQ(p.cursor.cursorX, 150);
    EXPECT_EQ(p.cursor.markX, 150);
    EXPECT_EQ(p.images.quarterBuffer[3][0], 320);
    EXPECT_EQ(p.images.quarterBuffer[3][1], 96);
    EXPECT_EQ(p.images.screenBuffer[0], 640);
    EXPECT_EQ(p.images.screenBuffer[1], 192);
    EXPECT_EQ(p.imageWords(), 8);
}

TEST(StartUp, OpeningAnswersSetTheUnits) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        float unitScale;
        const char* unitLabel;
        Stage stage;
    } cases[] = {
        {"no", {"n"}, 1, "  ", Stage::undo},
        {"saved", {"s"}, 1, "  ", Stage::undo},
        {"Enter takes the letter shown", {enter}, 1, "  ", Stage::undo},
        {"capital", {"N"}, 1, "  ", Stage::undo},
        // 320 pixels across the screen, 64 units: 5 pixels a unit.
        {"64 across", {"y", "6", "4", enter, "m", "m", enter}, 5, "mm", Stage::undo},
        {"640 across", {"y", "6", "4", "0", enter, enter}, 0.5f, "  ", Stage::undo},
        {"default width", {"y", enter, enter}, 1, "  ", Stage::undo},
        {"zero is the width", {"y", "0", enter, enter}, 1, "  ", Stage::undo},
        {"Esc ends the question", {"y", esc}, 1, "  ", Stage::undo},
        // Space or / cancels the width: the scale stays, the label is still asked.
        {"space keeps the scale", {"y", "6", "4", " ", "m", enter}, 1, "m", Stage::undo},
        {"slash keeps the scale", {"y", "3", "0", "0", "/", "/"}, 1, "  ", Stage::undo},
    };
    for (const Case& c : cases) {
        Start s("answers");
        s.keys(c.keys);
        EXPECT_EQ(startUp(s.program), c.stage) << c.name;
        EXPECT_FLOAT_EQ(s.program.units.unitScale, c.unitScale) << c.name;
        EXPECT_EQ(s.program.units.unitLabel, c.unitLabel) << c.name;
        EXPECT_EQ(s.machine.video.screen(), 1) << c.name;
        EXPECT_EQ(s.host.onWait.size(), 0u) << c.name << ": every key was read";
    }
}

TEST(StartUp, MissingHelpFileWithoutTailShowsTheLastTextAndEnds) {
    Start s("nohelp", false);
    s.keys({"x"});
    EXPECT_THROW(startUp(s.program), ProgramExit);
    EXPECT_NE(s.program.start.helpMissing, 0);
    ASSERT_EQ(s.host.frames.size(), 1u);
    EXPECT_EQ(textRow(s.firstWait(), 1), "KORVANTELIX   Version 3.75");
    EXPECT_EQ(textRow(s.firstWait(), 2), "w9");
    EXPECT_EQ(s.machine.video.screen(), 0);
}

TEST(StartUp, MissingMessageFileShowsTheErrorNumberAndEnds) {
    ProgramOnDisk d("nomessages");
    d.writeFile("VANTORL.HLP", "");
    d.typeKeys({"x"});
    EXPECT_THROW(startUp(d.program), ProgramExit);
    // One key awaited: the error screen's (its texts are checked with the error handler).
    ASSERT_EQ(d.host.frames.size(), 1u);
}

// A message file the program cannot start with: after the error screen, the reason for
// standard error names the host path and what is wrong.
TEST(StartUp, UnusableMessageFileEndsWithItsPathAndFault) {
    const std::string whole = MessageLines().text();
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"empty", "", "is empty"},
        {"cut short", whole.substr(0, whole.size() / 2), "is cut short"},
        {"long menu line", std::string(300, 'm') + "\r\n" + whole, "255 characters"},
    };
    for (const Case& c : cases) {
        ProgramOnDisk d("unusable");
        d.writeFile("VANTORL.HLP", "");
        d.writeFile("VANTORL.TXT", c.bytes);
        d.typeKeys({"x"});
        try {
            startUp(d.program);
            ADD_FAILURE() << c.name << ": started";
        } catch (const StartFailure& f) {
            EXPECT_NE(f.message.find((d.drive / "VANTORL.TXT").string()), std::string::npos)
                << f.message;
            EXPECT_NE(f.message.find(c.fault), std::string::npos) << f.message;
        }
    }
    ProgramOnDisk none("nomessagefile");
    try {
        startUp(none.program);  // no key to wait with: the error screen ends the run
        ADD_FAILURE() << "started";
    } catch (const StartFailure& f) {
        EXPECT_NE(f.message.find("is missing"), std::string::npos) << f.message;
    }
}

TEST(StartUp, MonochromeFromTheCrtPortByte) {
    for (int port : {0xB4, 0xD4}) {
        Start s("mono");
        s.machine.video.bios.bytes[BiosData::crtPort] = static_cast<uint8_t>(port);
        s.keys({"n"});
        startUp(s.program);
        EXPECT_EQ(s.program.screen.monochrome, port == 0xB4 ? -1 : 0) << port;
    }
}

TEST(ExitPath, ReturnsToTheStartDirectory) {
    // Both files are looked for in the directory the program starts in.
    Start s("dirs");
    std::filesystem::create_directories(s.drive / "WORK" / "SUB");
    s.writeFile("WORK/SUB/VANTORL.TXT", MessageLines().text());
    s.writeFile("WORK/SUB/VANTORL.HLP", "");
    std::filesystem::copy_file(s.drive / "VANTORL.E11", s.drive / "WORK" / "SUB" / "VANTORL.E11");
    s.machine.dos.changeDirectory("\\WORK\\SUB");
    s.keys({"n"});
    startUp(s.program);
    EXPECT_EQ(s.program.start.startDrive, "C:");
    EXPECT_EQ(s.program.start.startDir, "\\WORK\\SUB");

    s.machine.dos.changeDirectory("\\");
    EXPECT_THROW(exitPath(s.program, false), ProgramExit);
    EXPECT_EQ(s.machine.dos.currentDirectory(2), "WORK\\SUB");
}

TEST(ExitPath, QuitQuestion) {
    Start s("quit");
    s.keys({"n"});
    startUp(s.program);
    // The second letter cancels.
    s.keys({"n"});
    EXPECT_NO_THROW(exitPath(s.program, true));
    EXPECT_EQ(s.machine.video.screen(), 1);
    // Yes: the closing screen with the banner, one key, and the end.  The help file here
    // is empty, so its closing page is all zero bytes after the banner.
    s.keys({"y", "x"});
    EXPECT_THROW(exitPath(s.program, true), ProgramExit);
    EXPECT_EQ(s.machine.video.screen(), 0);
    EXPECT_EQ(textRow(s.host.frames.back(), 1).substr(0, 27),
              std::string("KORVANTELIX   Version 3.75") + '\0');
    EXPECT_EQ(s.host.onWait.size(), 0u);
}

}  // namespace
}  // namespace korv
