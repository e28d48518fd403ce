/*
 * Checks the small helpers for keys, image sizes, angles, strings and word tables, which take
 * their input as arguments and are compared with results worked out by hand.
 */
#include "program/helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korv {
namespace {

constexpr float degPerRad = 180.0f / 3.141592f;

TEST(Helpers, ScanCodeOfExtendedKeysOnly) {
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    EXPECT_EQ(scanCodeOf(std::string("\0H", 2)), 72);
    EXPECT_EQ(scanCodeOf("a"), 0);
    EXPECT_EQ(scanCodeOf(""), 0);
}

TEST(Helpers, ImageWordsOfTheInitialBlock) {
    EXPECT_EQ(imageWords(8, 8), 8);  // (15 \ 8 x 8) \ 2 + 4
    EXPECT_EQ(imageWords(640, 192), 7684);
}

TEST(Helpers, MirrorByteReversesTheFourPixels) {
    // Pairs 00 01 10 11 become 11 10 01 00; the two bits inside a pair keep their order.
    EXPECT_EQ(mirrorByte(0x1B), 0xE4);
    EXPECT_EQ(mirrorByte(0xC0), 0x03);
    EXPECT_EQ(mirrorByte(0xFF), 0xFF);
}

// The expected angles fit cutting to a whole right angle towards zero and then adding the step:
// both 45 and -10 give 0 + 90.
TEST(Helpers, NextRightAngle) {
    struct Case {
        int step;
        float fromDeg;
        float toDeg;
    } cases[] = {
        {90, 90, 180}, {-90, 90, 0}, {90, -10, 90}, {90, 0, 90}, {90, 45, 90}, {-90, 0, -90},
    };
    for (auto c : cases) {
        float got = nextRightAngle(c.step, c.fromDeg / degPerRad, degPerRad) * degPerRad;
        EXPECT_NEAR(got, c.toDeg, 1e-3) << c.step << " from " << c.fromDeg;
    }
}

TEST(Helpers, LastColumns) {
    // Padding adds at most ten blanks and stops at 39 columns, so 35 characters get four.
    EXPECT_EQ(lastColumns("abcde"), "abcde" + std::string(10, ' '));
    std::string fifty(50, 'x');
    fifty[11] = 'A';  // the first of the last 39
    EXPECT_EQ(lastColumns(fifty), fifty.substr(11));
    EXPECT_EQ(lastColumns(std::string(35, 'y')), std::string(35, 'y') + "    ");
}

TEST(Helpers, TextHelpers) {
    EXPECT_EQ(dropLastChar(""), "");
    EXPECT_EQ(dropLastChar("ab"), "a");
    EXPECT_EQ(dropRight("abcdef", 2), "abcd");
    EXPECT_EQ(dropRight("ab", 5), "");
    EXPECT_EQ(menuEntryOf("box|Box filled||Alt box 48"), "box");
    EXPECT_EQ(menuEntryOf("no fields"), "no fields");
    EXPECT_EQ(firstWord("CAT.PIC rest"), "CAT.PIC");
    EXPECT_EQ(firstWord("single"), "single");
}

TEST(Helpers, TableWordReadsLittleEndianRowsOfEighteen) {
    std::string t(36, '\0');
    t[18 * 1 + 3 - 1] = 0x34;  // row 1, column 3
    t[18 * 1 + 3] = 0x12;
    EXPECT_EQ(tableWord(t, 3, 1), 0x1234);
    t[0] = static_cast<char>(0xFF);
    t[1] = static_cast<char>(0xFF);
    EXPECT_EQ(tableWord(t, 1, 0), -1);
}

}  // namespace
}  // namespace korv
