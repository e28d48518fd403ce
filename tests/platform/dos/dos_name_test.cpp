/*
 * Checks how text becomes an 8.3 name and what such names then match. Typed names go through
 * parseDosName, which upper-cases and shortens them, while host names go through dosNameOfHost,
 * which refuses what does not fit. The parsed names feed the device check and the wildcard
 * comparison. The flag given to parseDosName decides whether * and ? are accepted.
 */
#include "dos/dos_name.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// Letters past the eighth of the name and the third of the extension are dropped without an error.
// A trailing point leaves no trace in the text.
TEST(DosName, UpperCasesAndCutsTo83) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"cat.pic", "CAT.PIC"},  {"LONGFILENAME.TEXT", "LONGFILE.TEX"},
        {"abc.", "ABC"},         {"a", "A"},
        {"ABC.DEFG", "ABC.DEF"}, {"x-1_2.$$$", "X-1_2.$$$"},
    };
    for (auto c : cases) {
        auto n = parseDosName(c.in, false);
        ASSERT_TRUE(n) << c.in;
        EXPECT_EQ(n->text(), c.out) << c.in;
    }
}

TEST(DosName, RefusesForbiddenCharactersAndShapes) {
    // The literal with \x01 is split in two because a hex escape would otherwise take the B as
    // another digit.
    for (std::string bad : std::initializer_list<std::string>{"A.B.C",
                                                              ".TXT",
                                                              "",
                                                              "A*B",
                                                              "A?",
                                                              "A\"B",
                                                              "A+B",
                                                              "A,B",
                                                              "A/B",
                                                              "A:B",
                                                              "A;B",
                                                              "A<B",
                                                              "A=B",
                                                              "A>B",
                                                              "A[B",
                                                              "A]B",
                                                              "A|B",
                                                              "A\\B",
                                                              std::string("A\x01"
                                                                          "B"),
                                                              std::string("A\x7f"),
                                                              std::string("\x1f")})
        EXPECT_FALSE(parseDosName(bad, false)) << bad;
    // The same characters are refused above; the flag alone makes them acceptable.
    EXPECT_TRUE(parseDosName("A*B.?", true));
}

TEST(DosName, HostNamesOutside83AreInvisible) {
    EXPECT_EQ(dosNameOfHost("photo.pic")->text(), "PHOTO.PIC");
    // In order: a base over 8 letters, an extension over 3, no base, a bare trailing point, and a
    // forbidden plus sign. Unlike typed names, these are not cut to fit.
    for (const char* n : {"longfilename.pic", "a.text", ".hidden", "a.", "a b+c"})
        EXPECT_FALSE(dosNameOfHost(n)) << n;
}

TEST(DosName, ReservedDevices) {
    // An extension does not free a device name: aux.txt and LPT9.X are still reserved. COM and LPT
    // need one digit from 1 to 9, hence the refusals of COM0 and LPT10 below.
    for (const char* n : {"CON", "prn", "aux.txt", "NUL", "COM1", "lpt1", "LPT9.X"})
        EXPECT_TRUE(isReservedDevice(*parseDosName(n, false))) << n;
    for (const char* n : {"CONS", "LPT", "COM0", "LPT10", "NULL"})
        EXPECT_FALSE(isReservedDevice(*parseDosName(n, false))) << n;
}

TEST(DosName, FcbWildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"AB?", "AB", true},
        {"AB?", "ABC", true},
        {"AB?", "ABCD", false},
        {"FIL*NAM.*", "FILE.TXT", true},
        {"FIL*NAM.*", "FILXXXXX.Z", true},
        {"*X.*", "ABC.D", true},
        {"*.*", "A", true},
        {"*.*", "ABC.PIC", true},
        {"*.", "ABC", true},
        {"*.", "ABC.PIC", false},
        {"*", "ABC", true},
        {"*", "ABC.PIC", false},
        {"*.PIC", "A.PIC", true},
        {"*.PIC", "A.PIX", false},
        {"?.P?C", "A.PC", false},
        {"?.P??", "A.P", true},
        {"A.*", "AB.C", false},
        {"CAT.PIC", "CAT.PIC", true},
    };
    for (auto c : cases) {
        EXPECT_EQ(wildcardMatch(*parseDosName(c.pattern, true), *parseDosName(c.name, false)),
                  c.match)
            << c.pattern << " " << c.name;
    }
}

}  // namespace
}  // namespace korv
