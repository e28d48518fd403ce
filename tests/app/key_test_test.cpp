// The key test's lines and the remap file: BIOS codes worked out by hand (Alt-M is 0;50,
// Ctrl-Enter 10, F4 0;62, Alt-F4 0;107), script names as a key script writes them.
#include "key_test.h"

#include <gtest/gtest.h>

#include <sstream>

#include "headless/key_script.h"

namespace korv {
namespace {

// The char beside each key is what it gives without Shift, and scriptToken applies the modifiers
// itself: '1' with Shift becomes "!". Keys other than Char and their names don't depend on it, so
// those rows pass 0.
TEST(KeyTest, TokensNameKeysAsScriptsDo) {
    KeyModifiers none, shift, ctrl, alt, ctrlAlt;
    shift.shift = true;
    ctrl.ctrl = true;
    alt.alt = true;
    ctrlAlt.ctrl = ctrlAlt.alt = true;
    const struct {
        PcKey key;
        char unshifted;
        KeyModifiers mods;
        const char* token;
    } cases[] = {
        {PcKey::Char, 'a', none, "a"},           {PcKey::Char, 'a', shift, "A"},
        {PcKey::Char, '1', shift, "!"},          {PcKey::Char, 'm', alt, "Alt-M"},
        {PcKey::Enter, 0, ctrl, "Ctrl-Enter"},   {PcKey::F3, 0, shift, "Shift-F3"},
        {PcKey::GreyLeft, 0, ctrl, "Ctrl-Left"}, {PcKey::Del, 0, ctrlAlt, "Ctrl-Alt-Del"},
        {PcKey::Keypad5, 0, none, "Keypad5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scriptToken(c.key, c.unshifted, c.mods), c.token);
        // Every name reads back as the same key.
        EXPECT_EQ(biosTextOfToken(c.token), biosKeyText(c.key, c.unshifted, c.mods)) << c.token;
    }
}

TEST(KeyTest, LinesShowTheCodes) {
    // The columns have fixed widths: 24 characters for the host key's name, then 14 for the code,
    // then the script name.
    EXPECT_EQ(keyTestLine("A", "a", "a"), "A                       97 'a'        a");
    // The length 2 is needed because the text starts with a NUL, at which a plain C string would
    // end; 0x32 is the 50 shown.
    EXPECT_EQ(keyTestLine("Alt+M", std::string("\0\x32", 2), "Alt-M"),
              "Alt+M                   0;50          Alt-M");
    EXPECT_EQ(keyTestLine("Ctrl+Alt+Delete", "", "Ctrl-Alt-Del"),
              "Ctrl+Alt+Delete         (nothing)     Ctrl-Alt-Del");
}

TEST(KeyTest, RemapFileMapsHostKeysToProgramKeys) {
    std::ostringstream errors;
    // A bad line is reported to the stream and skipped, so the good lines around it still count.
    const auto remap = readKeyRemap(
        "# desktops keep Alt-F4\n"
        "Menu = Alt-F4\n"
        "  Ctrl+Alt+Left =Ctrl-Left   # the workspace switcher\n"
        "\n"
        "Pause\n"
        "Scroll Lock = Bogus-Key\n"
        "Insert = a b\n",
        errors);
    ASSERT_EQ(remap.size(), 2u);
    EXPECT_EQ(remap.at("Menu"), std::string("\0\x6B", 2));           // Alt-F4: 0;107
    EXPECT_EQ(remap.at("Ctrl+Alt+Left"), std::string("\0\x73", 2));  // Ctrl-Left: 0;115
    const std::string said = errors.str();
    // Numbering starts at 1 and includes the comment and the blank line: 5 has no "=", 6 names an
    // unknown key and 7 gives two keys.
    EXPECT_NE(said.find("line 5"), std::string::npos);
    EXPECT_NE(said.find("line 6"), std::string::npos);
    EXPECT_NE(said.find("line 7"), std::string::npos);
}

}  // namespace
}  // namespace korv
