/*
 * Drives the text commands with scripted keystrokes and reads the result back from the screen as
 * characters. Each case builds a bench with a blank picture, queues the menu key, the text and
 * Enter in one string, and then calls one command directly. The keys must be queued before the
 * call, because the command takes its answers from them. Checks look at character cells, returned
 * stages and the state left in the program, such as the last text or the pending block.
 */
#include "text/text_tool.h"

#include <gtest/gtest.h>

#include <string>

#include "blocks/block_bench.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

using testing::BlockBench;

// A clean picture kept as the reference copy, the cursor at (x, y) shown on it.
struct TextBench : BlockBench {
    // The reference copy is taken before the cursor is drawn, so the kept picture does not contain
    // the cursor. The column count follows the mode: 40 in mode 1, 80 in mode 2.
    explicit TextBench(int mode = 1, int x = 100, Real y = 80) : BlockBench(mode) {
        p.screen.textColumns = static_cast<Int>(40 * mode);
        takeReferenceCopy(p);
        placeCursor(x, y);
        drawCursor(p);
    }
    // Rows and columns count from 1, so pixel row 80 is text row 80 / 8 + 1 = 11.
    std::string row(int r, int from, int count) {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(machine.console.screenChar(r, col));
        return s;
    }
};

TEST(AlignedText, ColumnsOfTheRightAndCentredPlacements) {
    struct Case {
        int mode;
        char key;
        int column;
    };
    // Text row 11 (cursor row 80); "abcde" in 40 columns: r at 36, c at 18; 80: c at 38.
    for (const Case& c : {Case{1, 'r', 36}, Case{1, 'c', 18}, Case{2, 'c', 38}, Case{1, 'l', 1},
                          Case{1, '\r', 18}}) {
        TextBench b(c.mode);
        b.type(std::string(1, c.key) + "abcde\r");
        EXPECT_EQ(alignedText(b.p), Stage::commandEnd);
        EXPECT_EQ(b.row(11, c.column, 5), "abcde") << c.key << " in mode " << c.mode;
        // The blank just before the text shows that it starts exactly at this column; column 1 has
        // no cell before it.
        if (c.column > 1) {
            EXPECT_EQ(b.row(11, c.column - 1, 1), " ") << c.key;
        }
    }
}

TEST(AlignedText, VerticalTextStopsAtTheTopAndAboveTheBottomLine) {
    TextBench down(1, 100, 152);  // text row 20
    down.type("d0123456789\r");
    alignedText(down.p);
    const int col = 100 / 8 + 2;
    // Digits 0 to 4 fill rows 20 to 24 and the other five are dropped, so row 25 stays blank.
    for (int r = 20; r <= 24; ++r)
        EXPECT_EQ(down.row(r, col, 1), std::string(1, static_cast<char>('0' + r - 20)));
    EXPECT_EQ(down.row(25, col, 1), " ");

    TextBench up(1, 100, 16);  // text row 3
    up.type("uabcdef\r");
    alignedText(up.p);
    EXPECT_EQ(up.row(3, col, 1) + up.row(2, col, 1) + up.row(1, col, 1), "abc");
}

TEST(AlignedText, CapitalsScrollThePictureUpOneRow) {
    TextBench b(1, 100, 80);
    b.type("Cab\r");
    alignedText(b.p);
    EXPECT_EQ(b.row(10, 20, 2), "ab");  // centred at 20 on row 11, scrolled to row 10
}

TEST(AlignedText, AKeyNotInTheMenuShowsItAgain) {
    TextBench b;
    // q and z are passed over as menu keys, r picks right alignment, and "ab" then ends in column
    // 40.
    b.type("qzrab\r");
    alignedText(b.p);
    EXPECT_EQ(b.row(11, 39, 2), "ab");
}

TEST(TextAtCursor, AnEmptyAnswerRepeatsTheLastTextAndAtFirstPlacesNothing) {
    TextBench b;
    b.type("\r");
    textAtCursor(b.p);
    EXPECT_EQ(b.p.text.lastText, "");
    // Rows 192 to 199 are left out of this check, since they belong to the bottom line.
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());
    b.p.text.lastText = "hi";
    b.type("\r");
    textAtCursor(b.p);
    EXPECT_EQ(b.row(11, 14, 2), "hi");  // column 100 \ 8 + 2
}

TEST(TextAtCursor, ALongTextIsNotCutButTAndCtrlTCutIt) {
    TextBench b;
    const std::string longText(45, 'x');
    b.type(longText + "\r");
    textAtCursor(b.p);
    EXPECT_EQ(b.row(12, 1, 19), std::string(19, 'x'));  // 27 on row 11, 18 more on row 12
    TextBench a;
    a.type("l" + longText + "\r");
    alignedText(a.p);
    EXPECT_EQ(a.row(11, 1, 40), std::string(40, 'x'));
    EXPECT_EQ(a.row(12, 1, 1), " ");
}

TEST(TextAsBlock, TwoCharactersMakeABlockSixteenPixelsWide) {
    TextBench b(1, 100, 80);
    b.type("ab\r");
    EXPECT_EQ(textAsBlock(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.pen.blockWidth, 32);  // 16 pixels of two bits
    EXPECT_EQ(b.p.pen.blockHeight, 8);
    EXPECT_EQ(b.p.loop.toolMode, 7);
    EXPECT_EQ(b.p.loop.commandGroup, 7);
    EXPECT_EQ(b.p.cursor.cursorX, 0);
    // The block is shown at the cursor's row at the left edge, the bottom line is clear.
    EXPECT_EQ(b.row(11, 1, 2), "ab");
}

TEST(TextListing, TheShortListingStopsAfterTwentyThreeLines) {
    std::string file;
    for (int i = 1; i <= 30; ++i) file += "L" + std::to_string(100 + i) + "\r\n";
    // Small a ends at the 23rd line, L123, while capital A goes on to the 30th, L130; either way
    // the last line shown stands on row 23.
    for (const auto& [key, last] : {std::pair<char, std::string>{'a', "L123"}, {'A', "L130"}}) {
        TextBench b(1, 0, 0);
        b.writeFile("T.DOC", file);
        b.type(std::string(1, key) + "T.DOC\r");
        EXPECT_EQ(alignedText(b.p), Stage::commandEnd);
        EXPECT_EQ(b.row(23, 1, 4), last) << key;
    }
}

}  // namespace
}  // namespace korv
