// Position memory, grid, time and pointing devices through the whole program run
// headless, and the check that no key leaves a second cursor behind on the picture.
// Expected pixels and bytes are worked out by hand: the dot cursor is one pixel wide
// and two rows high in mode 1 (two pixels wide in mode 2), drawn with XOR in colour 3.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

using Colours = std::map<std::pair<int, int>, int>;  // lit pixels and their colours

using Screen = testing::ScreenDump;

Screen after(const fs::path& dir, const std::string& keys, int mode = 1) {
    Screen s;
    s.mode = mode;
    s.bytes = videoAfter(dir, keys);
    return s;
}

// The picture with the dot cursor put on it with XOR at (x, y).
Colours withCursor(Colours c, int x, int y, int mode = 1) {
    const int on = mode == 1 ? 3 : 1;
    for (int dx = 0; dx < mode; ++dx)
        for (int dy = 0; dy < 2; ++dy) {
            if (y + dy > 191) continue;
            const int v = (c.count({x + dx, y + dy}) ? c[{x + dx, y + dy}] : 0) ^ on;
            if (v)
                c[{x + dx, y + dy}] = v;
            else
                c.erase({x + dx, y + dy});
        }
    return c;
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A position file whose record `record` holds the two four-byte reals given as bytes.
std::vector<uint8_t> positionFile(int record, std::vector<uint8_t> columnAndRow) {
    std::vector<uint8_t> bytes(static_cast<size_t>(record) * 8, 0);
    std::copy(columnAndRow.begin(), columnAndRow.end(), bytes.begin() + (record - 1) * 8);
    return bytes;
}

// The position file: on the current path, the data drive B: of the start configuration.
fs::path positionsOf(const fs::path& dir) {
    fs::create_directories(dir / "home" / "B");
    return dir / "home" / "B" / "VANTORL.DOC";
}

TEST(PositionMemory, CtrlEnterSavesTheCursorAndAltDigitsBringItBack) {
    fs::path dir = programHome("positions-save");
    // Alt-3 (scan 122) is slot 4, record 629, 8 bytes from offset 5024.
    Screen s = after(dir, "Right*5 Ctrl-Enter Alt-3 Left*20 Up*9 Alt-3");
    EXPECT_EQ(s.colours(), withCursor({}, 155, 100));
    std::vector<uint8_t> file = readBytes(positionsOf(dir));
    ASSERT_GE(file.size(), 5032u);
    // 155 = 0.60546875 x 2^8: exponent 0x88, mantissa 0x9B0000 with the sign bit clear.
    // 100 = 0.78125 x 2^7: exponent 0x87, mantissa 0xC80000.
    const std::vector<uint8_t> record(file.begin() + 5024, file.begin() + 5032);
    EXPECT_EQ(record, (std::vector<uint8_t>{0, 0, 0x1B, 0x88, 0, 0, 0x48, 0x87}));
}

TEST(PositionMemory, AKeyOutsideTheSlotsSavesNothing) {
    fs::path dir = programHome("positions-other");
    after(dir, "Ctrl-Enter z");
    EXPECT_FALSE(fs::exists(positionsOf(dir)));
    EXPECT_FALSE(fs::exists(dir / "home" / "C" / "VANTORL.DOC"));
}

TEST(PositionMemory, APositionSavedInOneRunComesBackAfterAFileCommandInTheNext) {
    // The file command resolves the picture's name on B:; the positions stay in the one
    // file on the current path whatever the last resolved name was.
    fs::path dir = programHome("positions-two-runs");
    std::string picture = std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\0');
    fs::create_directories(dir / "home" / "B");
    writeText(dir / "home" / "B" / "PIC1.PIC", picture);
    EXPECT_EQ(after(dir, "Right*30 Down*20 Ctrl-Enter Alt-1").colours(), withCursor({}, 180, 120));
    EXPECT_EQ(after(dir, "F8 o \"PIC1\" Enter y Alt-1").colours(), withCursor({}, 180, 120));
    EXPECT_FALSE(fs::exists(dir / "home" / "C" / "VANTORL.DOC"));
}

TEST(PositionMemory, APositionOffTheScreenIsBroughtBackByTheEdgeRules) {
    // Record 627 (Alt-1) holds column 400 (00 00 48 89) and row 250 (00 00 7A 88).
    const std::vector<uint8_t> file = positionFile(627, {0, 0, 0x48, 0x89, 0, 0, 0x7A, 0x88});
    struct Case {
        const char* keys;
        int x, y;
    } cases[] = {{"Alt-1", 0, 0}, {"_ Alt-1", 319, 191}};
    int n = 0;
    for (const Case& c : cases) {
        fs::path dir = programHome("positions-edge-" + std::to_string(n++));
        writeBytes(positionsOf(dir), file);
        EXPECT_EQ(after(dir, c.keys).colours(), withCursor({}, c.x, c.y)) << c.keys;
    }
}

TEST(PositionMemory, AShortOrGarbageFileLeavesTheCursorOnTheScreen) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int x, y;
    } cases[] = {
        {"short", {1, 2, 3}, 0, 0},  // the record lies past the end: zeros
        {"huge", positionFile(627, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -1, -1},
    };
    for (const Case& c : cases) {
        fs::path dir = programHome(std::string("positions-") + c.name);
        writeBytes(positionsOf(dir), c.bytes);
        // A column too big for an integer is an overflow, which the error handler shows;
        // any key goes on, and the cursor is still one cursor on the screen.
        Screen s = after(dir, "Alt-1 z z Esc z");
        Colours lit = s.colours();
        if (c.x >= 0) {
            EXPECT_EQ(lit, withCursor({}, c.x, c.y)) << c.name;
        } else {
            EXPECT_EQ(lit.size(), 2u) << c.name;
        }
    }
}

// The underline of the text cell under the cursor (150, 100): column 20, row 13, pixels
// 152-159 of row 103, in the drawing colour 1.
int insertionPointPixels(const Screen& s) {
    int n = 0;
    for (int x = 152; x <= 159; ++x) n += s.pixel(x, 103) == 1;
    return n;
}

TEST(TextPlacing, AScrolledAlignedLineLeavesTheInsertionPointForTheNext) {
    // T L prints the line at column 1 of the cursor's text row and scrolls the picture up
    // one row, so that the next line is typed on the same row: its insertion point, the
    // cursor's text cell, is underlined.
    fs::path dir = programHome("text-placing");
    Screen one = after(dir, "F6 T L \"AB\" Enter y");
    EXPECT_EQ(one.text(12, 1, 2), "AB");
    EXPECT_EQ(insertionPointPixels(one), 8);
    // The next line goes to the same row; the first has moved up with the picture.
    Screen two =
        after(programHome("text-placing-two"), "F6 T L \"AB\" Enter y F6 T L \"CD\" Enter y");
    EXPECT_EQ(two.text(11, 1, 2), "AB");
    EXPECT_EQ(two.text(12, 1, 2), "CD");
    EXPECT_EQ(insertionPointPixels(two), 8);
    // While the line is placed the grid key is not taken; the mark stays.
    Screen grid = after(programHome("text-placing-grid"), "F6 T L \"AB\" Enter y g");
    Colours expected = withCursor({}, 150, 100);
    for (int x = 152; x <= 159; ++x) expected[{x, 103}] = 1;
    Colours lit = grid.colours();
    for (auto it = lit.begin(); it != lit.end();)
        it = it->first.second < 100 ? lit.erase(it) : std::next(it);  // the text above
    EXPECT_EQ(lit, expected);
}

TEST(TextPlacing, TheInsertionPointEndsWithTheNextCommandAndAfterCentredText) {
    // Another command ends the placing: the box's preview puts the kept picture back, and
    // no later refresh marks the cell again.
    Screen box =
        after(programHome("text-placing-box"), "F6 T L \"AB\" Enter y F2 r Right*20 Enter y");
    EXPECT_EQ(insertionPointPixels(box), 0);
    // Enter centres without scrolling: nothing is being placed.
    Screen centred = after(programHome("text-placing-enter"), "F6 T Enter \"AB\" Enter y");
    EXPECT_EQ(insertionPointPixels(centred), 0);
    // Answering n to the keep question takes the line back, and the placing with it.
    Screen undone = after(programHome("text-placing-undo"), "F6 T L \"AB\" Enter n");
    EXPECT_EQ(insertionPointPixels(undone), 0);
}

TEST(Grid, DotsComeWithGAndGoWithGAgain) {
    fs::path dir = programHome("grid-dots");
    Colours dots;
    for (int x = 0; x < 320; x += 5)
        for (int y = 0; y <= 190; y += 5) dots[{x, y}] = 1;
    EXPECT_EQ(after(dir, "g Enter").colours(), withCursor(dots, 150, 100));
    EXPECT_EQ(after(dir, "g Enter g").colours(), withCursor({}, 150, 100));
    // A spacing of 8 typed at the prompt, in the colour chosen before.
    Colours eights;
    for (int x = 0; x < 320; x += 8)
        for (int y = 0; y <= 184; y += 8) eights[{x, y}] = 2;
    EXPECT_EQ(after(dir, "F10 g \"8\" Enter").colours(), withCursor(eights, 150, 100));
}

TEST(Grid, LinesInBothModes) {
    fs::path dir = programHome("grid-lines");
    // Mode 1, Ctrl-G: XOR hair lines of colour 3, crossings back to 0.
    Colours hair;
    for (int y = 0; y <= 191; ++y)
        for (int x = 0; x < 320; ++x)
            if ((x % 20 == 0) != (y % 20 == 0)) hair[{x, y}] = 3;
    EXPECT_EQ(after(dir, "Ctrl-G \"20\" Enter").colours(), withCursor(hair, 150, 100));
    // Mode 2, Alt-G: solid lines in colour 1.  The switch doubles the cursor column, the
    // pixels per unit and the aspect: 20 units are 40 pixels across and 40 / 2 rows down.
    Colours solid;
    for (int y = 0; y <= 191; ++y)
        for (int x = 0; x < 640; ++x)
            if (x % 40 == 0 || y % 20 == 0) solid[{x, y}] = 1;
    EXPECT_EQ(after(dir, "Shift-Tab Alt-G \"20\" Enter", 2).colours(),
              withCursor(solid, 300, 100, 2));
}

TEST(Grid, CtrlArrowsJumpFromLineToLine) {
    fs::path dir = programHome("grid-jump");
    // From column 150 with grid 5: Ctrl-Right 155, 160; Ctrl-Left from 160 gives 155.
    EXPECT_EQ(after(dir, "Ctrl-Right Ctrl-Right").colours(), withCursor({}, 160, 100));
    EXPECT_EQ(after(dir, "Ctrl-Right Ctrl-Right Ctrl-Left").colours(), withCursor({}, 155, 100));
}

TEST(Pointer, MouseMotionMovesTheCursorAndAClickIsEnterInAPrompt) {
    fs::path dir = programHome("mouse");
    // 12 mickeys \ 5 = 2 right; 10 \ 5 = 2 down; 4 moves nothing.
    EXPECT_EQ(after(dir, "Mouse(12,0) Mouse(4,4) Mouse(0,10)").colours(), withCursor({}, 152, 102));
    // w asks for the line width; the click gives Enter on its release.  Holding both
    // buttons gives Esc, which leaves the width as it was.
    AppRun r = runScript(dir, "n w \"5\" Click Space w \"7\" Buttons(1) Buttons(3) Buttons(0)\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Screen s{1, readBytes(dir / "video.bin")};
    ASSERT_EQ(s.bytes.size(), 16384u);
    // Column 31 of row 25 is "##" of the width: " 5" in its two cells (x 240..255).
    auto cellLit = [&](int col) {
        int n = 0;
        for (int y = 192; y < 200; ++y)
            for (int x = (col - 1) * 8; x < col * 8; ++x) n += s.pixel(x, y) != 0;
        return n;
    };
    EXPECT_EQ(cellLit(31), 0);
    EXPECT_GT(cellLit(32), 0);
}

TEST(Pointer, ShiftWithTheMouseMovesTheAnchorOfAPendingBox) {
    fs::path dir = programHome("mouse-shift");
    // The box's anchor at (150,100) moved 10 \ 5 = 2 rows up: the box (150,98)-(160,105)
    // in colour 1, the cursor drawn over its corner (160,105) and the row below.
    Colours box;
    for (int x = 150; x <= 160; ++x) box[{x, 98}] = box[{x, 105}] = 1;
    for (int y = 98; y <= 105; ++y) box[{150, y}] = box[{160, y}] = 1;
    EXPECT_EQ(after(dir, "F2 r Right*10 Down*5 Shift-Mouse(0,-10) Enter y").colours(),
              withCursor(box, 160, 105));
}

TEST(Pointer, AJoystickHeldAtOneEndKeepsTheCursorOnTheScreen) {
    fs::path dir = programHome("stick");
    Screen s = after(dir, "j Enter Stick(0,254) Stick(1,1) z*40 Stick(0,128) Stick(1,128)");
    EXPECT_EQ(s.colours().size(), 2u);
}

TEST(Clock, TheTimeRunsAndTheDateStandsAtTheirPositions) {
    fs::path dir = programHome("clock");
    // The headless clock starts at 12:00:00 and moves 250 ms a typed key: 8 keys in all.
    Screen s = after(dir, "Alt-T \"2,2\" Enter z z");
    EXPECT_EQ(s.text(2, 2, 8), "12:00:02");
    // Beyond the screen it is pulled in: column 40 - 8 = 32.  The date at row 4.
    s = after(dir, "Alt-T \"2,39\" Enter Alt-D \"4,1\" Enter");
    EXPECT_EQ(s.text(2, 32, 8).substr(0, 6), "12:00:");
    EXPECT_EQ(s.text(4, 1, 10), "01-01-1990");
    // OFF hides it again.
    s = after(dir, "Alt-T \"2,2\" Enter Alt-T \"OFF\" Enter");
    EXPECT_EQ(s.text(2, 2, 8), "        ");
    // Mode 2: column 7 is shown at column 6.
    s = after(dir, "Shift-Tab Alt-T \"3,7\" Enter", 2);
    EXPECT_EQ(s.text(3, 6, 8).substr(0, 6), "12:00:");
}

TEST(Pointer, LockLettersStandOverTheColourUnderTheCursor) {
    fs::path dir = programHome("locks");
    // Row 25, columns 29 and 30: the colour under the cursor (0) with the lock letters over it.
    EXPECT_EQ(after(dir, "Right").text(25, 29, 2), " 0");
    EXPECT_EQ(after(dir, "CapsLock Right").text(25, 29, 2), "C0");
    EXPECT_EQ(after(dir, "CapsLock NumLock Right").text(25, 29, 2), "CN");
}

// Where the screen differs from `picture`: it must be one dot cursor (one column, two
// rows, or one row at the bottom edge) drawn with XOR.
void expectOneCursor(const Colours& lit, const Colours& picture, const std::string& what) {
    std::vector<std::pair<int, int>> diff;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            auto a = lit.find({x, y});
            auto b = picture.find({x, y});
            const int va = a == lit.end() ? 0 : a->second, vb = b == picture.end() ? 0 : b->second;
            if (va != vb) {
                diff.push_back({x, y});
                EXPECT_EQ(va, vb ^ 3) << what << " at " << x << "," << y;
            }
        }
    const bool oneCursor = (diff.size() == 2 && diff[0].first == diff[1].first &&
                            diff[1].second == diff[0].second + 1) ||
                           (diff.size() == 1 && diff[0].second == 191);
    EXPECT_TRUE(oneCursor) << what << ": " << diff.size() << " pixels differ";
}

// From a kept picture (a box drawn and kept), every key of the main loop, and every letter
// of the drawing groups: once the key's business is done (or cancelled, n at a keep
// question) and the cursor moved on, the screen is that picture with exactly one cursor.
TEST(Ghosts, NoKeyLeavesASecondCursorOnThePicture) {
    const std::string keep = "F2 r Right*10 Down*5 Enter y Esc z ";
    fs::path dir = programHome("ghosts");
    Colours box;  // the outline (150,100)-(160,105) in colour 1
    for (int x = 150; x <= 160; ++x) box[{x, 100}] = box[{x, 105}] = 1;
    for (int y = 100; y <= 105; ++y) box[{150, y}] = box[{160, y}] = 1;
    ASSERT_EQ(after(dir, keep + "Left*20 Up*15").colours(), withCursor(box, 140, 90));
    // Keys that end back at the loop head; the moves after them must not leave the
    // cursor drawn where it was.
    const std::vector<std::string> loopKeys = {
        "g Enter g",
        "Ctrl-Right",
        "Ctrl-Left",
        "Ctrl-Enter Alt-2",
        "Ctrl-Enter z",
        "Alt-2",
        "Alt-T Enter",
        "Alt-T \"2,2\" Enter Alt-T Enter",
        "Alt-D \"3,3\" Enter Alt-D Enter",
        "j Enter",
        "Alt-Q Alt-Q",
        "_ _",
        "m",
        "M",
        "+ -",
        "q q",
        "i i",
        "Alt-C Alt-C Alt-C",
        "Tab Tab",
        "( )",
        "C",
        "s z",
        "S z",
        "r",
        "\"[\"",
        "\"]\"",
        "{",
        "}",
        "b Enter",
        "w Enter",
        "$ Enter",
        "1",
        "5",
        "9",
        "Space Esc",
        "H H",
        "Mouse(20,20)",
        "Backspace",
        "k",
        "Esc z",
        "n z",
    };
    for (const std::string& seq : loopKeys)
        expectOneCursor(after(dir, keep + seq + " Right*3 Down").colours(), box, seq);
    // The grids stay until g hides them: with one shown, the cursor still moves cleanly.
    Colours xorGrid = box, solidGrid = box;
    for (int y = 0; y <= 191; ++y)
        for (int x = 0; x < 320; ++x)
            if ((x % 100 == 0) != (y % 100 == 0)) xorGrid[{x, y}] = (box.count({x, y}) ? 1 : 0) ^ 3;
    for (int y = 0; y <= 191; ++y)
        for (int x = 0; x < 320; ++x)
            if (x % 100 == 0 || y % 100 == 0) solidGrid[{x, y}] = 1;
    expectOneCursor(after(dir, keep + "Ctrl-G \"100\" Enter Right*3 Down").colours(), xorGrid,
                    "Ctrl-G");
    expectOneCursor(after(dir, keep + "Alt-G \"100\" Enter Right*3 Down").colours(), solidGrid,
                    "Alt-G");
    // Every letter of the drawing groups, with a move, then cancelled.
    for (const char* g : {"F2", "F3", "F4", "F5"})
        for (char c = 'a'; c <= 'z'; ++c) {
            const std::string seq = std::string(g) + " " + c + " Right Down";
            expectOneCursor(after(dir, keep + seq + " n z Esc z Esc z Right*3 Down").colours(), box,
                            seq);
        }
}

}  // namespace
}  // namespace korv::e2e
