// The virtual printer's paper at 144 dots an inch with margins of a quarter inch (36
// pixels): dots of graphics columns 1/60 inch (2.4 pixels) apart, dot rows 1/72 inch
// (2 pixels) apart, characters of the 8 x 8 generator in cells of 1/pitch inch.
#include "devices/paper.h"

#include <gtest/gtest.h>

#include <string>

namespace korv {
namespace {

bool inkNear(const PaperPage& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < p.width && py < p.height &&
                p.ink[static_cast<size_t>(py * p.width + px)])
                return true;
        }
    return false;
}

int inkCount(const PaperPage& p) {
    int n = 0;
    for (uint8_t i : p.ink) n += i;
    return n;
}

TEST(Paper, GraphicsDotsStandWhereTheirColumnAndBitSay) {
    Paper paper;
    // Set-up of printer type 1 with line spacing 8/144, then one column with the top
    // dot, one empty column, one column with bit 3; a graphics line end; one column with
    // bit 0 on the next line; out of graphics.
    paper.feed(std::string("\x1b%C060\x1b%9\x08\x03", 11));
    paper.feed("\x81\x80\x88\x03\x0a\x81\x03\x02");
    const auto pages = paper.pages();
    ASSERT_EQ(pages.size(), 1u);
    const PaperPage& p = pages[0];
    EXPECT_EQ(p.width, 1224);
    EXPECT_EQ(p.height, 1584);
    // Column k's centre: 36 + 2.4 k + 1.2; dot b's centre: 36 + 2 b + 1 (+ 8 a line).
    EXPECT_TRUE(inkNear(p, 37, 37));   // column 0, bit 0
    EXPECT_FALSE(inkNear(p, 39, 43));  // column 0 has no bit 3
    EXPECT_TRUE(inkNear(p, 42, 43));   // column 2, bit 3
    EXPECT_TRUE(inkNear(p, 37, 45));   // next line (8 pixels down), column 0, bit 0
    EXPECT_FALSE(inkNear(p, 200, 200));
    EXPECT_LT(inkCount(p), 60);  // three small dots
}

TEST(Paper, TheFirstDotOfAPageKeepsTheHeadWhereItIs) {
    Paper paper;
    // Two empty graphics lines at 8/144 inch, then one dot: 16 pixels down, column 3.
    paper.feed(std::string("\x1b%9\x08\x03\x80\x03\x0a\x80\x03\x0a\x80\x80\x80\x81", 15));
    const PaperPage p = paper.pages().at(0);
    EXPECT_TRUE(inkNear(p, 36 + 7 + 1, 36 + 16 + 1));
    EXPECT_FALSE(inkNear(p, 37, 37));
}

TEST(Paper, FormFeedsStartPagesAndEmptyPagesAreLeftOut) {
    Paper paper;
    paper.feed("A\fB\f\f");
    EXPECT_EQ(paper.pages().size(), 2u);
    Paper none;
    none.feed("\f\r\f");
    EXPECT_TRUE(none.pages().empty());
    // Blank lines feed the paper: the sheet comes out, empty, before the printed one.
    Paper blank;
    blank.feed("   \n\fX\f\r\n");
    EXPECT_EQ(blank.pages().size(), 2u);
}

TEST(Paper, CharactersAdvanceByThePitchAndWrapAtEightInches) {
    Paper ten, seventeen;
    ten.feed(std::string(81, '#'));                  // 80 fit in 8 inches at pitch 10
    seventeen.feed("\x1d" + std::string(120, '#'));  // 120 at 17.1 fit on one line
    const PaperPage a = ten.pages().at(0);
    const PaperPage b = seventeen.pages().at(0);
    // The 81st character wraps to the next line (24 pixels down, at the margin).
    EXPECT_TRUE(inkNear(a, 38, 36 + 24 + 3));
    // At 17.1 characters an inch the 120th cell starts at 36 + 119 x 144 / 17.1.
    EXPECT_TRUE(inkNear(b, 36 + static_cast<int>(119 * 144 / 17.1) + 2, 39));
    EXPECT_FALSE(inkNear(b, 38, 36 + 24 + 3));
}

}  // namespace
}  // namespace korv
