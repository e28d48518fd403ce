#include "text/font_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blocks/block_bench.h"
#include "blocks/font_file.h"

namespace korv {
namespace {

using testing::BlockBench;
using testing::Bytes;

const std::filesystem::path dataDir =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";

void putWord(Bytes& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A font file built by hand: the index, then one record per glyph (16 bits by 8 rows,
// advance 64): A a bar down the first column, B a bar along the top row.
Bytes handFont(int spacing) {
    Bytes f(7 * 128, ' ');
    std::fill(f.begin(), f.begin() + 512, 0);
    f[0] = 'F';
    f[1] = 'B';
    putWord(f, 64, spacing);
    putWord(f, 130, 5);  // A
    putWord(f, 132, 6);  // B
    for (int g = 0; g < 2; ++g) {
        const size_t r = 512 + 128 * static_cast<size_t>(g);
        const int fields[] = {22, 0, 0, 64, 16, 8};
        for (int i = 0; i < 6; ++i) putWord(f, r + 2 * static_cast<size_t>(i), fields[i]);
        for (int row = 0; row < 8; ++row) {
            const int w = g == 0 ? 0x00C0 : (row == 0 ? 0xFFFF : 0);
            putWord(f, r + 12 + 2 * static_cast<size_t>(row), w);
        }
        putWord(f, r + 28, 0);
        putWord(f, r + 30, 0);
    }
    return f;
}

FontLine setLine(BlockBench& b, const std::string& text, int spacing = 1283) {
    b.writeFile("F.FNT", handFont(spacing));
    b.p.start.fileName = "F.FNT";
    b.machine.graphics.clear();
    font::openFontFile(b.p, 1);
    FontLine line = setFontLine(b.p, text);
    b.machine.files.close(1);
    return line;
}

bool barDown(const BlockBench& b, int x) {
    for (int y = 0; y < 8; ++y)
        if (b.px(x, y) == 0) return false;
    return b.px(x, 8) == 0;
}

bool barAcross(const BlockBench& b, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
        if (b.px(x, 0) == 0 || b.px(x, 1) != 0) return false;
    return b.px(x0 - 1, 0) == 0 && b.px(x1 + 1, 0) == 0;
}

TEST(FontText, SmallLettersFallBackToCapitals) {
    BlockBench b;
    // 1283 in the 320-pixel mode: space 10 x 0.5 = 5, gap 3 x 0.5 = 1.5, rounded to 2.
    FontLine line = setLine(b, "Ab");
    EXPECT_TRUE(barDown(b, 0));
    EXPECT_TRUE(barAcross(b, 10, 17));  // pen 0 + 8 + 2
    EXPECT_EQ(line.pen, 20);
    EXPECT_EQ(line.lowest, 8);
}

TEST(FontText, TheBlankMovesBySpaceWidthAndAMissingGlyphNotAtAll) {
    BlockBench b;
    FontLine spaced = setLine(b, "A B");
    EXPECT_TRUE(barAcross(b, 15, 22));  // 10 + 5
    EXPECT_EQ(spaced.pen, 25);
    FontLine question = setLine(b, "A?");
    EXPECT_EQ(question.pen, 10);
}

TEST(FontText, SpacingAndAdvanceInTheSixHundredFortyPixelMode) {
    BlockBench b(2);
    // 1283: space 10, gap 3; advance 64 is 16 pixels; the 16-bit glyph is 16 pixels.
    FontLine line = setLine(b, "A B");
    EXPECT_EQ(b.px(0, 0), 1);
    EXPECT_EQ(b.px(1, 0), 1);
    EXPECT_EQ(b.px(2, 0), 0);
    EXPECT_TRUE(barAcross(b, 29, 44));  // 16 + 3, then the blank's 10
    EXPECT_EQ(line.pen, 48);
}

TEST(FontText, NoSpacingWordGivesTenAndThree) {
    BlockBench b;
    FontLine line = setLine(b, "A B", 0);
    EXPECT_TRUE(barAcross(b, 21, 28));  // 0 + 8 + 3, then 10
    EXPECT_EQ(line.pen, 32);
}

TEST(FontText, AGlyphThatDoesNotFitEndsTheLineAtTheLastBlank) {
    BlockBench b;
    // 33 capitals reach past 320 pixels: the pen goes back to the last blank.
    FontLine line = setLine(b, "AA " + std::string(40, 'A'));
    EXPECT_EQ(line.pen, 20);
}

TEST(FontData, TheShippedFontDrawsTheScreenFontsLetters) {
    BlockBench b;
    std::filesystem::copy_file(dataDir / "FONT.FNT", b.dir / "FONT.FNT");
    b.p.start.fileName = "FONT.FNT";
    b.machine.console.locate(10, 1);
    b.machine.console.print("H");
    font::openFontFile(b.p, 1);
    setFontLine(b.p, "H");
    b.machine.files.close(1);
    // H uses the cell's columns from its first lit one: the glyph is the cell cut there.
    int first = 8;
    for (int x = 0; x < 8 && first == 8; ++x)
        for (int y = 72; y < 80; ++y)
            if (b.px(x, y)) first = x;
    for (int y = 0; y < 8; ++y)
        for (int x = first; x < 8; ++x)
            EXPECT_EQ(b.px(x - first, y) != 0, b.px(x, 72 + y) != 0) << x << "," << y;
}

TEST(FontData, TheCommittedFontIsTheGeneratorsOutput) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("korv-font-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    const std::string cmd =
        "python3 '" + (dataDir / "make_font.py").string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(testing::readFileBytes(out / "FONT.FNT"),
              testing::readFileBytes(dataDir / "FONT.FNT"));
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

TEST(FontText, AFileWithoutTheSignatureIsReportedAndClosed) {
    BlockBench b;
    Bytes f = handFont(1283);
    f[0] = 'X';
    b.writeFile("FT.FNT", f);
    b.p.msg.promptText[104] = "Not a font file";
    b.type("A\rFT\rx");  // the text, the font file's name, the key that ends the report
    EXPECT_EQ(fontText(b.p), Stage::undo);
    EXPECT_FALSE(b.machine.files.isOpen(1));
}

TEST(FontText, AMissingFontFileIsFileNotFoundBeforeTheScreenIsCleared) {
    BlockBench b;
    b.machine.graphics.pset({5, 5}, 2);
    b.type("A\rNONE\r");
    try {
        fontText(b.p);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 53);
    }
    EXPECT_EQ(b.px(5, 5), 2);
}

TEST(FontText, TheRenderedLineIsCarriedFromTheLeftEdge) {
    BlockBench b;
    b.writeFile("FT.FNT", handFont(1283));
    b.placeCursor(100, 60);
    b.type("Ab\rFT\r");
    EXPECT_EQ(fontText(b.p), Stage::screenRefresh);
    // The block (0,0)-(pen 20, lowest row 8): 21 pixels, 42 bits by 9 rows.
    EXPECT_EQ(b.p.pen.blockWidth, 42);
    EXPECT_EQ(b.p.pen.blockHeight, 9);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::blockCursor);
    EXPECT_EQ(b.p.cursor.cursorX, 0);
    EXPECT_NE(b.px(0, 60), 0);   // A's bar, shown with exclusive-or at the cursor
    EXPECT_NE(b.px(12, 60), 0);  // B's bar
}

}  // namespace
}  // namespace korv
