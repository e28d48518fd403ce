// Control strings typed on the printer page as character codes separated by blanks, and
// shown again as the codes with their leading blanks.
#include "setup/printer_page.h"

#include <gtest/gtest.h>

#include <string>

namespace korv {
namespace {

TEST(PrinterPage, TypedCodesBecomeCharacters) {
    struct Case {
        std::string typed, want;
    } cases[] = {
        {"27 64", "\x1b@"},
        {"15", "\x0f"},
        {" 27", std::string("\0\x1b", 2)},  // a leading blank is a character 0
        {"27  64", std::string("\x1b\0@", 3)},
        {"", ""},
        {"x", std::string("\0", 1)},  // no number: code 0
    };
    for (const Case& c : cases) EXPECT_EQ(codesFromText(c.typed), c.want) << c.typed;
}

TEST(PrinterPage, ACodeAbove255IsRefused) {
    EXPECT_THROW(codesFromText("256"), RuntimeError);
}

TEST(PrinterPage, CodesAreShownAsNumbersWithLeadingBlanks) {
    EXPECT_EQ(textFromCodes("\x1b@"), " 27 64");
    EXPECT_EQ(textFromCodes(""), "");
}

}  // namespace
}  // namespace korv
