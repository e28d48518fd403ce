// The 56-byte records of the printer table: name in bytes 1-19, width in 20-23, three
// control strings right-aligned in 24-33, 34-43 and 44-53.  Records are written out here
// byte by byte from that layout.
#include "print/printer_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace korv {
namespace {

using Bytes = std::array<uint8_t, printerRecordLength>;

// Text shorter than a record leaves zero bytes at the end, and text beyond 56 characters is
// dropped.
Bytes bytesOf(const std::string& s) {
    Bytes b{};
    for (size_t i = 0; i < b.size() && i < s.size(); ++i) b[i] = static_cast<uint8_t>(s[i]);
    return b;
}

// The pieces are 19 + 4 + 3 x 10 + 3 = 56 bytes. The name keeps its trailing blanks, while the
// control strings lose the leading blanks that right-align them.
TEST(PrinterTable, FieldsAreReadAsLaidOut) {
    const Bytes b = bytesOf(
        "Wide printer       "
        " 136"
        "       \x1b@\x0f"
        "        \x1bM"
        "         \x12"
        "xyz");
    const PrinterRecord r = parsePrinterRecord(b);
    EXPECT_EQ(r.name, "Wide printer       ");
    EXPECT_EQ(r.width, 136);
    EXPECT_EQ(r.codes[0], "\x1b@\x0f");
    EXPECT_EQ(r.codes[1], "\x1bM");
    EXPECT_EQ(r.codes[2], "\x12");
}

TEST(PrinterTable, ARecordNeverWrittenReadsBlank) {
    const PrinterRecord r = parsePrinterRecord(Bytes{});
    EXPECT_EQ(r.name, std::string(19, ' '));
    EXPECT_EQ(r.width, 0);
    for (const std::string& c : r.codes) EXPECT_EQ(c, "");
}

// A number too large for Int, such as 9E99, gives 0 just as letters do, while &H is read as
// hexadecimal and a fraction is rounded, 99.6 to 100.
TEST(PrinterTable, GarbageInTheWidthReadsAsNoWidth) {
    struct Case {
        std::string width;
        Int want;
    } cases[] = {{" 80 ", 80},  {"-12 ", -12}, {"9E99", 0},
                 {"&HFF", 255}, {"abc ", 0},   {"99.6", 100}};
    for (const Case& c : cases) {
        const Bytes b = bytesOf(std::string(19, 'n') + c.width + std::string(33, ' '));
        EXPECT_EQ(parsePrinterRecord(b).width, c.want) << c.width;
    }
}

// The fill of # shows which bytes the formatter leaves alone: the last three. Names and control
// strings are cut at their end, to 19 and 10 characters.
TEST(PrinterTable, WrittenRecordsAreCutPaddedAndKeepTheirLastBytes) {
    Bytes b;
    b.fill('#');
    PrinterRecord r{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 96, {"0123456789AB", "", "\x1b"}};
    formatPrinterRecord(r, b);
    const std::string got(b.begin(), b.end());
    EXPECT_EQ(got,
              "ABCDEFGHIJKLMNOPQRS"
              " 96 "
              "0123456789"
              "          "
              "         \x1b"
              "###");
    // The minus takes the place of the blank before a positive number, so -5 starts in the first
    // column of the width.
    PrinterRecord negative{"N", -5, {"a", "b", "c"}};
    formatPrinterRecord(negative, b);
    EXPECT_EQ(std::string(b.begin() + 19, b.begin() + 23), "-5  ");
}

}  // namespace
}  // namespace korv
