/*
 * Checks the bytes writeGlyph leaves in a font file, with the current block as the glyph's picture
 * and queued keys as its input.
 */
#include "blocks/font_file.h"

#include <gtest/gtest.h>

#include "block_bench.h"

namespace korv {
namespace {

using testing::BlockBench;
using testing::Bytes;

TEST(GlyphWriter, CapitalAIntoANewFontFile) {
    BlockBench b;
    // An 8 by 8 block of the 320-pixel mode: 16 bits wide, W = 12.
    b.setBlock(16, 8, {0x00C0, 0x00C0, 0x00C0, 0x00C0, 0x00C0, 0x00C0, 0x00C0, 0x00C0});
    b.p.start.fileName = "F.FNT";
    b.type("A");
    writeGlyph(b.p);
    Bytes want(5 * 128, 0);
    want[0] = 'F';
    want[1] = 'B';
    // Entries take two bytes at twice the character code: 65 x 2 = 130.
    want[130] = 5;  // entry 65: record 5
    const int fields[] = {22,   0,    0,    64,   16,   8,    0xC0, 0xC0,
                          0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0,    0};
    // Records count from 1, so record 5 starts at 4 x 128 = 512.
    size_t at = 512;
    for (int v : fields) {
        want[at++] = static_cast<uint8_t>(v & 0xFF);
        want[at++] = static_cast<uint8_t>(v >> 8);
    }
    // The 16 fields fill 32 bytes; the record's other 96 are blanks, not zeros.
    std::fill(want.begin() + static_cast<long>(at), want.end(), ' ');
    EXPECT_EQ(b.file("F.FNT"), want);
}

TEST(GlyphWriter, ASecondGlyphGoesAfterTheFirstAndTheBlankSetsTheSpacing) {
    BlockBench b;
    b.setBlock(16, 8, {});
    b.p.start.fileName = "F.FNT";
    b.type("A");
    writeGlyph(b.p);
    b.type("B");
    writeGlyph(b.p);
    // The blank stores its two numbers in its own entry and adds no record, so the file stays at
    // six.
    b.type(" 10\r3\r");
    writeGlyph(b.p);
    const Bytes f = b.file("F.FNT");
    ASSERT_EQ(f.size(), 6u * 128);
    EXPECT_EQ(f[132], 6);                 // entry 66: record 6
    EXPECT_EQ(f[64] | f[65] << 8, 1283);  // 10 x 128 + 3
    EXPECT_EQ(f[640], 22);
}

TEST(GlyphWriter, AnExtendedKeyDefinesNothing) {
    BlockBench b;
    b.setBlock(16, 8, {});
    b.p.start.fileName = "F.FNT";
    // After the zero byte, 'H' is a scan code, not the letter.
    b.key(std::string{'\0', 'H'});
    writeGlyph(b.p);
    EXPECT_TRUE(b.file("F.FNT").empty());
}

}  // namespace
}  // namespace korv
