/*
 * Checks parseKeyScript from both sides: scripts it accepts, and scripts it must refuse with a
 * ScriptError. Accepted key scripts are flattened to text by describe, so a table row can state a
 * whole result as one string. Device tokens are checked field by field instead, because describe
 * does not print the device or its two values. Refused scripts are judged by the line and column
 * in the exception, and one test also fixes the full wording of the message.
 */
#include "headless/key_script.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// A compact picture of a parsed script: groups separated by " | ", keys by ",", each key
// as its modifiers, then C:x for a character key or K<n> for a named PcKey, or L<bits>.
std::string describe(const std::vector<KeyGroup>& groups) {
    std::string out;
    for (const KeyGroup& g : groups) {
        // Keyed on the text so far, not on the group's index, so no groups and a single empty
        // group both give an empty string.
        if (!out.empty()) out += " | ";
        for (size_t i = 0; i < g.size(); ++i) {
            const ScriptKey& k = g[i];
            if (i) out += ",";
            if (k.shift) out += "S";
            if (k.ctrl) out += "C";
            if (k.alt) out += "A";
            // Tested before the key, so a lock token shows its bits in decimal and whatever its
            // key field holds stays out of the picture.
            if (k.toggleLocks) {
                out += "L" + std::to_string(k.toggleLocks);
            } else if (k.key == PcKey::Char) {
                // The std::string is needed: a bare literal plus a char would move the pointer
                // instead of appending.
                out += std::string("C:") + k.unshifted;
            } else {
                out += "K" + std::to_string(static_cast<int>(k.key));
            }
        }
    }
    return out;
}

// Builds the expected text from the enum itself, so the tables hold no key numbers.
std::string k(PcKey key) {
    return "K" + std::to_string(static_cast<int>(key));
}

struct Case {
    const char* script;
    std::string expected;
};

// A C directly before a colon marks a character, any other C is Ctrl: "CC:a" is Ctrl with the
// character a.
TEST(KeyScript, TokensBecomeKeys) {
    const Case cases[] = {
        {"a", "C:a"},
        {"A", "SC:a"},  // a capital is Shift with the letter key
        {"+", "SC:="},
        {"?", "SC:/"},
        {"\"hi!\"", "C:h | C:i | SC:1"},
        {"\"a b\"", "C:a | " + k(PcKey::Space) + " | C:b"},
        {R"("\"\\")", "SC:' | C:\\"},
        {"Enter Esc", k(PcKey::Enter) + " | " + k(PcKey::Esc)},
        {"enter PGDN f10", k(PcKey::Enter) + " | " + k(PcKey::PgDn) + " | " + k(PcKey::F10)},
        {"Alt-M", "AC:m"},
        {"Ctrl-a", "CC:a"},
        {"Shift-m", "SC:m"},
        {"Ctrl-Enter", "C" + k(PcKey::Enter)},
        {"Shift-F3", "S" + k(PcKey::F3)},
        {"Ctrl-PgDn", "C" + k(PcKey::PgDn)},
        {"Ctrl-Alt-Del", "CA" + k(PcKey::Del)},
        {"Alt--", "AC:-"},
        {"Right*3", k(PcKey::Right) + " | " + k(PcKey::Right) + " | " + k(PcKey::Right)},
        {"**2", "SC:8 | SC:8"},
        {"\"ab\"*2", "C:a | C:b | C:a | C:b"},
        {"[Right*4]",
         k(PcKey::Right) + "," + k(PcKey::Right) + "," + k(PcKey::Right) + "," + k(PcKey::Right)},
        {"[Enter Esc] x", k(PcKey::Enter) + "," + k(PcKey::Esc) + " | C:x"},
        {"[ \"ab\" ]", "C:a,C:b"},
        {"[]", ""},
        {"CapsLock a", "L64 | C:a"},
        {"NumLock", "L32"},
        {"KeypadMinus Keypad5", k(PcKey::KeypadMinus) + " | " + k(PcKey::Keypad5)},
        {"a # b c\n  d", "C:a | C:d"},
        {"\"#\"", "SC:3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(parseKeyScript(c.script)), c.expected) << c.script;
}

struct ErrorCase {
    const char* script;
    int line, column;
};

// Positions count from 1 and point at the start of the whole token: in "a\n  Ctrl-Foo" that is
// column 3, not the Foo. An unclosed bracket or quote is reported where it opens, but a tab inside
// quotes at its own place.
TEST(KeyScript, FaultsNameTheirLineAndColumn) {
    const ErrorCase cases[] = {
        {"Enter Bogus", 1, 7},  {"a\n  Ctrl-Foo", 2, 3}, {"Shift-", 1, 1},
        {"Enter*0", 1, 1},      {"Enter*x", 1, 1},       {"Enter*99999", 1, 1},
        {"a ]", 1, 3},          {"a\n[ b", 2, 1},        {"[ [ a ] ]", 1, 3},
        {"x \"abc", 1, 3},      {"\"a\tb\"", 1, 3},      {"Alt-CapsLock", 1, 1},
        {"\"ab\"c", 1, 1},      {"Mouse(1)", 1, 1},      {"Stick(4,128)", 1, 1},
        {"Stick(0,255)", 1, 1}, {"Buttons(x)", 1, 1},    {"Trigger(0,2)", 1, 1},
        {"a Mouse(,3)", 1, 3},
    };
    for (const ErrorCase& c : cases) {
        try {
            parseKeyScript(c.script);
            // Records the failure without leaving the loop, so the remaining scripts are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.script;
            EXPECT_EQ(e.column, c.column) << c.script;
        }
    }
}

TEST(KeyScript, DeviceTokensBecomeEvents) {
    using D = ScriptKey::Device;
    std::vector<KeyGroup> g =
        parseKeyScript("Mouse(-3,12)*2 [Buttons(3) Enter] Click Stick(2,254) trigger(1,1)");
    // Two groups from the repeated Mouse, one from the brackets, two from Click, one each from
    // Stick and trigger. It must be an ASSERT, as the lines below index into g.
    ASSERT_EQ(g.size(), 7u);
    EXPECT_EQ(g[0][0].device, D::mouseMove);
    EXPECT_EQ(g[0][0].a, -3);
    EXPECT_EQ(g[0][0].b, 12);
    EXPECT_EQ(g[1][0].device, D::mouseMove);
    ASSERT_EQ(g[2].size(), 2u);  // a button state and a key at the same wait
    EXPECT_EQ(g[2][0].device, D::mouseButtons);
    EXPECT_EQ(g[2][0].a, 3);
    EXPECT_EQ(g[2][1].key, PcKey::Enter);
    EXPECT_EQ(g[3][0].a, 1);  // Click: press, then release at the next wait
    EXPECT_EQ(g[4][0].a, 0);
    EXPECT_EQ(g[5][0].device, D::stick);
    EXPECT_EQ(g[5][0].b, 254);
    EXPECT_EQ(g[6][0].device, D::trigger);
    EXPECT_EQ(g[6][0].b, 1);
}

TEST(KeyScript, MessageCarriesThePosition) {
    try {
        parseKeyScript("\n\n   Bogus");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "line 3, column 4: unknown key name 'Bogus'");
    }
}

}  // namespace
}  // namespace korv
