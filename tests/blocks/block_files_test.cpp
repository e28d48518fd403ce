/*
 * Writes the current block to disk and reads it back, with the form following the extension of
 * start.fileName: .DAT a list of integers, .BAS program text with DATA lines, .BLK a memory image.
 * Each test sets a block or a file in a fresh BlockBench, sets the name, then makes one call and
 * compares raw bytes or array words. Reading also updates the pen's width and height, while
 * unusable input ends in a RuntimeError or a beep.
 */
#include "blocks/block_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_bench.h"
#include "store/block_image.h"

namespace korv {
namespace {

using testing::BlockBench;
using testing::Bytes;
using testing::bytesOf;

// 16 bits by 8 rows: imageWords = (2 bytes x 8 rows) / 2 + 4 = 12.
void sixteenByEight(BlockBench& b) {
    // Two header words and eight data words make 10 of the 12; the last two stay 0 because
    // setBlock clears the array first.
    b.setBlock(16, 8, {1, 2, 3, 4, 5, 6, 7, 8});
}

TEST(BlockFileWrite, IntegerListOfASixteenByEightBlock) {
    BlockBench b;
    sixteenByEight(b);
    b.p.start.fileName = "B.DAT";
    writeBlockFileNamed(b.p);
    // First line W - 1 = 11 as PRINT writes it; then the 12 words on one line.
    EXPECT_EQ(b.file("B.DAT"), bytesOf(" 11 \r\n 16  8  1  2  3  4  5  6  7  8  0  0 \r\n\x1a"));
}

TEST(BlockFileWrite, ProgramTextOfFortyWordsHasTwoDataLines) {
    BlockBench b;
    // 16 bits by 36 rows: (2 x 36) / 2 + 4 = 40 words.
    std::vector<int16_t> data;
    // Each word holds its own index, so a dropped or shifted one shows in the output; word 5 is
    // negative to check the sign.
    for (int i = 2; i < 40; ++i) data.push_back(static_cast<int16_t>(i == 5 ? -7 : i));
    b.setBlock(16, 36, data);
    auto& t = b.p.msg.promptText;
    t[100] = "10 DIM B%(";
    t[101] = "):FOR I=0 TO";
    t[102] = ":READ B%(I):NEXT";
    t[103] = "DATA ";
    b.p.start.fileName = "B.BAS";
    writeBlockFileNamed(b.p);
    // The first DATA line takes words 0 to 33, header included, and the second the remaining six,
    // 34 to 39.
    std::string first = " 20001 DATA 16,36,2,3,4,-7";
    for (int i = 6; i < 34; ++i) first += "," + std::to_string(i);
    std::string second = " 20002 DATA 34";
    for (int i = 35; i < 40; ++i) second += "," + std::to_string(i);
    EXPECT_EQ(b.file("B.BAS"), bytesOf("10 DIM B%( 39 ):FOR I=0 TO 39 :READ B%(I):NEXT\r\n" +
                                       first + "\r\n" + second + "\r\n\x1a"));
}

TEST(BlockFileWrite, MemoryImageHoldsTheWordsAfterTheHeader) {
    BlockBench b;
    b.setBlock(16, 8, {0x1234, -1});
    b.p.start.fileName = "B.BLK";
    writeBlockFileNamed(b.p);
    // The length 24 is 12 words of 2 bytes; words are stored low byte first, so 0x1234 appears as
    // 0x34, 0x12.
    Bytes want = {0xFD, 0, 0, 0, 0, 24, 0, 16, 0, 8, 0, 0x34, 0x12, 0xFF, 0xFF};
    want.resize(7 + 24, 0);
    want.push_back(0x1A);
    EXPECT_EQ(b.file("B.BLK"), want);
}

TEST(BlockFileRead, IntegerListBackIntoTheBlock) {
    BlockBench b;
    b.writeFile("B.DAT", " 11 \r\n 16  8  1  2  3  4  5  6  7  8  0  0 \r\n");
    // A different size beforehand, so the 16 and 8 checked below can only come from the file.
    b.setBlock(8, 1, {});
    b.p.start.fileName = "B.DAT";
    ASSERT_TRUE(readBlockFileNamed(b.p));
    EXPECT_EQ(b.p.pen.blockWidth, 16);
    EXPECT_EQ(b.p.pen.blockHeight, 8);
    EXPECT_EQ(b.p.images.blockImage[9], 8);
}

TEST(BlockFileRead, MemoryImageMakesTheOldBlockTheSpare) {
    BlockBench b;
    // Length 8 covers four words: width 4, height 2, 0x55AA and 0.
    Bytes file = {0xFD, 0, 0, 0, 0, 8, 0, 4, 0, 2, 0, 0xAA, 0x55, 0, 0, 0x1A};
    b.writeFile("M.BLK", file);
    b.setBlock(8, 2, {0x0102});
    b.p.block.spareWords = 0;
    b.p.start.fileName = "M.BLK";
    ASSERT_TRUE(readBlockFileNamed(b.p));
    const ImageArray& a = b.p.images.blockImage;
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a[2], 0x55AA);
    // Word j of the spare at 8192 - j.
    EXPECT_EQ(a[8192], 8);
    EXPECT_EQ(a[8191], 2);
    EXPECT_EQ(a[8190], 0x0102);
}

TEST(BlockFileRead, AMissingNameIsTriedAgainWithTheBlockExtension) {
    BlockBench b;
    b.writeFile("X.BLK", Bytes{0xFD, 0, 0, 0, 0, 4, 0, 6, 0, 3, 0, 0x1A});
    // No X.DAT exists; the name that worked replaces the one asked for.
    b.p.start.fileName = "X.DAT";
    ASSERT_TRUE(readBlockFileNamed(b.p));
    EXPECT_EQ(b.p.start.fileName, "X.BLK");
    EXPECT_EQ(b.p.pen.blockWidth, 6);
    EXPECT_EQ(b.p.pen.blockHeight, 3);
}

TEST(BlockFileRead, BadFilesLeaveTheArrayAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        int error;  // 0: no error, a beep and nothing read
    };
    // The first number is the last index, so 9000 lies beyond the array's 8192 and " 3 " promises
    // four words where two follow.
    const std::vector<Case> cases = {
        {"L.DAT", " 9000 \r\n 1 2\r\n", 9},  // more words than the block array holds
        {"N.DAT", " -3 \r\n", 9},
        {"S.DAT", " 3 \r\n 1 2", 62},  // input past the end
        {"I.BLK", "\xFCxxxxxxxx", 0},  // not a memory image
    };
    for (const Case& c : cases) {
        BlockBench b;
        b.writeFile(c.name, c.bytes);
        b.setBlock(8, 1, {0x0F0F});
        b.p.start.fileName = c.name;
        if (c.error != 0) {
            try {
                readBlockFileNamed(b.p);
                ADD_FAILURE() << c.name << " was read";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.code, c.error) << c.name;
            }
        } else {
            EXPECT_FALSE(readBlockFileNamed(b.p)) << c.name;
            EXPECT_FALSE(b.host.audio.empty()) << c.name;
        }
        EXPECT_EQ(b.p.images.blockImage.size(), blockArrayWords) << c.name;
        // Closes what a read that threw may have left open, before the bench removes its folder.
        b.machine.files.closeAll();
    }
}

}  // namespace
}  // namespace korv
