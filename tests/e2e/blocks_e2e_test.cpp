// The block menu and the text tools run headless: a box copied and placed, a block saved
// to a file and read back, a line of font text from the shipped font.
#include <gtest/gtest.h>

#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

Pixels square(int x0, int y0, int size) {
    Pixels s;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) s.insert({x, y});
    return s;
}

Pixels without(Pixels a, const Pixels& b) {
    for (const auto& q : b) a.erase(q);
    return a;
}

// A filled 11 x 11 box at (150, 100), kept; the cursor back at its corner.
const std::string box = "F2 Alt-R Right*10 Down*10 Enter y Left*10 Up*10 ";

TEST(BlockMenu, ABoxCopiedAndPlacedBesideItself) {
    // c marks (150,100)-(160,110); a carries the copy 30 pixels right; M places it (OR).
    std::vector<uint8_t> v = videoAfter(programHome("blocks-copy"),
                                        box + "F7 c Right*10 Down*10 Enter y F7 a Right*30 F7 M y");
    Pixels lit = litPixels(v, 1);
    Pixels want = square(150, 100, 11);
    for (const auto& q : square(180, 100, 11)) want.insert(q);
    // The cursor (colour 3 by XOR) stands at (180,100)-(180,101) on the copy.
    EXPECT_EQ(without(lit, {{180, 100}, {180, 101}}), without(want, {{180, 100}, {180, 101}}));
}

TEST(BlockMenu, ABlockSavedAndReadBackIsPlacedAgain) {
    const fs::path dir = programHome("blocks-file");
    // C writes the block (a memory image), e cuts the box out, O reads it back and places
    // it once with the replace action 50 pixels lower.
    std::vector<uint8_t> v =
        videoAfter(dir, box +
                            "F7 C Right*10 Down*10 Enter \"SQ\" Enter y F7 e Right*10 Down*10 "
                            "Enter y Down*50 F7 O \"SQ\" Enter y");
    // The name is completed with the current path: the data drive B: of a first run.
    const std::vector<uint8_t> file = readBytes(dir / "home" / "B" / "SQ.BLK");
    ASSERT_GE(file.size(), 11u);
    EXPECT_EQ(file[0], 0xFD);
    // 11 pixels are 22 bits, 3 bytes a row: (3 x 11) / 2 + 4 = 20 words, 40 bytes.
    EXPECT_EQ(file[5] | file[6] << 8, 40);
    EXPECT_EQ(file[7] | file[8] << 8, 22);
    EXPECT_EQ(file[9] | file[10] << 8, 11);
    Pixels lit = litPixels(v, 1);
    EXPECT_EQ(without(lit, {{150, 150}, {150, 151}}),
              without(square(150, 150, 11), {{150, 150}, {150, 151}}));
}

TEST(TextTools, FontTextFromTheShippedFont) {
    // Alt-T: the text, then Enter takes the default font FONT; the block is carried from
    // the left edge of the cursor's row and placed once with OR.
    std::vector<uint8_t> v =
        videoAfter(programHome("font-text"), "F6 Alt-T \"II\" Enter Enter F7 M y");
    Pixels lit = litPixels(v);
    ASSERT_FALSE(lit.empty());
    for (const auto& [x, y] : lit) {
        EXPECT_GE(y, 100);
        EXPECT_LT(y, 108);
        EXPECT_LT(x, 20);
    }
}

TEST(TextTools, TextAtTheCursorIsKept) {
    // The text cell of (150,100) is column 150 \ 8 + 2 = 20, row 100 \ 8 + 1 = 13: pixels
    // from (152, 96).
    std::vector<uint8_t> v = videoAfter(programHome("text-t"), "F6 t \"W\" Enter y");
    Pixels lit = litPixels(v);
    ASSERT_FALSE(lit.empty());
    for (const auto& [x, y] : lit)
        if (!(x == 150 && (y == 100 || y == 101))) {
            EXPECT_GE(x, 152);
            EXPECT_LT(x, 160);
            EXPECT_GE(y, 96);
            EXPECT_LT(y, 104);
        }
}

}  // namespace
}  // namespace korv::e2e
