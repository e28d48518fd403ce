// The small machine-level services, with results worked out by hand from their rules.
#include "devices/machine_services.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace korv {
namespace {

// Start counts from 1. A field that does not exist gives length 0 and a start one past the text: 9
// for the eight characters of "AB|CD|EF".
TEST(DelimitedField, FieldsOfABarList) {
    struct Case {
        const char* text;
        const char* delimiter;
        int n;
        int start, length;
    } cases[] = {
        {"AB|CD|EF", "|", 1, 1, 2},   {"AB|CD|EF", "|", 2, 4, 2},
        {"AB|CD|EF", "|", 3, 7, 2},   {"AB|CD|EF", "|", 4, 9, 0},  // beyond the last field
        {"AB|CD|EF", "|", 255, 9, 0}, {"AB|CD|EF", "|", 0, 9, 0},  // there is no field 0
        {"AB||EF", "|", 2, 4, 0},                                  // an empty field
        {"AB|", "|", 2, 4, 0},                                     // an empty last field
        {"A,B|C", ",|", 2, 3, 3},  // only the first delimiter character counts
        {"", "|", 1, 1, 0},           {"ABC", "|", 1, 1, 3},
    };
    for (const auto& c : cases) {
        int16_t start = 99, length = 99;
        delimitedField(c.text, c.delimiter, c.n, start, length);
        EXPECT_EQ(start, c.start) << c.text << " " << c.n;
        EXPECT_EQ(length, c.length) << c.text << " " << c.n;
    }
}

TEST(DelimitedField, EmptyDelimiterLeavesStart) {
    // Without a delimiter the start keeps its old value and the length becomes -1, which sets this
    // apart from an empty field's 0.
    int16_t start = 5, length = 3;
    delimitedField("AB|CD", "", 1, start, length);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(length, -1);
}

// Field k begins at bit k * w, counted from the top bit of the first byte. With k = 1 and w = 5
// that is bits 5 to 9, 01110, or 14.
TEST(BitField, GetFields) {
    const std::array<uint8_t, 2> bytes{0x1B, 0x80};  // 00 01 10 11 | 1000 0000
    struct Case {
        int k, w, value;
    } cases[] = {
        {0, 2, 0},    {1, 2, 1},    {2, 2, 2}, {3, 2, 3},  // the fourth 2-bit field is 11
        {4, 2, 2},                                         // first field of the second byte
        {2, 3, 7},                                         // bits 6..8 straddle: 1 1 | 1
        {1, 5, 14},                                        // bits 5..9: 0 1 1 | 1 0
        {0, 8, 0x1B}, {1, 8, 0x80}, {7, 1, 1}, {8, 1, 1}, {9, 1, 0},
    };
    for (const auto& c : cases) {
        // The width goes by reference because it doubles as the error report: unchanged on
        // success, -1 on failure.
        int16_t w = static_cast<int16_t>(c.w), result = -99;
        bitFieldGet(bytes, c.k, w, result);
        EXPECT_EQ(w, c.w) << c.k << " " << c.w;
        EXPECT_EQ(result, c.value) << c.k << " " << c.w;
    }
}

TEST(BitField, PutStoresTheLowBitsOnly) {
    std::array<uint8_t, 2> straddle{0x00, 0x00};
    int16_t w = 3;
    // Bit 6 is the 2s place of the first byte and bit 8 the top of the second, giving 0x02 and
    // 0x80.
    bitFieldPut(straddle, 2, w, 5);  // bits 6..8 = 1 0 1
    EXPECT_EQ(straddle[0], 0x02);
    EXPECT_EQ(straddle[1], 0x80);

    std::array<uint8_t, 1> keep{0x3F};
    w = 2;
    bitFieldPut(keep, 0, w, 0xFE);  // low two bits 10 into bits 0..1
    EXPECT_EQ(keep[0], 0xBF);
    w = 2;
    bitFieldPut(keep, 3, w, 0);
    EXPECT_EQ(keep[0], 0xBC);
}

TEST(BitField, BadWidthOrPlaceSetsWidthMinusOne) {
    const std::pair<int, int> cases[] = {
        {0, 0},     {0, 9},
        {0, -1},    {-1, 2},  // k is 65535 to the machine: 131070 bits do not fit in 16 bits
        {32767, 2},           // fits in 16 bits, but lies beyond the two bytes
        {8, 2},               // bit 16: just past the data
        {5, 3},               // bits 15..17 would straddle past the end
    };
    for (auto [k, width] : cases) {
        std::array<uint8_t, 2> bytes{0x12, 0x34};
        int16_t w = static_cast<int16_t>(width), result = 77;
        bitFieldGet(bytes, k, w, result);
        EXPECT_EQ(w, -1) << k << " " << width;
        EXPECT_EQ(result, 77);
        // The failed read has set w to -1, so it is filled again; otherwise the write would be
        // refused for its width and not for its place.
        w = static_cast<int16_t>(width);
        bitFieldPut(bytes, k, w, 0xFF);
        EXPECT_EQ(w, -1) << k << " " << width;
        EXPECT_EQ(bytes[0], 0x12);
        EXPECT_EQ(bytes[1], 0x34);
    }
}

TEST(BitField, LastBitOfA16BitIndex) {
    std::vector<uint8_t> bytes(8192, 0);
    bytes[8191] = 0x01;
    int16_t w = 1, result = 0;
    bitFieldGet(bytes, -1, w, result);  // k 65535 x 1 = bit 65535, the last of 8192 bytes
    EXPECT_EQ(w, 1);
    EXPECT_EQ(result, 1);
}

TEST(FillWords, CountWordsFromTheStart) {
    ErrorContext errors;
    std::array<int16_t, 4> words{1, 2, 3, 4};
    fillWords(words, 2, 7, errors);
    EXPECT_EQ(words, (std::array<int16_t, 4>{7, 7, 3, 4}));
    fillWords(words, 0, 9, errors);
    EXPECT_EQ(words, (std::array<int16_t, 4>{7, 7, 3, 4}));
    fillWords(words, 4, -1, errors);
    EXPECT_EQ(words, (std::array<int16_t, 4>{-1, -1, -1, -1}));
    for (int count : {5, -1}) {
        try {
            fillWords(words, count, 0, errors);
            ADD_FAILURE() << count;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, err::illegalFunctionCall);
        }
    }
    // The refused calls were to write 0, so -1 here shows that the count is checked before the
    // first word is stored.
    EXPECT_EQ(words[0], -1);
}

// A count of 16, 200 or -1 clears the value, and 0 leaves it alone. 0x4001 right by 1 drops its
// low bit and gives 0x2000.
TEST(Shift, SixteenBitLogical) {
    struct Case {
        int16_t value;
        int count;
        int16_t left, right;
    } cases[] = {
        {0x4001, 1, static_cast<int16_t>(0x8002), 0x2000},
        {-2, 1, -4, 0x7FFF},  // zeros enter from the left: no sign copy
        {1, 15, -32768, 0},
        {-1, 0, -1, -1},
        {-1, 16, 0, 0},
        {-1, 200, 0, 0},
        {-1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        int16_t l = c.value, r = c.value;
        shiftLeft(l, c.count);
        shiftRight(r, c.count);
        EXPECT_EQ(l, c.left) << c.value << " " << c.count;
        EXPECT_EQ(r, c.right) << c.value << " " << c.count;
    }
}

TEST(CaseConversion, LettersOnly) {
    // @ and [ border A to Z, the backtick and { border a to z, so a range one too wide would show;
    // 0x82 checks that a code above 127 passes through.
    std::string s = "az AZ @[`{09\x82";
    upperCase(s);
    EXPECT_EQ(s, "AZ AZ @[`{09\x82");
    lowerCase(s);
    EXPECT_EQ(s, "az az @[`{09\x82");
}

TEST(FastTextWrite, CellsOfThePage) {
    VideoMemory v;
    fastTextWrite(v, "Hi", 2, 3, 0x1E, 0);  // (80 + 2) x 2 = 164
    EXPECT_EQ(v.bytes[164], 'H');
    EXPECT_EQ(v.bytes[165], 0x1E);
    EXPECT_EQ(v.bytes[166], 'i');
    EXPECT_EQ(v.bytes[167], 0x1E);
    fastTextWrite(v, "P", 2, 3, 0x70, 1);  // page 1: 4096 further
    EXPECT_EQ(v.bytes[4096 + 164], 'P');
    EXPECT_EQ(v.bytes[4096 + 165], 0x70);
    // (24 * 80 + 79) * 2 = 3998 on the page that starts at 3 * 4096. The B goes on to offset 4000,
    // behind the 25 rows, and does not return to row 1.
    fastTextWrite(v, "AB", 25, 80, 7, 3);  // the last cell of page 3, then on
    EXPECT_EQ(v.bytes[12288 + 3998], 'A');
    EXPECT_EQ(v.bytes[12288 + 4000], 'B');
}

TEST(FastTextWrite, RowLengthFromTheBiosColumnCount) {
    VideoMemory v;
    // The row length comes from this BIOS data word; no mode is set in the test.
    v.bios.setWord(BiosData::textColumns, 40);
    fastTextWrite(v, "X", 2, 3, 7, 0);  // (40 + 2) x 2 = 84
    EXPECT_EQ(v.bytes[84], 'X');
}

TEST(FastTextWrite, MonochromeGoesToTheOnePageOnScreen) {
    VideoMemory v;
    // 0x3B4 is the CRT controller port of a monochrome card, where the page number 2 counts for
    // nothing.
    v.bios.setWord(BiosData::crtPort, 0x03B4);
    fastTextWrite(v, "M", 2, 3, 7, 2);
    EXPECT_EQ(v.bytes[164], 'M');
    EXPECT_NE(v.bytes[2 * 4096 + 164], 'M');
}

TEST(FastTextWrite, MemoryRepeatsAndEndsAtTheWindow) {
    VideoMemory v;
    fastTextWrite(v, "W", 1, 1, 7, 4);  // 16384: the memory seen again from the start
    EXPECT_EQ(v.bytes[0], 'W');
    VideoMemory before;
    VideoMemory after;
    fastTextWrite(after, "Z", 1, 1, 7, 8);  // 32768: past the card
    EXPECT_EQ(after.bytes, before.bytes);
}

TEST(CommandTail, LengthTextAndCarriageReturn) {
    // The area keeps its 110 bytes; the count of 9 covers the space and the eight characters of
    // the name but not the carriage return.
    std::string area(110, 'x');
    commandTail(area, "FILE.MAC");
    EXPECT_EQ(area.size(), 110u);
    EXPECT_EQ(area[0], 9);
    EXPECT_EQ(area.substr(1, 10), " FILE.MAC\r");
    EXPECT_EQ(area[11], '\0');
    // What start-up takes: L characters from the third byte on.
    EXPECT_EQ(area.substr(2, area[0]), "FILE.MAC\r");

    // An empty tail has no leading space: the carriage return follows the count at once.
    commandTail(area, "");
    EXPECT_EQ(area[0], 0);
    EXPECT_EQ(area[1], '\r');

    // The space and 200 letters are cut to a count of 126, which is more than the area holds; its
    // last byte is still text.
    commandTail(area, std::string(200, 'q'));
    EXPECT_EQ(area.size(), 110u);
    EXPECT_EQ(static_cast<uint8_t>(area[0]), 126);
    EXPECT_EQ(area[1], ' ');
    EXPECT_EQ(area[109], 'q');

    std::string small(4, 'x');
    // Four bytes take the count 3, the space and the two letters, with no room for the carriage
    // return.
    commandTail(small, "AB");
    EXPECT_EQ(small, std::string("\x03 AB", 4));
}

}  // namespace
}  // namespace korv
