// The prompts during playback: each takes its whole answer from the macro as one item,
// an empty item is an empty answer (the default), Esc ends the command, and a wait item
// hands the answer over to the keyboard.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "macros/macro_files.h"
#include "program/stages.h"
#include "support/program_on_disk.h"
#include "ui/prompt.h"

namespace korv {
namespace {

struct Played : testing::ProgramOnDisk {
    Program& p = program;

    Played(const std::string& name, const std::string& macro) : ProgramOnDisk(name) {
        machine.setMode(1);
        p.msg.promptText[125] = "#MENU";
        p.msg.promptText[126] = "#END";
        p.msg.promptText[127] = "#WAIT";
        p.msg.promptText[7] = "width";
        p.msg.fileExt[1] = "MAC";
        p.start.startDrive = "C:";
        writeFile("P.MAC", macro);
        p.start.fileName = "P.MAC";
        startPlayback(p);
    }
};

TEST(PromptPlayback, ANumberAnswerIsOneItemAndAnEmptyOneTakesTheDefault) {
    Played m("number", "125|1\r\n|1\r\n");
    EXPECT_EQ(askNumber(m.p, 7, 4), 125);
    EXPECT_EQ(askNumber(m.p, 7, 4), 4);
    EXPECT_EQ(m.p.loop.playbackState, 1);
}

TEST(PromptPlayback, AFileNameComesWholeFromTheMacro) {
    Played m("name", "CAT|1\r\n");
    m.p.prompt.promptMsg = 1;
    m.p.start.currentPath = "C:";
    fileNamePrompt(m.p);
    EXPECT_EQ(m.p.start.fileName, "CAT.MAC");  // resolved: the bare name
    EXPECT_EQ(m.p.names.parsedPath, "C:");
    EXPECT_EQ(m.p.msg.lastFileName[1], "C:CAT");
}

TEST(PromptPlayback, ACancelPlaysAsACancel) {
    Played m("cancel", "/|1\r\n9|1\r\n");
    m.p.prompt.inputMin = 10;
    m.p.prompt.inputMax = 20;  // "/" would be out of range as a number
    m.p.prompt.promptMsg = 7;
    numberPrompt(m.p);
    EXPECT_EQ(m.p.msg.inputText, "/");
    EXPECT_EQ(askNumber(m.p, 7, 4), 9);  // the next answer is still the next item
}

TEST(PromptRecording, TheNextNameOfASeriesIsRecordedAsTheName) {
    // "+" on an empty name counts the default's last letter up; the name it gives is the
    // item, so that playing the recording opens the same file.
    Played m("series", "");
    m.machine.files.open(2, "O", "R.MAC");
    m.p.macro.recording = 1;
    m.p.msg.lastFileName[2] = "C:PICA";
    m.p.msg.fileExt[2] = "PIC";
    m.p.prompt.promptMsg = 2;
    m.typeKeys({"+"});
    fileNamePrompt(m.p);
    EXPECT_EQ(m.p.start.fileName, "PICB.PIC");
    std::string next = "x";
    recordItem(m.p, next);  // writes the pending name
    m.machine.files.close(2);
    std::ifstream in(m.drive / "R.MAC", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text.substr(0, 9), "C:PICB|1\r");
}

TEST(PromptPlayback, EscEndsTheCommand) {
    Played m("esc", "\x1b|1\r\n");
    try {
        askNumber(m.p, 7, 4);
        ADD_FAILURE() << "not ended";
    } catch (const ContinueAt& c) {
        EXPECT_EQ(c.stage, Stage::undo);
    }
}

TEST(PromptPlayback, AWaitItemLetsTheUserTypeTheAnswer) {
    Played m("wait", "#WAIT|1\r\n7|1\r\n");
    m.typeKeys({"3", "\r"});
    EXPECT_EQ(askNumber(m.p, 7, 4), 3);
    EXPECT_EQ(m.p.loop.playbackState, 1);  // the answer ended the wait
    EXPECT_EQ(askNumber(m.p, 7, 4), 7);
}

}  // namespace
}  // namespace korv
