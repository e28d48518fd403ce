// The menu line walked with keys over a small menu written here, the menu box's pixels
// worked out by hand from the clear, the text, the inverted copy shifted by 3 pixels, the
// outlines, bar and marker, and the menu toggle.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "video/font.h"

namespace korv {
namespace {

std::string extended(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

const std::string right = extended(77), left = extended(75), up = extended(72), down = extended(80),
                  f3 = extended(61), enter = "\r", esc = "\x1b";

// Group 1's menu: row 2 has no variants, row 3 all of them (Alt scan 19), row 4 is empty,
// row 5 only Ctrl, row 9 all (Alt scan 44).  The texts are short, so columns 7 and
// beyond of the box hold no text.
const std::vector<std::string> testMenu = {
    "Tools title", "sum", "alpha", "beta|Big|ctl|alt 19", "", "echo||ctl e",
    "fox",         "gum", "hat",   "zed|Zz|cz|az 44"};

struct Menu : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    Menu() {
        p.screen.screenMode = 1;
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
        for (size_t r = 0; r < testMenu.size(); ++r) p.msg.menuText[0][r] = testMenu[r];
        p.msg.promptText[107] = "? more";
        p.loop.commandGroup = 1;
    }

    // Runs the menu line over `typed`; returns the stage it left to, or none when it
    // returned a key.
    std::optional<Stage> walk(const std::vector<std::string>& typed) {
        host.onWait.push_back(typed);
        try {
            menuLine(p);
        } catch (const ContinueAt& c) {
            return c.stage;
        }
        return std::nullopt;
    }

    int px(int x, int y) const { return machine.video.pixel(x, y); }

    std::string row25(int from, int count) {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(machine.console.screenChar(25, col));
        return s;
    }
};

TEST_F(Menu, KeysWalkTheEntriesAndTheirVariants) {
    const std::string r5(5, ' ');
    struct Case {
        std::vector<std::string> keys;
        std::string chosen;
    } cases[] = {
        {{enter}, "\r"},                                // row 1: Enter itself
        {{right, enter}, "a"},                          // row 2, plain
        {{right, right, enter}, "b"},                   // row 2 has no variants
        {{right, right, right, enter}, "B"},            // Shift: capital
        {{right, right, right, right, enter}, "\x02"},  // Ctrl: code - 96
        {{right, right, right, right, right, enter}, std::string{'\0', 19}},  // Alt
        {{right, right, right, right, right, right, enter}, "e"},            // row 4 empty: skipped
        {{right, right, right, right, right, right, right, enter}, "\x05"},  // row 5 Ctrl only
        {{left, enter}, std::string{'\0', 44}},  // row 1 back to row 9, Alt
        {{left, left, enter}, "\x1a"},           // row 9 Ctrl
        {{left, right, enter}, "\r"},            // row 9 Alt wraps to row 1
        {{up, down, down, enter}, "a"},          // Up and Down walk as Left and Right
        {{right, right, "q"}, "q"},              // a typed key is returned as it is
    };
    for (const Case& c : cases) {
        p.loop.commandGroup = 1;
        EXPECT_EQ(walk(c.keys), std::nullopt);
        EXPECT_EQ(p.key.rawKey, c.chosen) << c.keys.size();
        EXPECT_EQ(p.key.lastKey, c.chosen);
        EXPECT_EQ(p.key.keyCode, static_cast<uint8_t>(c.chosen[0]));
        EXPECT_EQ(p.key.scanCode, c.chosen[0] == '\0' ? c.chosen[1] : 0);
    }
}

TEST_F(Menu, GroupWithoutAMenuBlockIsASubscriptError) {
    for (int g : {0, 18}) {
        p.loop.commandGroup = static_cast<Int>(g);
        try {
            menuLine(p);
            ADD_FAILURE() << g;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, 9) << g;
        }
    }
}

TEST_F(Menu, TitleAndHintOnTheBottomLine) {
    // Esc leaves without showing the bottom line again, so the last offer stays.
    struct Case {
        std::vector<std::string> keys;
        std::string hint;
    } cases[] = {
        {{esc}, "sum"},
        {{right, esc}, "[a]  alpha"},
        {{right, right, right, esc}, "[Sb] beta Big"},
        {{left, esc}, "[Az] zed az 44"},
    };
    for (const Case& c : cases) {
        p.loop.commandGroup = 1;
        walk(c.keys);
        EXPECT_EQ(row25(1, 12), "Tools title ");
        EXPECT_EQ(row25(13, 27), c.hint + std::string(27 - c.hint.size(), ' '));
    }
}

TEST_F(Menu, LeavingKeysEndTheGroup) {
    struct Case {
        std::string key;
        int level;
        Stage stage;
    } cases[] = {{esc, 1, Stage::undo},
                 {"n", 1, Stage::undo},
                 {"N", 0, Stage::screenRefresh},
                 {" ", 0, Stage::screenRefresh},
                 {"/", 2, Stage::undo}};
    for (const Case& c : cases) {
        p.menu.menuLevel = static_cast<Int>(c.level);
        p.loop.commandGroup = 1;
        EXPECT_EQ(walk({c.key}), c.stage) << c.key;
        EXPECT_EQ(p.loop.commandGroup, 0);
    }
}

TEST_F(Menu, AnotherFunctionKeyIsDispatchedAgain) {
    EXPECT_EQ(walk({right, f3}), Stage::loopHead);
    EXPECT_EQ(p.loop.redispatch, 1);
    EXPECT_EQ(p.key.scanCode, 61);
    EXPECT_EQ(p.loop.commandGroup, 0);  // so the dispatch opens group 3, not group 1
}

TEST_F(Menu, BoxClearedFramedShadowedWithBarAndMarker) {
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) machine.video.setPixel(x, y, 1);
    p.menu.menuLevel = 1;
    walk({right, esc});  // offer row 2, leave with the box on the screen
    const int w = 126 - 8, b = 80;
    // Outlines: outer colour 1, then 0, then 3.
    for (int x : {0, 60, w + 5}) {
        EXPECT_EQ(px(x, 0), 1);
        EXPECT_EQ(px(x, b + 5), 1);
    }
    EXPECT_EQ(px(1, 40), 0);
    EXPECT_EQ(px(w + 4, 40), 0);
    EXPECT_EQ(px(60, b + 4), 0);
    EXPECT_EQ(px(2, 40), 3);
    EXPECT_EQ(px(w + 3, 40), 3);
    EXPECT_EQ(px(60, 2), 3);
    // Inside: the inverted copy of the cleared area, 3 pixels lower and to the right.
    EXPECT_EQ(px(100, 60), 3);
    EXPECT_EQ(px(w, b + 1), 3);
    // Cleared but outside the copy and the outlines; outside the cleared area the picture.
    EXPECT_EQ(px(100, 86), 0);
    EXPECT_EQ(px(133 - 8, 87), 0);
    EXPECT_EQ(px(133 - 8, 88), 1);
    EXPECT_EQ(px(126, 20), 1);
    // Row 1's first character "s" inverted at its shifted place (above the bar).
    const uint8_t* s = glyph('s');
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(px(i + 3, r + 3), (s[r] & (0x80 >> i)) ? 0 : 3) << i << "," << r;
    // The bar in colour 3 and the marker square of row 2 in colour 2.
    EXPECT_EQ(px(9, 10), 3);
    EXPECT_EQ(px(9, 73), 3);
    EXPECT_EQ(px(8, 40), 3);
    for (int x = 3; x <= 7; ++x)
        for (int y = 13; y <= 17; ++y) EXPECT_EQ(px(x, y), 2) << x << "," << y;
}

TEST_F(Menu, KeyModeBitOneKeepsTheKeyForTheNextEnter) {
    // As a group opened from the overview box runs: the key mode 2 held, the box on.
    p.menu.menuLevel = p.menu.menuLevelSaved = 1;
    p.menu.menuMode = 2;
    p.menu.menuLevelHold = 1;
    EXPECT_EQ(walk({right, enter}), Stage::statusRefresh);
    EXPECT_EQ(p.key.rawKey, "a");
    EXPECT_EQ(p.key.lastKey, "a");
    EXPECT_EQ(p.loop.lastGroup, 1);
    EXPECT_EQ(p.loop.commandGroup, 0);
    EXPECT_EQ(p.menu.menuLevel, 0);  // the box stays off while the group runs
    // Without bit 1 the key goes to the group and no group is kept for Enter.
    p.menu.menuMode = 1;
    p.menu.menuLevelHold = 0;
    p.loop.commandGroup = 1;
    EXPECT_EQ(walk({right, enter}), std::nullopt);
    EXPECT_EQ(p.loop.lastGroup, 0);
}

TEST_F(Menu, LeavingRestoresTheHeldKeyModeAndBox) {
    p.menu.menuLevel = 1;
    p.menu.menuLevelSaved = 2;
    p.menu.menuMode = 2;
    p.menu.menuLevelHold = 2;  // the key mode was 1 before the group opened
    EXPECT_EQ(walk({esc}), Stage::undo);
    EXPECT_EQ(p.menu.menuMode, 1);
    EXPECT_EQ(p.menu.menuLevelHold, 0);
    EXPECT_EQ(p.menu.menuLevel, 2);
}

// The same box built by the reference interpreter's statements: the clear, the two-row
// copies put back inverted 3 pixels lower and to the right from the bottom up, the three
// outlines and the bar of row 1, over a picture that the clear cuts into.  The texts are
// full blocks and blanks, since the interpreter's font is not our character generator's.
TEST_F(Menu, BoxMatchesTheReferenceInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    const std::string block = "\xdb";  // the full block, solid in every font
    const std::string texts[] = {block, block + block,      "", block, " " + block, "", "",
                                 block, block + " " + block};
    for (size_t r = 1; r <= 9; ++r) p.msg.menuText[0][r] = texts[r - 1];
    p.msg.promptText[107] = block + block + block;
    for (int mode : {1, 2}) {
        p.screen.screenMode = static_cast<Int>(mode);
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
        p.machine.graphics.line({0, 0}, {199, 99}, 1, LineKind::filledBox);
        p.machine.graphics.line({100, 0}, {130, 99}, 2, LineKind::filledBox);
        p.menu.menuLevel = 1;
        p.loop.commandGroup = 1;
        walk({esc});
        const std::string prog =
            "10 SCREEN " + std::to_string(mode) +
            "\n20 LINE (0,0)-(199,99),1,BF: LINE (100,0)-(130,99),2,BF\n"
            "30 LINE (0,0)-(125,87),0,BF: B$=CHR$(219): LOCATE 1,1: PRINT B$;: LOCATE 2,1: "
            "PRINT \" \"+B$+B$;: LOCATE 4,1: PRINT \" \"+B$;: LOCATE 5,1: PRINT \"  \"+B$;: "
            "LOCATE 8,1: PRINT \" \"+B$;: LOCATE 9,1: PRINT \" \"+B$+\" \"+B$;: LOCATE 10,1: "
            "PRINT \" \"+B$+B$+B$;\n"
            "40 DIM A%(100): FOR R=80 TO 0 STEP -2: GET (0,R)-(118,R+1),A%: PUT (3,R+3),A%,PRESET: "
            "NEXT\n50 LINE (1,1)-(122,84),0,B: LINE (2,2)-(121,83),3,B: LINE (0,0)-(123,85),1,B\n"
            "60 LINE (5,10)-(9,73),3,BF\n70 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n";
        auto files = testing::runPcbasic(prog);
        ASSERT_TRUE(files.count("OUT.PIC")) << "the reference interpreter gave no screen";
        const testing::Bytes want = testing::videoFromBsave(files["OUT.PIC"]);
        ASSERT_EQ(want.size(), 16384u);
        int differing = 0, first = -1;
        for (size_t i = 0; i < want.size(); ++i) {
            if (i % 8192 >= 96 * 80 || machine.video.bytes[i] == want[i]) continue;  // rows 0..191
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
        EXPECT_EQ(differing, 0) << "mode " << mode << ", first differing byte at " << first;
    }
}

TEST_F(Menu, ChosenKeyPutsThePictureBack) {
    p.menu.menuLevel = 1;
    EXPECT_EQ(walk({right, enter}), std::nullopt);
    EXPECT_EQ(p.key.rawKey, "a");
    for (int x = 0; x < 130; x += 7)
        for (int y = 0; y < 88; y += 5) EXPECT_EQ(px(x, y), 0) << x << "," << y;
}

TEST_F(Menu, ToggleSwitchesTheBoxSetting) {
    p.menu.menuLevelSaved = 3;
    menuToggle(p);
    EXPECT_EQ(p.menu.menuLevel, 3);
    machine.video.setPixel(50, 50, 2);  // not in the reference copy
    menuToggle(p);
    EXPECT_EQ(p.menu.menuLevel, 0);
    EXPECT_EQ(px(50, 50), 0);
    p.loop.pinnedText = "pinned";
    menuToggle(p);
    EXPECT_EQ(p.menu.menuLevel, 0);
}

TEST_F(Menu, OverviewBoxListsTheGroupsFirstLines) {
    p.menu.menuLevel = 1;
    p.msg.menuText[1][1] = "two";
    overviewBox(p);
    // Row 1 "sum" and row 2 "two", each inverted at its shifted place; columns 1..3.
    auto shadowed = [&](int row, const std::string& text) {
        for (size_t c = 0; c < text.size(); ++c) {
            const uint8_t* g = glyph(static_cast<uint8_t>(text[c]));
            for (int r = 0; r < 8; ++r)
                for (int i = 0; i < 8; ++i) {
                    const int x = 8 * static_cast<int>(c) + i + 3, y = 8 * (row - 1) + r + 3;
                    if (x < 3 || y < 3) continue;
                    EXPECT_EQ(px(x, y), (g[r] & (0x80 >> i)) ? 0 : 3)
                        << text << " " << x << "," << y;
                }
        }
    };
    shadowed(1, "sum");
    shadowed(2, "two");
}

}  // namespace
}  // namespace korv
