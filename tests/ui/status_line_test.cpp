/*
 * Exercises the code that composes and draws the bottom line of the screen: text row 25, pixel
 * rows 192 to 199. A case builds a Bench, sets fields of its Program by hand, calls the function
 * under test and reads the result back from those fields, the console cells or the video pixels.
 * The functions share state through the Program: the status text is built into a field that the
 * drawing code prints, and the strip image must be saved before it can be cleared and put back.
 */
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/program.h"

namespace korv {
namespace {

// A program in a graphics mode over a fake host, with the mode values the mode set-up
// gives and the wrap-around edges.
struct Bench {
    // Declaration order matters: members are initialised top to bottom, the machine takes the host
    // and the program is made from the machine.
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    // Mode 1 gives 320 pixels, 40 columns and prompt column 1; mode 2 gives 640, 80 and 41. Other
    // modes are not meaningful here.
    explicit Bench(int mode = 1) {
        ScreenState& s = p.screen;
        s.screenMode = static_cast<Int>(mode);
        s.screenWidth = static_cast<Int>(320 * mode);
        s.textColumns = static_cast<Int>(40 * mode);
        s.promptColumn = mode == 1 ? Int{1} : Int{41};
        // Wrap-around: leaving by the right edge leads to 0, by the left edge to the last pixel,
        // 319 in mode 1. Tests of stopping at the edges swap these two values.
        p.cursor.edgeRightTo = 0;
        p.cursor.edgeLeftTo = static_cast<Int>(s.screenWidth - 1);
        p.cursor.edgeBottomTo = 0;
        p.cursor.edgeTopTo = s.maxY;
        machine.setMode(mode);
    }

    // Columns count from 1, and blanks are kept, so the result has exactly count characters.
    std::string row25(int from, int count) {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(machine.console.screenChar(25, col));
        return s;
    }
    int px(int x, int y) const { return machine.video.pixel(x, y); }
    // Columns 31..39 without column 38, which the first colour swatch covers.
    std::string indicators() { return row25(31, 7) + row25(39, 1); }
};

// ---- the coordinate pattern ----------------------------------------------------------

struct FormatCase {
    int mode;
    float unitScale;
    const char* format;
};

class CoordFormat : public ::testing::TestWithParam<FormatCase> {};

// n = LEN(STR$(INT(width / scale))): the blank or sign and the digits; "." at n + 1.
TEST_P(CoordFormat, PointFollowsTheDigitsOfTheWidthInUnits) {
    const FormatCase& c = GetParam();
    Bench b(c.mode);
    b.p.units.unitScale = c.unitScale;
    updateCoordFormat(b.p);
    EXPECT_EQ(b.p.units.coordFormat, c.format);
}

// The pattern stays six characters long, so the point appears only while n is at most 5. For 320 /
// 100 the text " 3" gives n = 2 and the point is third; for " 320000" n is 7 and the point would
// fall outside.
INSTANTIATE_TEST_SUITE_P(Widths, CoordFormat,
                         ::testing::Values(FormatCase{1, 1, "####.#"},        // " 320"
                                           FormatCase{1, 100, "##.###"},      // 3.2 units: " 3"
                                           FormatCase{2, 2, "####.#"},        // 640 / 2
                                           FormatCase{1, 0.0625f, "#####."},  // " 5120"
                                           FormatCase{1, 0.001f, "######"},   // " 320000": no point
                                           FormatCase{1, -1, "####.#"}));     // "-320"

// ---- the status text -----------------------------------------------------------------

TEST(StatusText, WorkModeOneShowsPageAndLayer) {
    Bench b;
    // The leading blank belongs to this text; it is appended unchanged after the layer number.
    b.p.msg.promptText[25] = " F1=help";
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "1 P00L1 F1=help");
}

// Only the page digits are hexadecimal: column 10 and row 11 give A and B, while layer 12 stays
// decimal.
TEST(StatusText, PageNumbersAreHexadecimal) {
    Bench b;
    b.p.screen.viewColumn = 10;
    b.p.screen.viewRow = 11;
    b.p.screen.activeLayer = 12;
    b.p.screen.layersOn = 1;
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "1 PABL12*");
}

// The second build on the same Bench must replace the first text, not extend it. Group 0 shows no
// bracket, and work mode 3 starts with F7 instead of its number.
TEST(StatusText, OtherWorkModes) {
    Bench b;
    b.p.screen.workMode = 2;
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "2 ");
    b.p.screen.workMode = 3;
    b.p.loop.lastGroup = 5;
    b.p.key.lastKey = "c";
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "F7 [F5 c]");
}

// Code 1 is shown as C and the first letter, so the raw control character never reaches the
// console.
TEST(StatusText, ControlKeyOfTheLastGroupShowsAsCAndItsLetter) {
    Bench b;
    b.p.screen.workMode = 2;
    b.p.loop.lastGroup = 3;
    b.p.key.lastKey = "\x01";  // Ctrl-A
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "2  [F3 Ca]");
    EXPECT_EQ(b.p.status.lastKeyShown, "Ca");
}

TEST(StatusText, NoExtendedKeyPutsAConsoleControlCharacterOnTheLine) {
    // Bell, tab, line feed, home, form feed, return and the four cursor moves.
    const std::string controls = std::string("\x07\x09\x0A\x0B\x0C\x0D\x1C\x1D\x1E\x1F", 10);
    // Covers every possible second byte. NUL is not among the forbidden characters, because keys
    // shown unchanged keep it.
    for (int scan = 0; scan < 256; ++scan) {
        Bench b;
        b.p.screen.workMode = 2;
        b.p.loop.lastGroup = 1;
        // The string is built from a count and a character because a plain literal would end at
        // the NUL.
        b.p.key.lastKey = std::string(1, '\0') + static_cast<char>(scan);
        buildStatusText(b.p);
        EXPECT_EQ(b.p.status.statusText.find_first_of(controls), std::string::npos) << scan;
    }
    // These scan codes equal control characters in the list above (0x1E, 0x1F, 0x1C), so they need
    // a substitute: A with the letter for 30 and 31, K with the decimal number for 28, which has
    // no letter.
    struct Case {
        int scan;
        const char* shown;
    } cases[] = {{30, "2  [F1 Aa]"}, {31, "2  [F1 As]"}, {28, "2  [F1 K28]"}};
    for (const Case& c : cases) {
        Bench b;
        b.p.screen.workMode = 2;
        b.p.loop.lastGroup = 1;
        b.p.key.lastKey = std::string(1, '\0') + static_cast<char>(c.scan);
        buildStatusText(b.p);
        EXPECT_EQ(b.p.status.statusText, c.shown) << c.scan;
    }
    // Keys the console shows as they are keep their two characters (Alt-R: NUL, 19).
    Bench b;
    b.p.screen.workMode = 2;
    b.p.loop.lastGroup = 1;
    // The explicit length 2 keeps the NUL and the byte after it.
    b.p.key.lastKey = std::string("\0\x13", 2);
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.lastKeyShown, std::string("\0\x13", 2));
}

// Building the text also writes to its input: the group is reset to 0, so later builds show no
// bracket either.
TEST(StatusText, GroupAboveEightIsForgotten) {
    Bench b;
    b.p.screen.workMode = 2;
    b.p.loop.lastGroup = 11;
    b.p.key.lastKey = "x";
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "2 ");
    EXPECT_EQ(b.p.loop.lastGroup, 0);
}

TEST(StatusText, NotRebuiltWhileACommandFilePlaysFast) {
    Bench b;
    // A marker value that any rebuild would overwrite.
    b.p.status.statusText = "old";
    b.p.loop.playbackState = 2;
    buildStatusText(b.p);
    EXPECT_EQ(b.p.status.statusText, "old");
}

// ---- the bottom line -----------------------------------------------------------------

// Columns 31..39: PRINT USING "## " on the width, then "###" + "i" or blank + blank +
// the colour digit on the step (texts checked with the reference interpreter).
TEST(BottomLine, IndicatorsAfterTheStatusText) {
    Bench b;
    b.p.status.statusText = "1 P00L1";
    showBottomLine(b.p);
    // Seven characters and 23 blanks fill columns 1 to 30, right up to the first indicator.
    EXPECT_EQ(b.row25(1, 30), "1 P00L1" + std::string(23, ' '));
    // Width 1 prints " 1 ", step 1 prints "  1", then two blanks and the colour digit 1. Dropping
    // column 38 removes one of those blanks.
    EXPECT_EQ(b.indicators(), " 1   1 1");
    EXPECT_EQ(b.p.status.inputWidth, 39);
    EXPECT_TRUE(b.p.status.promptLine.empty());
}

TEST(BottomLine, IndicatorLetters) {
    // Column 33 shows k while recording, even with steady mode on, and Q for steady mode alone. A
    // divisor of 2 puts i in column 37; a divisor of 1 leaves it blank.
    struct Case {
        int steady, recording, divisor, width, step, colour;
        const char* shown;
    };
    // Expected texts without column 38 (the swatch): " 3Q 12  2", " 1k  5i 3", "-5 100  0".
    for (const Case& c : std::vector<Case>{{1, 0, 1, 3, 12, 2, " 3Q 12 2"},
                                           {1, 1, 2, 1, 5, 3, " 1k  5i3"},
                                           {0, 0, 1, -5, 100, 0, "-5 100 0"}}) {
        Bench b;
        b.p.cursor.steadyMode = static_cast<Int>(c.steady);
        b.p.macro.recording = static_cast<Int>(c.recording);
        b.p.cursor.yStepDivisor = static_cast<Int>(c.divisor);
        b.p.pen.lineWidth = static_cast<Int>(c.width);
        b.p.cursor.stepSize = static_cast<Int>(c.step);
        b.p.pen.drawColour = static_cast<Int>(c.colour);
        showBottomLine(b.p);
        EXPECT_EQ(b.indicators(), c.shown);
    }
}

// Cells are 8 pixels wide, so column 38 covers x = 296 to 303 and column 40 covers 312 to 319. The
// digit's cell between them must keep its background at the corners, and row 191 belongs to the
// drawing above.
TEST(BottomLine, SwatchesInModeOne) {
    Bench b;
    b.p.pen.drawColour = 2;
    b.p.pen.secondColour = 3;
    showBottomLine(b.p);
    for (int y : {192, 199}) {
        EXPECT_EQ(b.px(296, y), 2);
        EXPECT_EQ(b.px(303, y), 2);
        EXPECT_EQ(b.px(312, y), 3);
        EXPECT_EQ(b.px(319, y), 3);
        EXPECT_EQ(b.px(304, y), 0);
        EXPECT_EQ(b.px(311, y), 0);
    }
    EXPECT_EQ(b.px(300, 191), 0);
}

// Only the status text moves to column 41; the indicators stay in columns 31 to 39, and the first
// swatch still starts at (38 - 1) * 8 = 296.
TEST(BottomLine, IndicatorsKeepTheirPixelPositionsInModeTwo) {
    Bench b(2);
    b.p.status.statusText = "2 ";
    b.p.pen.drawColour = 1;
    b.p.pen.secondColour = 0;
    showBottomLine(b.p);
    EXPECT_EQ(b.indicators(), " 1   1 1");
    EXPECT_EQ(b.row25(41, 4), "2   ");
    EXPECT_EQ(b.px(296, 195), 1);
    EXPECT_EQ(b.px(303, 195), 1);
    EXPECT_EQ(b.px(295, 195), 0);
    EXPECT_EQ(b.px(304, 195), 0);
    EXPECT_EQ(b.px(315, 195), 0);
}

TEST(BottomLine, StopAtTheEdgesUnderlinesTheStep) {
    Bench b;
    // Leaving by the right edge now leads to 319 and by the left to 0, so the cursor stays where
    // it is.
    b.p.cursor.edgeRightTo = 319;
    b.p.cursor.edgeLeftTo = 0;
    showBottomLine(b.p);
    // The underline lies below the three step digits: column 34 starts at 33 * 8 = 264, and the
    // line ends at 286, one pixel before the end of column 36.
    EXPECT_EQ(b.px(264, 199), 3);
    EXPECT_EQ(b.px(286, 199), 3);
    EXPECT_EQ(b.px(263, 199), 0);
    EXPECT_EQ(b.px(287, 199), 0);

    Bench wrap;
    showBottomLine(wrap.p);
    EXPECT_EQ(wrap.px(270, 199), 0);
}

// The pinned text replaces the status text and is padded over all 40 columns, so nothing of the
// indicators or swatches remains. The two flags start non-zero to prove that the call clears them.
TEST(BottomLine, PinnedTextHidesTheIndicators) {
    Bench b;
    b.p.status.statusText = "1 P00L1";
    b.p.loop.pinnedText = "Pinned note";
    b.p.start.helpMissing = 2;
    b.p.status.stripSaved = -1;
    b.p.pen.drawColour = 2;
    showBottomLine(b.p);
    EXPECT_EQ(b.row25(1, 40), "Pinned note" + std::string(29, ' '));
    EXPECT_EQ(b.px(300, 195), 0);
    EXPECT_EQ(b.p.start.helpMissing, 0);
    EXPECT_EQ(b.p.status.stripSaved, 0);
}

TEST(BottomLine, PinnedMarkerShowsTheStripImage) {
    Bench b;
    b.machine.graphics.line({10, 194}, {20, 194}, 2);
    saveStrip(b.p);
    // Wiping the strip after saving it means the pixels checked below can only come from the saved
    // image.
    clearStrip(b.p);
    // The pinned text counts as the marker because it equals this prompt text.
    b.p.msg.promptText[106] = "#STRIP";
    b.p.loop.pinnedText = "#STRIP";
    showBottomLine(b.p);
    EXPECT_EQ(b.px(10, 194), 2);
    EXPECT_EQ(b.px(20, 194), 2);
    EXPECT_EQ(b.px(21, 194), 0);
    EXPECT_NE(b.p.units.coordinatesOff, 0);
    // Unlike ordinary pinned text, the marker leaves this flag set.
    EXPECT_NE(b.p.status.stripSaved, 0);
    EXPECT_EQ(b.row25(1, 6), std::string(6, ' '));  // the marker itself is not printed
}

TEST(BottomLine, NoIndicatorsDuringPlayback) {
    Bench b;
    b.p.loop.playbackState = 1;
    b.p.pen.drawColour = 2;
    showBottomLine(b.p);
    EXPECT_EQ(b.row25(31, 9), std::string(9, ' '));
    EXPECT_EQ(b.px(300, 195), 0);
}

TEST(BottomLine, CopiesTheAnchorAndClearsThePromptState) {
    Bench b;
    b.p.cursor.anchorX = 33;
    b.p.cursor.anchorY = 44.5f;
    b.p.prompt.inputMin = 1;
    b.p.prompt.inputMax = 9;
    b.p.prompt.promptDefault = "7";
    showBottomLine(b.p);
    EXPECT_EQ(b.p.cursor.pendingAnchorX, 33);
    EXPECT_EQ(b.p.cursor.pendingAnchorY, 44.5f);
    EXPECT_EQ(b.p.prompt.inputMax, 0);
    EXPECT_TRUE(b.p.prompt.promptDefault.empty());
}

// Tools 3, 8 and 9 fall back to 0, while 4, 7 and 10 survive.
TEST(BottomLine, FastPlaybackEndsTheSimplePreviews) {
    for (int tool : {0, 3, 4, 7, 8, 9, 10}) {
        Bench b;
        b.p.loop.playbackState = 4;
        b.p.loop.toolMode = static_cast<ToolMode>(tool);
        showBottomLine(b.p);
        const bool ends = tool < 4 || tool == 8 || tool == 9;
        EXPECT_EQ(static_cast<int>(b.p.loop.toolMode), ends ? 0 : tool) << tool;
    }
}

// ---- the prompt line and the strip ---------------------------------------------------

TEST(PromptLine, ShowsInputWidthCharactersAtThePromptColumn) {
    Bench b;
    b.machine.console.locate(25, 1);
    // The filler shows which cells the prompt overwrites: a long prompt is cut at the input width,
    // a short one is padded to it.
    b.machine.console.print(std::string(39, 'x'));
    b.p.status.promptLine = "abcdefgh";
    b.p.status.inputWidth = 5;
    showPromptLine(b.p);
    EXPECT_EQ(b.row25(1, 8), "abcdexxx");
    b.p.status.promptLine = "ab";
    // Set again because each call ends by resetting the width to 39 and emptying the prompt.
    b.p.status.inputWidth = 5;
    showPromptLine(b.p);
    EXPECT_EQ(b.row25(1, 8), "ab   xxx");
    EXPECT_EQ(b.p.status.inputWidth, 39);
    EXPECT_TRUE(b.p.status.promptLine.empty());
    EXPECT_EQ(b.machine.console.csrlin(), 25);
    // The cursor returns to the start of the prompt instead of staying behind its text.
    EXPECT_EQ(b.machine.console.pos(), 1);
}

TEST(PromptLine, ModeTwoStartsAtColumnFortyOne) {
    Bench b(2);
    b.p.status.promptLine = "question";
    showPromptLine(b.p);
    // Two blanks on either side of the eight letters fix both ends of the prompt.
    EXPECT_EQ(b.row25(39, 12), "  question  ");
    EXPECT_EQ(b.machine.console.pos(), 41);
}

TEST(PromptLine, EmptyLineShowsTheSavedStrip) {
    Bench b;
    b.machine.graphics.pset({5, 199}, 1);
    saveStrip(b.p);
    clearStrip(b.p);
    b.p.status.stripSaved = -1;
    showPromptLine(b.p);
    EXPECT_EQ(b.px(5, 199), 1);
}

// The prompt is dropped, not kept for later: the field is emptied although nothing was printed.
TEST(PromptLine, NothingShownWhileACommandFilePlaysFast) {
    Bench b;
    b.p.loop.playbackState = 2;
    b.p.status.promptLine = "hidden";
    showPromptLine(b.p);
    EXPECT_EQ(b.row25(1, 6), std::string(6, ' '));
    EXPECT_TRUE(b.p.status.promptLine.empty());
}

TEST(Strip, SaveClearAndPutBackRowsOneNinetyTwoToOneNinetyNine) {
    Bench b(2);
    // Opposite corners of the strip, plus one pixel just above it that must survive the clearing.
    b.machine.graphics.pset({0, 192}, 1);
    b.machine.graphics.pset({639, 199}, 1);
    b.machine.graphics.pset({320, 191}, 1);
    saveStrip(b.p);
    // Stops the test before the two reads below if the buffer is too short.
    ASSERT_GE(b.p.images.stripBuffer.size(), 2u);
    EXPECT_EQ(b.p.images.stripBuffer[0], 640);
    EXPECT_EQ(b.p.images.stripBuffer[1], 8);
    clearStrip(b.p);
    EXPECT_EQ(b.px(0, 192), 0);
    EXPECT_EQ(b.px(639, 199), 0);
    EXPECT_EQ(b.px(320, 191), 1);  // the drawing area keeps its last row
    putStripBack(b.p);
    EXPECT_EQ(b.px(0, 192), 1);
    EXPECT_EQ(b.px(639, 199), 1);
}

TEST(Strip, PutBackBeforeAnySaveShowsAnEmptyStrip) {
    Bench b;
    // Filling the strip first proves that putting back an unsaved image blanks what was there.
    b.machine.graphics.line({0, 192}, {319, 199}, 3, LineKind::filledBox);
    putStripBack(b.p);
    EXPECT_EQ(b.px(0, 192), 0);
    EXPECT_EQ(b.px(319, 199), 0);
}

}  // namespace
}  // namespace korv
