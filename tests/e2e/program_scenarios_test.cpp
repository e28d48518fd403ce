// The program itself run headless: the opening dialogue answered, then key scripts that
// move the cursor, change its shape, ask numbers and put the picture back.  Expected
// pixels and texts are worked out by hand from the cursor images, steps and edges.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

// A fresh home whose start directory holds the shipped data files and a help file, so
// that start-up takes its normal path with the opening dialogue.
fs::path programDir(const std::string& name) {
    return programHome("program-" + name);
}

using Screen = testing::ScreenDump;

// Runs the opening dialogue's answer "n" (plain pixels) and then `keys`.
Screen run(const std::string& name, const std::string& keys, int mode = 1) {
    fs::path dir = programDir(name);
    AppRun r = runScript(dir, "n " + keys + "\n");
    EXPECT_EQ(r.exitCode, 0) << keys << ": " << r.output;
    Screen s;
    s.mode = mode;
    s.bytes = readBytes(dir / "video.bin");
    if (s.bytes.size() != 16384) {
        ADD_FAILURE() << keys << ": no video dump";
        s.bytes.assign(16384, 0);
    }
    return s;
}

// The dot cursor: one pixel in mode 1, two in mode 2, two rows high.
Pixels dot(int x, int y, int mode = 1) {
    Pixels s;
    for (int i = 0; i < mode; ++i) s.insert({{x + i, y}, {x + i, y + 1}});
    return s;
}

TEST(Program, CursorShapesCycleWithAltC) {
    // The arrow's image B rows (12 bits, 6 pixels): FF F0, F0 00, CC 00, C3 00, C0 C0,
    // C0 30: a full top row and a diagonal, the tip at the top left.
    Pixels arrow;
    for (int i = 0; i < 6; ++i) arrow.insert({150 + i, 100});
    for (int i = 1; i < 6; ++i) arrow.insert({{150, 100 + i}, {150 + i, 100 + i}});
    // The cross hair: row 100 and column 150, each put with XOR, so the crossing is 0.
    Pixels cross;
    for (int x = 0; x < 320; ++x)
        if (x != 150) cross.insert({x, 100});
    for (int y = 0; y < 192; ++y)
        if (y != 100) cross.insert({150, y});

    struct Case {
        const char* keys;
        Pixels want;
    } cases[] = {
        {"", dot(150, 100)},
        {"Alt-C", arrow},
        {"Alt-C Alt-C", cross},
        {"Alt-C*3", dot(150, 100)},
        {"Alt-C*2 Right*3",
         [] {
             Pixels s;
             for (int x = 0; x < 320; ++x)
                 if (x != 153) s.insert({x, 100});
             for (int y = 0; y < 192; ++y)
                 if (y != 100) s.insert({153, y});
             return s;
         }()},
    };
    int n = 0;
    for (const Case& c : cases) {
        Screen s = run("shape" + std::to_string(n++), c.keys);
        EXPECT_EQ(s.lit(), c.want) << c.keys;
    }
}

TEST(Program, MovesWrapAroundOrStopAtTheEdges) {
    // Tab is F9: the step becomes 8.  From column 150, 21 steps right reach 318; the 22nd
    // goes past 319.  18 steps left reach 6; the 19th goes below 0.
    struct Case {
        const char* keys;
        int x, y;
    } cases[] = {
        {"Tab Right*22", 0, 100},
        {"_ Tab Right*22", 319, 100},
        {"Tab Left*19", 319, 100},
        {"_ Tab Left*19", 0, 100},
        {"_ _ Tab Right*22", 0, 100},   // _ again: back to
                                        // wrap-around
        {"Tab Tab Right*3", 153, 100},  // F9 again: step 1
        {"+ + Right", 153, 100},        // step 3
        {"+ - - Right*2", 150, 100},    // step 0 holds the cursor
        {"- - Right*2", 148, 100},      // step -1 reverses the key
    };
    int n = 0;
    for (const Case& c : cases) {
        Screen s = run("move" + std::to_string(n++), c.keys);
        EXPECT_EQ(s.lit(), dot(c.x, c.y)) << c.keys;
    }
}

TEST(Program, VerticalEdgesWithAUnitRowStep) {
    // $ sets the aspect to 1 and + - recompute the vertical step from it: one row a key.
    struct Case {
        const char* keys;
        int y;
    } cases[] = {
        {"Up*100", 0},      {"Up*101", 191},  // row -1 wraps to the last row
        {"_ Up*101", 0},                      // and stops at row 0
        {"Down*92", 0},                       // row 192 wraps to row 0
        {"_ Down*95", 191},                   // and stops at the last row
        {"i Up*10", 95},                      // i halves the vertical step
    };
    int n = 0;
    for (const Case& c : cases) {
        Screen s =
            run("vertical" + std::to_string(n++), std::string("$ \"1\" Enter + - ") + c.keys);
        Pixels want = dot(150, c.y);
        want.erase({150, 192});  // the drawing area ends at row 191
        EXPECT_EQ(s.lit(), want) << c.keys;
    }
}

TEST(Program, HeldCursorKeyAccelerates) {
    struct Case {
        const char* keys;
        int x;
    } cases[] = {
        {"Right*4", 154},      // four keys one at a time: four steps
        {"[Right*4]", 158},    // three repeats waiting: 1 + 2 + 4 + 8 steps ... to 158
        {"q [Right*4]", 154},  // steady: no acceleration, each key one step
        {"q q [Right*4]", 158}, {"[Right Left]", 151},  // a different waiting key is dropped
    };
    int n = 0;
    for (const Case& c : cases) {
        Screen s = run("accel" + std::to_string(n++), c.keys);
        EXPECT_EQ(s.lit(), dot(c.x, 100)) << c.keys;
    }
}

TEST(Program, CoordinatesOnTheBottomLine) {
    // Cursor (100, 50) seen from the mark (150, 100) with unit scale 1 and aspect 1:
    // " 100.0" "  50.0" with ####.#; distance round(sqrt(50^2 + 50^2)) = 71 as "  71.00  "
    // (####.## and the two-blank unit); angle atan(1) + pi = 225 degrees as " 225.00".
    const std::string want = " 100.0  50.0  71.00   225.00";
    // After x the bottom line is refreshed over the coordinates; a move shows them again.
    const char* scripts[] = {"$ \"1\" Enter x \"100\" Enter \"50\" Enter Right Left",
                             "$ \"1\" Enter + - Left*50 Up*50"};
    int n = 0;
    for (const char* keys : scripts) {
        Screen s = run("coords" + std::to_string(n++), keys);
        EXPECT_EQ(s.row25().substr(0, 28), want) << keys;
        EXPECT_EQ(s.lit(), dot(100, 50)) << keys;
    }
}

TEST(Program, PromptBounds) {
    // w shows the range 1 to 32 as a hint only: 40 is taken and shown at column 31.
    Screen asking = run("width-ask", "w");
    EXPECT_NE(asking.row25().find("< 1-32>"), std::string::npos) << asking.row25();
    Screen width = run("width", "w \"40\" Enter");
    EXPECT_EQ(width.row25().substr(30, 2), "40") << width.row25();

    // b enforces 0 to 3: 7 is refused and the question comes again with the 7 still
    // typed, so it is rubbed out before the 2.
    Screen refused = run("colour-refused", "b \"7\" Enter");
    EXPECT_NE(refused.row25().find("< 0-3> [0] 7_"), std::string::npos) << refused.row25();
    Screen second = run("colour", "b \"7\" Enter Backspace \"2\" Enter");
    for (int x = 312; x < 320; ++x)  // the second-colour swatch
        EXPECT_EQ(second.pixel(x, 195), 2) << x;
}

TEST(Program, EscapeAndUndoBringBackTheReferenceCopy) {
    // Esc clears the screen, asks for any key and puts the picture back; r puts it back.
    // Each work mode keeps the empty picture at the start, so only the cursor is left,
    // drawn afresh where it stands.
    Pixels arrow;
    for (int i = 0; i < 6; ++i) arrow.insert({155 + i, 100});
    for (int i = 1; i < 6; ++i) arrow.insert({{155, 100 + i}, {155 + i, 100 + i}});
    struct Case {
        const char* keys;
        Pixels want;
    } cases[] = {
        {"Right*5 Esc Space", dot(155, 100)},
        {"Right*5 r", dot(155, 100)},
        {"Ctrl-PgDn Right*5 Esc Space", dot(155, 100)},  // work mode 2
        {"Ctrl-PgDn Right*5 r", dot(155, 100)},
        {"Ctrl-PgDn*2 Right*5 Esc Space", dot(155, 100)},  // work mode 3
        {"Ctrl-PgDn*2 Right*5 r", dot(155, 100)},
        {"Ctrl-End Right*5 r", dot(155, 100)},
        {"Ctrl-PgDn*3 Right*5 r", dot(155, 100)},  // back to work mode 1
        {"Alt-C Right*5 Esc Space", arrow},
    };
    int n = 0;
    for (const Case& c : cases) {
        Screen s = run("undo" + std::to_string(n++), c.keys);
        EXPECT_EQ(s.lit(), c.want) << c.keys;
    }
}

TEST(Program, ScreenModeSwitchScalesTheColumn) {
    struct Case {
        const char* keys;
        int mode, x;
    } cases[] = {
        {"Shift-Tab", 2, 300},
        {"Alt-R", 2, 300},
        {"Ctrl-R", 1, 150},  // Ctrl-R switches only in mode 2
        {"Shift-Tab Ctrl-R", 1, 150},
        {"Shift-Tab Alt-R", 2, 300},  // Alt-R switches only in mode 1
        {"Right Shift-Tab", 2, 302},
        {"Right Shift-Tab Shift-Tab", 1, 151},
        {"Shift-Tab Left*149 Shift-Tab", 1, 76},  // 151 / 2 rounds away from zero
        {"Shift-Tab Right*5 Esc Space", 2, 305},
    };
    int n = 0;
    for (const Case& c : cases) {
        Screen s = run("switch" + std::to_string(n++), c.keys, c.mode);
        EXPECT_EQ(s.lit(), dot(c.x, 100, c.mode)) << c.keys;
    }
}

}  // namespace
}  // namespace korv::e2e
