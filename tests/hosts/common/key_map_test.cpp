/*
 * Pins the mapping from a host key to a PC key. A browser key code goes through usageOfCode to a
 * USB HID usage id, and physicalKey turns that id into a character key, a named key, a modifier, a
 * lock or nothing. The first test fixes the ids; the later ones mostly chain both calls, so a
 * wrong id shows up there as a wrong key. The last test turns ids into the names for the remap
 * file.
 */
#include "common/key_map.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

using Kind = PhysicalKey::Kind;

// KeyboardEvent.code names and their USB HID usage ids (HID usage tables, keyboard page).
TEST(KeyMap, BrowserCodesAreTheUsageIds) {
    // Letters count up from KeyA, so KeyZ is 4 + 25 = 29, while Digit0 follows Digit9 instead of
    // preceding Digit1. The last four rows expect 0, the answer for a code with no usage: a prefix
    // alone, or one letter too many, must not match.
    struct Case {
        const char* code;
        int usage;
    } cases[] = {
        {"KeyA", 4},
        {"KeyZ", 29},
        {"Digit1", 30},
        {"Digit9", 38},
        {"Digit0", 39},
        {"Enter", 40},
        {"Escape", 41},
        {"Backspace", 42},
        {"Tab", 43},
        {"Space", 44},
        {"Minus", 45},
        {"Slash", 56},
        {"CapsLock", 57},
        {"F1", 58},
        {"F10", 67},
        {"F12", 69},
        {"Insert", 73},
        {"ArrowUp", 82},
        {"NumLock", 83},
        {"NumpadEnter", 88},
        {"Numpad1", 89},
        {"Numpad0", 98},
        {"NumpadDecimal", 99},
        {"IntlBackslash", 100},
        {"ControlLeft", 224},
        {"AltRight", 230},
        {"Key", 0},
        {"KeyAA", 0},
        {"Digit", 0},
        {"MediaPlay", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(usageOfCode(c.code), c.usage) << c.code;
}

TEST(KeyMap, CharacterKeysByPosition) {
    struct Case {
        const char* code;
        // Backslash and IntlBackslash are two usages with one character, so the character alone
        // does not tell which key was hit.
        char unshifted;
    } cases[] = {
        {"KeyA", 'a'},   {"KeyZ", 'z'},       {"Digit1", '1'},         {"Digit9", '9'},
        {"Digit0", '0'}, {"Minus", '-'},      {"Backquote", '`'},      {"Slash", '/'},
        {"Quote", '\''}, {"Backslash", '\\'}, {"IntlBackslash", '\\'},
    };
    for (const Case& c : cases) {
        PhysicalKey k = physicalKey(usageOfCode(c.code));
        EXPECT_EQ(k.kind, Kind::key) << c.code;
        EXPECT_EQ(k.key, PcKey::Char) << c.code;
        EXPECT_EQ(k.unshifted, c.unshifted) << c.code;
    }
}

TEST(KeyMap, KeypadAndGreyBlockStayApart) {
    // Keypad keys are expected under their cursor meaning and the separate block under Grey names,
    // so merging Numpad7 with Home would fail here.
    struct Case {
        const char* code;
        PcKey key;
    } cases[] = {
        {"Numpad7", PcKey::Home},
        {"Home", PcKey::GreyHome},
        {"Numpad0", PcKey::Ins},
        {"Insert", PcKey::GreyIns},
        {"NumpadDecimal", PcKey::Del},
        {"Numpad5", PcKey::Keypad5},
        {"NumpadEnter", PcKey::KeypadEnter},
        {"ArrowDown", PcKey::GreyDown},
        {"F10", PcKey::F10},
        {"Numpad8", PcKey::Up},
        {"ArrowUp", PcKey::GreyUp},
        {"PrintScreen", PcKey::PrintScreen},
    };
    for (const Case& c : cases) EXPECT_EQ(physicalKey(usageOfCode(c.code)).key, c.key) << c.code;
}

TEST(KeyMap, ModifiersLocksAndHostKeys) {
    EXPECT_EQ(physicalKey(usageOfCode("ShiftRight")).kind, Kind::modifier);
    EXPECT_EQ(physicalKey(usageOfCode("ShiftRight")).modifier, ModifierKey::RightShift);
    EXPECT_EQ(physicalKey(usageOfCode("AltLeft")).modifier, ModifierKey::LeftAlt);
    EXPECT_EQ(physicalKey(usageOfCode("ControlRight")).modifier, ModifierKey::RightCtrl);
    EXPECT_EQ(physicalKey(usageOfCode("CapsLock")).kind, Kind::lock);
    EXPECT_EQ(physicalKey(usageOfCode("NumLock")).kind, Kind::lock);
    // F11 and F12 are the hosts' own keys; the PC/XT keyboard had none.
    EXPECT_EQ(physicalKey(usage::f11).kind, Kind::none);
    EXPECT_EQ(physicalKey(usage::f12).kind, Kind::none);
    EXPECT_EQ(physicalKey(usageOfCode("MetaLeft")).kind, Kind::none);
    // Zero is also what usageOfCode gives for an unknown code, so such a code ends as no key.
    EXPECT_EQ(physicalKey(0).kind, Kind::none);
}

TEST(KeyMap, NamesForTheRemapFile) {
    EXPECT_EQ(usageName(usageOfCode("KeyW")), "W");
    EXPECT_EQ(usageName(usageOfCode("Digit0")), "0");
    EXPECT_EQ(usageName(usageOfCode("Enter")), "Return");
    EXPECT_EQ(usageName(usageOfCode("Numpad8")), "Keypad 8");
    EXPECT_EQ(withModifierNames("W", true, false, false, false), "Ctrl+W");
    // The prefixes come in a fixed order, with the key name last.
    EXPECT_EQ(withModifierNames("Left", true, true, true, true), "Ctrl+Alt+Shift+Super+Left");
}

}  // namespace
}  // namespace korv
