/*
 * Drives the row 25 prompts and the other key-reading routines through a fake host, then checks
 * the answer, the program state and the characters on the screen. A test builds a Bench, sets the
 * Program fields that the routine reads, queues its keys and makes the call; the keys have to be
 * queued first, because the call returns only once it has its answer. Results come back mainly
 * through shared Program state, and Esc leaves a number or file-name prompt as a thrown ContinueAt
 * whose stage is checked. FileBench adds a temporary directory mapped as drive C, so that listings
 * read real files.
 */
#include "ui/prompt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/program.h"
#include "program/stages.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

const std::string enter = "\r", esc = "\x1b", backspace = "\b";
// Extended keys are two characters, a NUL and a scan code. The brace form keeps both; a plain
// string literal would end at the NUL and give an empty string.
const std::string up{'\0', 'H'}, down{'\0', 'P'}, left{'\0', 'K'}, right{'\0', 'M'}, ins{'\0', 'R'},
    altP{'\0', 25};

// A program in mode 1 over a fake host; the keys of a test arrive at the first wait.
struct Bench {
    // The declaration order matters: machine takes host, and makeProgram takes machine, so each
    // must be built before the next.
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    Bench() {
        p.screen.screenMode = 1;
        p.screen.screenWidth = 320;
        p.screen.textColumns = 40;
        p.screen.promptColumn = 1;
        // The mode is held both in the program's fields and in the machine, so both are set.
        machine.setMode(1);
        // This is question 7, the number that the tests hand to askNumber.
        p.msg.promptText[7] = "width";
    }

    // Each call adds a separate entry to onWait. A test that needs a second round, after a refusal
    // or a listing, puts those keys in a second call.
    void keys(const std::vector<std::string>& k) { host.onWait.push_back(k); }

    // Rows and columns count from 1. Characters are compared here, not colours.
    std::string row(int r, int from, int count) {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(machine.console.screenChar(r, col));
        return s;
    }
    std::string row25() { return row(25, 1, 39); }
    // Padding makes a comparison fail on characters left over from an earlier, longer line. The
    // text may have at most 39 characters: with 40 the unsigned difference wraps round and the
    // string constructor throws.
    static std::string padded(const std::string& s) { return s + std::string(39 - s.size(), ' '); }
};

// ---- number form ---------------------------------------------------------------------

TEST(NumberPrompt, HintOnlyBoundsAreShownButNotEnforced) {
    Bench b;
    b.p.prompt.inputMin = 1;
    // The minus sign makes the bounds a mere hint: the line shows 1-32, yet 40 is accepted without
    // a beep.
    b.p.prompt.inputMax = -32;
    b.keys({"4", "0", enter});
    float v = askNumber(b.p, 7, 1);
    EXPECT_EQ(v, 40);
    EXPECT_EQ(b.row25(), Bench::padded("Enter width < 1-32> [1] 40_"));
    // The bounds serve one question and are then back at 0, so a caller sets them again before the
    // next call.
    EXPECT_EQ(b.p.prompt.inputMin, 0);
    EXPECT_EQ(b.p.prompt.inputMax, 0);
    EXPECT_TRUE(b.host.audio.empty());
}

TEST(NumberPrompt, NoBoundsNoHint) {
    Bench b;
    b.keys({"-", "2", ".", "5", enter});
    EXPECT_EQ(askNumber(b.p, 7, -0.5f), -2.5f);
    // The default appears in BASIC's number form, which drops the zero before the point: -0.5
    // becomes -.5.
    EXPECT_EQ(b.row25(), Bench::padded("Enter width [-.5] -2.5_"));
}

TEST(NumberPrompt, OutOfRangeBeepsAndAsksAgain) {
    Bench b;
    b.p.prompt.inputMin = 0;
    b.p.prompt.inputMax = 3;
    b.keys({"7", enter});  // refused: the answer stays on the line
    // The backspace removes the 7 still on the line; without it the answer would read 72 and be
    // out of range again.
    b.keys({backspace, "2", enter});
    EXPECT_EQ(askNumber(b.p, 7, 1), 2);
    EXPECT_FALSE(b.host.audio.empty());
    EXPECT_EQ(b.row25(), Bench::padded("Enter width < 0-3> [1] 2_"));
}

TEST(NumberPrompt, EmptyAnswerTakesTheDefaultAndDropsTheBounds) {
    Bench b;
    b.p.prompt.inputMin = 0;
    b.p.prompt.inputMax = 3;
    b.keys({enter});
    // The default 9 lies above the upper bound 3 and is still taken silently: the range check does
    // not apply to an empty answer.
    EXPECT_EQ(askNumber(b.p, 7, 9), 9);
    EXPECT_TRUE(b.host.audio.empty());
    EXPECT_EQ(b.p.msg.inputText, "9");
}

// A fresh run time's first RND is .1213501 (the reference interpreter prints
// STR$(10 * RND) as " 1.213501").
TEST(NumberPrompt, RandomPrefixGivesAValueBelowTheNumber) {
    Bench b;
    b.keys({"r", "1", "0", enter});
    float v = askNumber(b.p, 7, 0);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 10);
    // 10 times .1213501 gives 1.213501. The exact value depends on this being the first random
    // number drawn, so an earlier draw would break the test.
    EXPECT_FLOAT_EQ(v, 1.213501f);
    EXPECT_EQ(b.p.msg.inputText, " 1.213501");
}

TEST(NumberPrompt, StepPrefixAddsToTheDefault) {
    Bench b;
    b.keys({"s", "5", enter});
    EXPECT_EQ(askNumber(b.p, 7, 3), 8);
    // The minus belongs to the number after the prefix, so the sum is 3 + (-1.5) = 1.5.
    b.keys({"s", "-", "1", ".", "5", enter});
    EXPECT_EQ(askNumber(b.p, 7, 3), 1.5f);
}

TEST(NumberPrompt, NonNumericAnswerCountsAsZero) {
    Bench b;
    b.keys({"x", "y", enter});
    EXPECT_EQ(askNumber(b.p, 7, 3), 0);
    // The typed text survives beside the value 0, which lets a caller tell "xy" from a typed 0.
    EXPECT_EQ(b.p.msg.inputText, "xy");
}

TEST(NumberPrompt, ArrowsCountTheAnswerAndInsTakesTheDefault) {
    Bench b;
    // Right and down count up, left and up count down.
    b.keys({ins, right, right, down, enter});  // 4, 5, 6, 7
    EXPECT_EQ(askNumber(b.p, 7, 4), 7);
    // A counted answer is rewritten as a BASIC number, with a blank in the sign position; a typed
    // one has no such blank.
    EXPECT_EQ(b.p.msg.inputText, " 7");
    // Counting below 0 empties the answer instead of giving -1, so the 5 typed afterwards stands
    // alone.
    b.keys({"1", left, left, up, "5", enter});  // 1, 0, "" (negative), "", then 5
    EXPECT_EQ(askNumber(b.p, 7, 4), 5);
}

TEST(NumberPrompt, SpaceOrSlashCancels) {
    for (const std::string& key : {std::string(" "), std::string("/")}) {
        Bench b;
        b.p.prompt.inputMax = 3;
        b.keys({"2", key});
        // The returned number says nothing about a cancel. Both keys leave "/" in inputText and
        // keyText, and the 2 already typed is dropped.
        askNumber(b.p, 7, 1);
        EXPECT_EQ(b.p.msg.inputText, "/");
        EXPECT_EQ(b.p.key.keyText, "/");
        EXPECT_EQ(b.p.prompt.inputMax, 0);
    }
}

TEST(NumberPrompt, SpaceIsTextWhenTheCallerAllowsIt) {
    Bench b;
    // The flag turns the slash into text as well, and it lasts for one question.
    b.p.prompt.spaceAllowed = 1;
    // numberPrompt finds its question in promptMsg, whereas askNumber receives it as an argument.
    b.p.prompt.promptMsg = 7;
    b.keys({"a", " ", "b", "/", enter});
    numberPrompt(b.p);
    EXPECT_EQ(b.p.msg.inputText, "a b/");
    EXPECT_EQ(b.p.prompt.spaceAllowed, 0);
}

TEST(NumberPrompt, EscEndsTheCommandAtUndo) {
    Bench b;
    // The tool and the group start with values other than their reset state, so that the reset can
    // be seen below.
    b.p.loop.toolMode = ToolMode::rectangle;
    b.p.loop.lastGroup = 3;
    b.keys({"5", esc});
    try {
        askNumber(b.p, 7, 1);
        FAIL() << "Esc returned";
    } catch (const ContinueAt& c) {
        EXPECT_EQ(c.stage, Stage::undo);
    }
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);  // the reset ended the pending tool
    EXPECT_EQ(b.p.loop.lastGroup, 0);
}

TEST(NumberPrompt, EscOfAFinishedCommandGoesToTheKeepQuestion) {
    Bench b;
    // This flag alone changes where Esc leads: commandEnd instead of undo.
    b.p.prompt.escToCommandEnd = 1;
    b.p.prompt.spaceAllowed = 1;
    b.keys({esc});
    try {
        askNumber(b.p, 7, 1);
        FAIL() << "Esc returned";
    } catch (const ContinueAt& c) {
        EXPECT_EQ(c.stage, Stage::commandEnd);
    }
    // Both flags are cleared although the prompt is left by an exception; otherwise they would
    // carry over to the next question.
    EXPECT_EQ(b.p.prompt.escToCommandEnd, 0);
    EXPECT_EQ(b.p.prompt.spaceAllowed, 0);
}

// ---- the function-key form -----------------------------------------------------------

struct FkeyCase {
    // The group that the prompt starts from; the same program field also receives the answer.
    int lastGroup;
    std::vector<std::string> keys;
    int answer;
};

class FunctionKeyForm : public ::testing::TestWithParam<FkeyCase> {};

TEST_P(FunctionKeyForm, ArrowsCycleTheGroupsOneToThirteen) {
    const FkeyCase& c = GetParam();
    Bench b;
    b.p.loop.lastGroup = static_cast<Int>(c.lastGroup);
    b.p.prompt.fkeyPrompt = 1;
    b.keys(c.keys);
    numberPrompt(b.p);
    EXPECT_EQ(b.p.prompt.inputValue, c.answer);
    EXPECT_EQ(b.p.loop.lastGroup, c.answer);
}

// Right and down step forward, up and left step back, wrapping between 13 and 1. From 3, two steps
// forward and one back give 4; a start of 0 steps back to 13.
INSTANTIATE_TEST_SUITE_P(
    Keys, FunctionKeyForm,
    ::testing::Values(FkeyCase{1, {up, enter}, 13}, FkeyCase{13, {right, enter}, 1},
                      FkeyCase{3, {down, down, left, enter}, 4},
                      FkeyCase{2, {"7", enter}, 2},  // typed digits do not change the answer
                      FkeyCase{0, {up, enter}, 13}));

TEST(FunctionKeyForm, ShowsNoQuestionAndTheGroupsFirstEntry) {
    Bench b;
    // A stale text that must not show: the form empties question 0 itself, which leaves two blanks
    // after "Enter".
    b.p.msg.promptText[0] = "left over";
    b.p.msg.menuText[2][1] = "circle";
    b.p.loop.lastGroup = 2;
    b.p.prompt.fkeyPrompt = 1;
    b.keys({right, enter});
    numberPrompt(b.p);
    // The name in brackets belongs to group 2, where the prompt started; the arrow moves the
    // number to 3 but not the name.
    EXPECT_EQ(b.row25(), Bench::padded("Enter  [circle]  3_"));
    EXPECT_TRUE(b.p.msg.promptText[0].empty());
}

// ---- choice form ---------------------------------------------------------------------

TEST(ChoicePrompt, EnterTakesTheOfferedLetter) {
    Bench b;
    b.p.status.promptLine = "Keep?";
    b.p.prompt.promptDefault = "yn";
    b.keys({enter});
    choicePrompt(b.p);
    // keyChoice is the letter's position in promptDefault, counted from 1. A question without
    // letters gives 0.
    EXPECT_EQ(b.p.prompt.keyChoice, 1);
    EXPECT_EQ(b.p.key.keyText, "y");
    EXPECT_EQ(b.p.key.keyCode, 'y');
    EXPECT_EQ(b.row25(), Bench::padded("Keep? <yn> [y]"));
    // Letters and question are used up by the answer, so the next choice has to set both again.
    EXPECT_TRUE(b.p.prompt.promptDefault.empty());
    EXPECT_TRUE(b.p.status.promptLine.empty());
}

TEST(ChoicePrompt, LeftAndRightMoveTheOfferedLetterAndWrap) {
    struct Case {
        std::vector<std::string> keys;
        int choice;
        const char* shown;  // the line as shown for the last key
    };
    // In the last case right offers n, q is ignored and Y answers 1 directly. The line still shows
    // [n], since a typed letter does not move the offer.
    for (const Case& c : std::vector<Case>{{{right, enter}, 2, "[n]"},
                                           {{left, enter}, 2, "[n]"},  // from 1 to the last
                                           {{right, right, enter}, 1, "[y]"},
                                           {{right, "q", "Y"}, 1, "[n]"}}) {
        Bench b;
        b.p.status.promptLine = "Keep?";
        b.p.prompt.promptDefault = "yn";
        b.keys(c.keys);
        choicePrompt(b.p);
        EXPECT_EQ(b.p.prompt.keyChoice, c.choice);
        // "Keep? <yn> " fills columns 1 to 11, so the bracketed letter stands in 12 to 14.
        EXPECT_EQ(b.row(25, 12, 3), c.shown);
    }
}

TEST(ChoicePrompt, CapitalsAreLoweredAndOtherKeysAskAgain) {
    Bench b;
    b.p.status.promptLine = "Start:";
    b.p.prompt.promptDefault = "syn";
    b.keys({"x", "7", "N"});
    choicePrompt(b.p);
    EXPECT_EQ(b.p.prompt.keyChoice, 3);
    EXPECT_EQ(b.p.key.keyText, "n");
}

TEST(ChoicePrompt, WithoutLettersAnyKeyAnswers) {
    Bench b;
    // Filled in so that the check of row 25 would fail if the status showed instead of the
    // question.
    b.p.status.statusText = "status";
    b.p.status.promptLine = "Cancelled";
    b.keys({"z"});
    choicePrompt(b.p);
    EXPECT_EQ(b.p.prompt.keyChoice, 0);
    EXPECT_EQ(b.p.key.keyText, "z");
    EXPECT_EQ(b.row25(), Bench::padded("Cancelled"));
}

TEST(ChoicePrompt, AltPShowsTheQuestionAgain) {
    Bench b;
    b.p.status.promptLine = "Keep?";
    b.p.prompt.promptDefault = "yn";
    // Had this Enter reached the choice itself, it would have taken y and given 1 instead of 2.
    b.keys({altP, enter, "n"});  // Enter takes the pause's default length
    choicePrompt(b.p);
    EXPECT_EQ(b.p.prompt.keyChoice, 2);
}

// ---- text line, working message, wait ------------------------------------------------

TEST(TextLine, TypedAtTheAnchorBecomesTheKeyText) {
    Bench b;
    // The anchor counts text columns and rows here, not pixels. The row is not cut off to a whole
    // number, as 2.5 would then give row 2.
    b.p.cursor.anchorX = 5;
    b.p.cursor.anchorY = 2.5f;  // row 3
    b.keys({"h", "i", "!", enter});
    textLineAt(b.p);
    EXPECT_EQ(b.p.key.keyText, "hi!");
    EXPECT_EQ(b.row(3, 5, 3), "hi!");
}

TEST(WorkingMessage, HintBecomesTheStatusText) {
    Bench b;
    b.p.msg.promptText[9] = "Busy: ";
    // The part from the bar onwards is not shown.
    b.p.msg.menuText[1][3] = "Flood|f";
    // The number packs group and entry as 16 * group + entry: 19 is group 1, entry 3, the text set
    // above.
    b.p.prompt.promptMsg = 16 + 3;
    workingMessage(b.p);
    EXPECT_EQ(b.p.status.statusText, "Busy: Flood");
    EXPECT_EQ(b.row(25, 1, 12), "Busy: Flood ");
}

TEST(WorkingMessage, EmptyWhileTheStripIsSaved) {
    Bench b;
    b.p.msg.promptText[9] = "Busy: ";
    b.p.status.stripSaved = -1;
    workingMessage(b.p);
    EXPECT_TRUE(b.p.status.statusText.empty());
}

TEST(WaitForKey, ShowsAMarkDuringPlayback) {
    Bench b;
    b.p.loop.playbackState = 1;
    b.keys({"k"});
    waitForKey(b.p);
    EXPECT_EQ(b.p.key.rawKey, "k");
    EXPECT_EQ(b.row(25, 39, 1), "_");

    // The same wait without playback leaves column 39 blank, so the mark comes from playback and
    // not from waiting as such.
    Bench quiet;
    quiet.keys({"k"});
    waitForKey(quiet.p);
    EXPECT_EQ(quiet.row(25, 39, 1), " ");
}

// ---- file-name form ------------------------------------------------------------------

struct FileBench : Bench {
    fs::path drive;

    FileBench() {
        // The process number separates test programs running side by side, and the serial
        // separates benches within one process.
        static int serial = 0;
        drive = fs::temp_directory_path() /
                ("korv-prompt-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // A directory left by an earlier run with the same process number would add stray names to
        // the listings.
        fs::remove_all(drive);
        fs::create_directories(drive);
        machine.dos.mapDrive('C', drive);
        machine.dos.selectDrive('C');
        p.start.currentPath = "C:";
        p.start.startDrive = "C:";
        // The index is the file kind, the same number that promptMsg carries in its low part.
        p.msg.fileExt[2] = "PIC";
        p.msg.fileExt[3] = "BLK";
        p.msg.fileExt[4] = "TIL";
        p.msg.fileExt[6] = "SHP";
        p.msg.promptText[60] = "Name: ";
        p.msg.promptText[59] = "Load ";
    }
    ~FileBench() { fs::remove_all(drive); }

    // The temporary stream closes at the end of the statement, so the file is complete before a
    // prompt lists it.
    void file(const std::string& name) const { std::ofstream(drive / name) << "x"; }
};

TEST(FileNamePrompt, NameGetsThePathAndTheExtension) {
    FileBench b;
    // 34 packs two numbers: 34 mod 16 = 2 is the kind, and 34 / 16 = 2 selects the text put before
    // "Name: ". Only the kind is left in promptMsg afterwards.
    b.p.prompt.promptMsg = 2 * 16 + 2;  // question 59, pictures
    b.keys({"c", "a", "t", enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "CAT.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
    // The remembered name keeps the typed case and gains the path but no extension, while fileName
    // is in capitals with the extension added.
    EXPECT_EQ(b.p.msg.lastFileName[2], "C:cat");
    EXPECT_EQ(b.p.prompt.promptMsg, 2);
    EXPECT_EQ(b.row25(), Bench::padded("Load Name: C:[] cat_"));
}

TEST(FileNamePrompt, NameWithDriveAndExtensionKeepsThem) {
    FileBench b;
    b.machine.dos.mapDrive('A', b.drive);
    b.p.prompt.promptMsg = 2;
    b.keys({"a", ":", "x", ".", "b", "a", "k", " ", "z", enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "X.BAK");  // cut at the first blank
    EXPECT_EQ(b.p.names.parsedPath, "A:");
    EXPECT_EQ(b.p.msg.lastFileName[2], "a:x.bak");
}

TEST(FileNamePrompt, EmptyNameTakesTheDefault) {
    FileBench b;
    // The default carries its own path, which is split off into parsedPath.
    b.p.msg.lastFileName[2] = "C:house";
    b.p.prompt.promptMsg = 2;
    b.keys({enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "HOUSE.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
}

TEST(FileNamePrompt, InsTakesTheDefaultIntoTheName) {
    FileBench b;
    b.p.msg.lastFileName[2] = "C:pic";
    b.p.prompt.promptMsg = 2;
    b.keys({ins, "2", enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "PIC2.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
    // The brackets are empty because Ins moves the default into the typed name, where the 2 is
    // then appended.
    EXPECT_EQ(b.row25(), Bench::padded("Name: C:[] C:pic2_"));
}

TEST(FileNamePrompt, PlusCountsTheLastCharacterUp) {
    FileBench b;
    b.p.prompt.promptMsg = 2;
    // Plus raises the last character by one, so t becomes u; Enter is still needed.
    b.keys({"c", "a", "t", "+", enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "CAU.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
}

TEST(FileNamePrompt, PlusOnAnEmptyNameTakesTheNextOfTheSeries) {
    FileBench b;
    b.p.msg.lastFileName[2] = "C:pic1.pic";
    b.p.prompt.promptMsg = 2;
    // No Enter follows: on an empty name plus answers at once, and it counts the character before
    // the extension, so pic1.pic becomes pic2.pic.
    b.keys({"+"});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "PIC2.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
    EXPECT_EQ(b.p.msg.lastFileName[2], "C:pic2.pic");
}

TEST(FileNamePrompt, EmptyNameWithoutDefaultListsTheKindAndAsksAgain) {
    FileBench b;
    b.file("A.PIC");
    b.file("B.PIC");
    b.file("C.TXT");
    b.p.prompt.promptMsg = 2;
    // This Enter brings up the listing; the next batch answers the question asked again after it.
    b.keys({enter});
    b.keys({"d", "o", "g", enter});
    fileNamePrompt(b.p);
    // Names stand 13 columns apart, so A.PIC starts in column 1 and B.PIC in column 14.
    EXPECT_EQ(b.row(1, 1, 26), "A.PIC        B.PIC        ");
    EXPECT_EQ(b.row(2, 1, 12), std::string(12, ' '));
    EXPECT_EQ(b.p.start.fileName, "DOG.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
    EXPECT_EQ(b.p.tools.listingPath, "C:");
}

TEST(FileNamePrompt, ArrowsSelectAListedName) {
    FileBench b;
    b.file("A.PIC");
    b.file("B.PIC");
    b.p.prompt.promptMsg = 2;
    b.keys({"*", enter});
    b.keys({right, right, right, left, enter});  // A, B, A (wraps), B
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "B.PIC");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
    // The selected name is shown inverted: its cells are lit where the glyphs are not.
    EXPECT_EQ(b.machine.video.pixel(13 * 8 + 7, 0), 3);
    // Pixel column 13 * 8 + 7 = 111 is the right edge of the first cell of B.PIC, and 7 that of
    // A.PIC, which is plain again once the selection has moved on.
    EXPECT_EQ(b.machine.video.pixel(7, 0), 0);
}

TEST(FileNamePrompt, BlockListingAlsoShowsShapesAndTiles) {
    FileBench b;
    b.file("ONE.BLK");
    b.file("TWO.SHP");
    b.file("SIX.TIL");
    b.file("NOT.PIC");
    b.p.prompt.promptMsg = 3;
    b.keys({enter});
    b.keys({"x", "y", enter});
    fileNamePrompt(b.p);
    // The extensions are listed one after another, each on a new row, so the order follows the
    // kinds and not the names.
    EXPECT_EQ(b.row(1, 1, 7), "ONE.BLK");
    EXPECT_EQ(b.row(2, 1, 7), "TWO.SHP");
    EXPECT_EQ(b.row(3, 1, 7), "SIX.TIL");
    EXPECT_EQ(b.row(4, 1, 7), std::string(7, ' '));
    // The wider listing does not affect a typed name, which still gets the extension of kind 3.
    EXPECT_EQ(b.p.start.fileName, "XY.BLK");
    EXPECT_EQ(b.p.names.parsedPath, "C:");
}

TEST(FileNamePrompt, DriveLetterListsThatDrive) {
    FileBench b;
    fs::path other = b.drive / "other";
    fs::create_directories(other);
    std::ofstream(other / "FAR.PIC") << "x";
    b.machine.dos.mapDrive('D', other);
    b.p.prompt.promptMsg = 2;
    // A single letter is taken as a drive to list, not as a file name.
    b.keys({"d", enter});
    b.keys({"n", "e", "a", "r", enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.row(1, 1, 7), "FAR.PIC");
    EXPECT_EQ(b.p.start.fileName, "NEAR.PIC");  // the listing's path goes in front
    EXPECT_EQ(b.p.names.parsedPath, "D:");
}

TEST(FileNamePrompt, KindsWithoutAPathShowNone) {
    FileBench b;
    b.p.msg.fileExt[8] = "FKT";
    b.p.prompt.promptMsg = 8;
    b.keys({"k", "t", enter});
    fileNamePrompt(b.p);
    EXPECT_EQ(b.p.start.fileName, "KT.FKT");
    // Kind 8 shows no path before the brackets, unlike the "C:" of kind 2.
    EXPECT_EQ(b.row25(), Bench::padded("Name: [] kt_"));
}

TEST(FileNamePrompt, ListingAMissingDriveIsAPathError) {
    FileBench b;
    b.p.prompt.promptMsg = 2;
    // Drive Q is not mapped. The failed listing leaves the prompt as a RuntimeError instead of
    // asking again.
    b.keys({"q", enter});
    try {
        fileNamePrompt(b.p);
        FAIL() << "listed a drive that is not there";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::pathNotFound);
    }
}

TEST(FileNamePrompt, EscEndsTheCommandAtUndo) {
    FileBench b;
    b.p.prompt.promptMsg = 2;
    b.keys({"a", esc});
    try {
        fileNamePrompt(b.p);
        FAIL() << "Esc returned";
    } catch (const ContinueAt& c) {
        EXPECT_EQ(c.stage, Stage::undo);
    }
}

}  // namespace
}  // namespace korv
