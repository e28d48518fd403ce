#include "tools/arrowheads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/stages.h"
#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::Bytes;
using testing::CursorBench;

const std::string altA{'\0', 30};

// The outlines the message file ships for the three kinds of arrowhead.
struct ArrowBench : CursorBench {
    explicit ArrowBench(int mode = 1) : CursorBench(mode) {
        p.msg.promptText[28] = "L3F3U3";
        p.msg.promptText[29] = "L3E3D3";
        p.msg.promptText[30] = "NF2G2R4";
        p.msg.promptText[6] = "Keep?";
        p.msg.promptText[23] = "ynbsaclrp";
        placeCursor(160, 100);
    }
    Bytes video() const { return Bytes(machine.video.bytes.begin(), machine.video.bytes.end()); }
};

// Video memory without the eight rows of the bottom line (rows 192..199).
Bytes drawingArea(Bytes v) {
    if (v.size() < 16384) return v;
    for (int row = 192; row < 200; ++row)
        std::fill_n(v.begin() + (row % 2) * 8192 + 80 * (row / 2), 80, 0);
    return v;
}

// One arrowhead in the reference interpreter: the tip set in the default colour, then
// the turned and scaled outline, filled from the point beside the tip when asked.
std::string referenceStatements(int line, int mode, int x, int y, const std::string& draw,
                                int colour, int dx, int dy, bool fill, const std::string& file) {
    std::string n = std::to_string(line);
    std::string s = n + "0 SCREEN " + std::to_string(mode) + ": CLS: PSET (" + std::to_string(x) +
                    "," + std::to_string(y) + "): DRAW \"" + draw + "\"\n";
    if (fill)
        s += n + "1 PAINT (" + std::to_string(x + dx) + "," + std::to_string(y + dy) + ")," +
             std::to_string(colour) + "," + std::to_string(colour) + "\n";
    s += n + "2 DEF SEG=&HB800: BSAVE \"" + file + "\",0,16384\n";
    return s;
}

std::string upper(char key) {
    return std::string(1, static_cast<char>(key - 32));
}

struct Direction {
    char key;
    std::string draw;  // angle, colour 1, size and moves as the table gives them
    int dx, dy;
};

// The eight directions: diagonals at 20 / 1.5 = 13, the others at 20.
const std::vector<Direction> directions = {
    {'e', "A0C1S13L3F3U3", -1, 1},  {'g', "A2C1S13L3F3U3", 1, -1},  {'h', "A2C1S13L3E3D3", 1, 1},
    {'f', "A0C1S13L3E3D3", -1, -1}, {'d', "A2C1S20NF2G2R4", 0, -1}, {'r', "A3C1S20NF2G2R4", -1, 0},
    {'l', "A1C1S20NF2G2R4", 1, 0},  {'u', "A0C1S20NF2G2R4", 0, 1},
};

TEST(Arrowheads, EachDirectionOutlinedAndFilledAsTheReferenceDrawsIt) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    std::string program;
    int line = 1;
    for (const Direction& d : directions) {
        program += referenceStatements(line++, 1, 160, 100, d.draw, 1, d.dx, d.dy, false,
                                       upper(d.key) + ".PIC");
        program += referenceStatements(line++, 1, 160, 100, d.draw, 1, d.dx, d.dy, true,
                                       upper(d.key) + "F.PIC");
    }
    auto files = testing::runPcbasic(program);
    for (const Direction& d : directions) {
        for (bool fill : {false, true}) {
            ArrowBench b;
            b.p.figure.arrowKey = d.key;
            b.p.tools.groupKey = fill ? altA : "a";
            drawArrowhead(b.p);
            std::string name = upper(d.key) + (fill ? "F" : "") + ".PIC";
            ASSERT_TRUE(files.count(name)) << name;
            EXPECT_EQ(b.video(), testing::videoFromBsave(files[name])) << name;
        }
    }
}

// The turned moves are corrected for the pixel aspect and each move end is rounded, so an
// outline must close whatever the turn and size: a filled arrowhead never floods the picture.
TEST(Arrowheads, FilledArrowheadsStayInsideTheirOutlineAtEverySize) {
    for (int mode : {1, 2}) {
        for (const Direction& d : directions) {
            for (float size : {8.0f, 13.0f, 20.0f, 24.0f, 33.0f, 60.0f, 200.0f}) {
                ArrowBench b(mode);
                b.placeCursor(160 * mode, 100);
                b.p.start.arrowSize = size;
                b.p.figure.arrowKey = d.key;
                b.p.tools.groupKey = altA;
                drawArrowhead(b.p);
                int inked = 0;
                for (int y = 0; y < 192; ++y)
                    for (int x = 0; x < 320 * mode; ++x)
                        inked += b.machine.graphics.point(x, y) != 0;
                EXPECT_LT(inked, 320 * mode * 192 / 4)
                    << "mode " << mode << " key " << d.key << " size " << size;
            }
        }
    }
}

TEST(Arrowheads, TheWideModeAndAnyOtherKeyPointingUp) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    auto files = testing::runPcbasic(
        referenceStatements(1, 2, 300, 50, "A1C1S20NF2G2R4", 1, 1, 0, true, "M2.PIC") +
        referenceStatements(2, 1, 60, 150, "A0C2S20NF2G2R4", 2, 0, 1, true, "C2.PIC"));
    ArrowBench two(2);
    two.placeCursor(300, 50);
    two.p.figure.arrowKey = 'l';
    two.p.tools.groupKey = altA;
    drawArrowhead(two.p);
    EXPECT_EQ(two.video(), testing::videoFromBsave(files["M2.PIC"]));

    ArrowBench one;
    one.placeCursor(60, 150);
    one.p.pen.drawColour = 2;
    one.p.figure.arrowKey = 13;  // Enter on the menu's first row
    one.p.tools.groupKey = altA;
    drawArrowhead(one.p);
    EXPECT_EQ(one.video(), testing::videoFromBsave(files["C2.PIC"]));
}

// The keep question: b and s change the size and draw again, y keeps, n drops.
struct Answer {
    std::vector<std::string> keys;
    float sizeBefore, sizeAfter;
    Stage stage;
};

Stage runRepeat(ArrowBench& b, const Answer& a) {
    for (const std::string& k : a.keys) b.host.onWait.push_back({k});
    b.p.start.arrowSize = a.sizeBefore;
    try {
        arrowheadAtCursor(b.p);
    } catch (const ContinueAt& c) {
        return c.stage;
    }
    ADD_FAILURE() << "the repeat did not end the command";
    return Stage::loopHead;
}

TEST(Arrowheads, BiggerAndSmallerBeforeTheAnswer) {
    const Answer answers[] = {
        {{"b", "y"}, 20, 24, Stage::keep},  // 3 x step + 1
        {{"s", "y"}, 20, 18, Stage::keep},  // - 3 x step + 1
        {{"s", "n"}, 1, 1, Stage::undo},    // never below 1
        {{"b", "Y"}, 254, 3, Stage::keep},  // (257 MOD 255) + 1
        {{"b", "b", "s", "y"}, 20, 26, Stage::keep},
    };
    for (const Answer& a : answers) {
        ArrowBench b;
        b.p.figure.arrowKey = 'u';
        takeReferenceCopy(b.p);
        drawCursor(b.p);
        EXPECT_EQ(runRepeat(b, a), a.stage);
        EXPECT_FLOAT_EQ(b.p.start.arrowSize, a.sizeAfter);
    }
}

TEST(Arrowheads, TheResizedArrowheadReplacesTheFirst) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    auto files = testing::runPcbasic(
        referenceStatements(1, 1, 160, 100, "A0C1S24NF2G2R4", 1, 0, 1, true, "BIG.PIC"));
    ArrowBench b;
    b.p.figure.arrowKey = 'u';
    b.p.tools.groupKey = altA;
    takeReferenceCopy(b.p);
    drawCursor(b.p);
    EXPECT_EQ(runRepeat(b, {{"b", "y"}, 20, 24, Stage::keep}), Stage::keep);
    // The keep question stands on the bottom line; the drawing area holds the arrowhead.
    EXPECT_EQ(drawingArea(b.video()), drawingArea(testing::videoFromBsave(files["BIG.PIC"])));
}

TEST(Arrowheads, StepSizeScalesTheChange) {
    ArrowBench b;
    b.p.cursor.stepSize = 5;
    takeReferenceCopy(b.p);
    drawCursor(b.p);
    runRepeat(b, {{"b", "s", "s", "y"}, 20, 8, Stage::keep});  // 20 -> 36 -> 22 -> 8
    EXPECT_FLOAT_EQ(b.p.start.arrowSize, 8);
}

}  // namespace
}  // namespace korv
