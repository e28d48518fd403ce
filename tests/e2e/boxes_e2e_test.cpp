// The box group run headless: F2, a key of its menu, cursor moves, Enter and the keep
// question, checked in the dumped video memory.  Frames and polygons are worked out by
// hand; arrowheads are drawn by the reference interpreter with the same statements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "run_app.h"
#include "support/pcbasic.h"

namespace korv::e2e {
namespace {

fs::path programDir(const std::string& name) {
    return programHome("boxes-" + name);
}

Pixels lit(const std::vector<uint8_t>& bytes, int c = -1) {
    return litPixels(bytes, c);
}

std::vector<uint8_t> run(const std::string& name, const std::string& keys) {
    return videoAfter(programDir(name), keys);
}

Pixels outline(int x0, int y0, int x1, int y1) {
    Pixels s;
    for (int x = x0; x <= x1; ++x) s.insert({{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; ++y) s.insert({{x0, y}, {x1, y}});
    return s;
}

// The dot cursor (colour 3 with XOR, two rows) over the pixels `under` of colour 1.
Pixels withCursor(Pixels under, int x, int y) {
    for (int r = y; r <= y + 1; ++r) under.insert({x, r});  // 1 XOR 3 and 0 XOR 3 both show
    return under;
}

TEST(BoxGroup, RectangleKeptAndStillThereAfterTheCopyIsPutBack) {
    // Anchor at the start cursor (150,100); ten steps right and five down to (160,105).
    const std::string draw = "F2 r Right*10 Down*5 Enter";
    std::vector<uint8_t> kept = run("kept", draw + " y r");
    EXPECT_EQ(lit(kept), withCursor(outline(150, 100, 160, 105), 160, 105));
    Pixels colourOne = outline(150, 100, 160, 105);
    colourOne.erase({160, 105});  // under the cursor: 1 XOR 3
    EXPECT_EQ(lit(kept, 1), colourOne);

    std::vector<uint8_t> dropped = run("dropped", draw + " n");
    EXPECT_EQ(lit(dropped), withCursor({}, 160, 105));
}

TEST(BoxGroup, FilledBoxFromAnyCorner) {
    // Anchor (150,100), cursor back to (146,97): the box (146,97)-(150,100) filled.
    std::vector<uint8_t> v = run("filled", "F2 Alt-R Left*4 Up*3 Enter y");
    Pixels box;
    for (int y = 97; y <= 100; ++y)
        for (int x = 146; x <= 150; ++x) box.insert({x, y});
    EXPECT_EQ(lit(v), withCursor(box, 146, 97));
}

TEST(BoxGroup, SquarePolygonWithItsVertexAtTheCursor) {
    // Four sides, centre (150,100), the cursor ten pixels right: the vertices on the axes
    // are joined by diagonals, the pixels with |dx| + |dy| = 10.
    std::vector<uint8_t> v = run("polygon", "F2 p \"4\" Enter Right*10 Enter y");
    Pixels diamond;
    for (int y = 90; y <= 110; ++y)
        for (int x = 140; x <= 160; ++x)
            if (std::abs(x - 150) + std::abs(y - 100) == 10) diamond.insert({x, y});
    EXPECT_EQ(lit(v), withCursor(diamond, 160, 100));
}

TEST(BoxGroup, ArrowheadKeptThenRepeatedByEnter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // Up (the menu's Enter), size 20, at the start cursor and again 30 pixels right.
    auto files = testing::runPcbasic(
        "10 SCREEN 1: CLS: PSET (150,100): DRAW \"A0C1S20NF2G2R4\"\n"
        "20 PSET (180,100): DRAW \"A0C1S20NF2G2R4\"\n"
        "30 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    std::vector<uint8_t> want = testing::videoFromBsave(files["OUT.PIC"]);
    ASSERT_EQ(want.size(), 16384u);
    std::vector<uint8_t> v = run("arrowhead", "F2 a Enter y Right*30 Enter y");
    EXPECT_EQ(lit(v), withCursor(lit(want), 180, 100));
}

TEST(BoxGroup, FilledArrowheadMadeBiggerBeforeItIsKept) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // Down (d), size 20 + 3 + 1 = 24, filled from the pixel above the tip.
    auto files = testing::runPcbasic(
        "10 SCREEN 1: CLS: PSET (150,100): DRAW \"A2C1S24NF2G2R4\": PAINT (150,99),1,1\n"
        "20 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    std::vector<uint8_t> want = testing::videoFromBsave(files["OUT.PIC"]);
    ASSERT_EQ(want.size(), 16384u);
    std::vector<uint8_t> v = run("filled-arrowhead", "F2 Alt-A d b y");
    EXPECT_EQ(lit(v), withCursor(lit(want), 150, 100));
}

}  // namespace
}  // namespace korv::e2e
