/*
 * Checks the mapping from a key, its unshifted character and the modifiers to the text a program
 * receives. Each test hands a table of cases to one checker, which calls biosKeyText and compares
 * the result, so a new case is just a new row. The mapping takes all its input as arguments, so
 * rows do not affect one another. The last test covers keypadDigit, which tells the digit keys of
 * the keypad from the rest.
 */
#include "keyboard/pc_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace korv {
namespace {

// Expected texts are the BIOS key table for the US layout (INKEY$ values): one
// character, NUL + code, or nothing.
std::string nul(int code) {
    // The string is built by count because a literal converted without a length would end at the
    // NUL. The cast keeps the low byte, so codes above 127, such as 132, still take one char.
    return std::string(1, '\0') + static_cast<char>(code);
}
// Gives a one-character text for control codes, with no NUL in front, so ch(30) and nul(30) are
// different keys: Ctrl+6 and Alt+A.
std::string ch(int code) {
    return std::string(1, static_cast<char>(code));
}

// Modifiers not named in an initializer keep their defaults, so each constant sets just the ones
// it lists.
constexpr KeyModifiers plain{};
constexpr KeyModifiers shift{.shift = true};
constexpr KeyModifiers ctrl{.ctrl = true};
constexpr KeyModifiers alt{.alt = true};
constexpr KeyModifiers numLock{.numLock = true};
constexpr KeyModifiers shiftNumLock{.shift = true, .numLock = true};
constexpr KeyModifiers capsLock{.capsLock = true};
constexpr KeyModifiers shiftCapsLock{.shift = true, .capsLock = true};

// One row of a table: the arguments for biosKeyText and the text it must return.
struct Case {
    PcKey key;
    // What the key types without Shift; it matters for PcKey::Char, and rows for the named keys
    // pass 0.
    char unshifted;
    KeyModifiers mods;
    std::string expected;
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row. The message
// spells out key and modifiers because the failure's line number is the same for all rows.
void checkAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(biosKeyText(c.key, c.unshifted, c.mods), c.expected)
            << "key " << static_cast<int>(c.key) << " '" << c.unshifted << "' shift "
            << c.mods.shift << " ctrl " << c.mods.ctrl << " alt " << c.mods.alt << " num "
            << c.mods.numLock << " caps " << c.mods.capsLock;
    }
}

// Ctrl gives the letter's place in the alphabet, so m is 13. Alt codes follow the rows of the
// keyboard instead: q to p are 16 to 25, a to l 30 to 38, z to m 44 to 50. Caps Lock leaves Ctrl
// codes alone, so Ctrl+G stays 7.
TEST(BiosKeyText, Letters) {
    checkAll({
        {PcKey::Char, 'a', plain, "a"},
        {PcKey::Char, 'z', shift, "Z"},
        {PcKey::Char, 'a', ctrl, ch(1)},
        {PcKey::Char, 'z', ctrl, ch(26)},
        {PcKey::Char, 'm', ctrl, ch(13)},
        // Alt gives the key's scan code.
        {PcKey::Char, 'q', alt, nul(16)},
        {PcKey::Char, 'p', alt, nul(25)},
        {PcKey::Char, 'a', alt, nul(30)},
        {PcKey::Char, 'l', alt, nul(38)},
        {PcKey::Char, 'z', alt, nul(44)},
        {PcKey::Char, 'm', alt, nul(50)},
        {PcKey::Char, 'e', alt, nul(18)},
        {PcKey::Char, 'b', alt, nul(48)},
        {PcKey::Char, 'j', alt, nul(36)},
        // Caps Lock reverses Shift for letters only.
        {PcKey::Char, 'g', capsLock, "G"},
        {PcKey::Char, 'g', shiftCapsLock, "g"},
        {PcKey::Char, '1', capsLock, "1"},
        {PcKey::Char, ';', shiftCapsLock, ":"},
        {PcKey::Char, 'g', {.ctrl = true, .capsLock = true}, ch(7)},
    });
}

// Alt codes count along the row from 120, with 0 after 9: 1 is 120, 9 is 128, 0 is 129, and the
// minus and equals keys end it at 130 and 131. Ctrl has a text for 2, 6 and minus but none for the
// other keys tried here, and Ctrl+2 is a NUL pair rather than a single character.
TEST(BiosKeyText, DigitRow) {
    checkAll({
        {PcKey::Char, '1', plain, "1"},    {PcKey::Char, '1', shift, "!"},
        {PcKey::Char, '1', ctrl, ""},      {PcKey::Char, '1', alt, nul(120)},
        {PcKey::Char, '2', shift, "@"},    {PcKey::Char, '2', ctrl, nul(3)},
        {PcKey::Char, '2', alt, nul(121)}, {PcKey::Char, '3', shift, "#"},
        {PcKey::Char, '3', ctrl, ""},      {PcKey::Char, '5', alt, nul(124)},
        {PcKey::Char, '6', shift, "^"},    {PcKey::Char, '6', ctrl, ch(30)},
        {PcKey::Char, '6', alt, nul(125)}, {PcKey::Char, '8', shift, "*"},
        {PcKey::Char, '9', alt, nul(128)}, {PcKey::Char, '0', plain, "0"},
        {PcKey::Char, '0', shift, ")"},    {PcKey::Char, '0', ctrl, ""},
        {PcKey::Char, '0', alt, nul(129)}, {PcKey::Char, '-', shift, "_"},
        {PcKey::Char, '-', ctrl, ch(31)},  {PcKey::Char, '-', alt, nul(130)},
        {PcKey::Char, '=', shift, "+"},    {PcKey::Char, '=', ctrl, ""},
        {PcKey::Char, '=', alt, nul(131)},
    });
}

// Ctrl with the brackets and the backslash gives the control codes 27 to 29, so Ctrl+[ is the same
// text as Esc. The other punctuation tried with Ctrl or Alt gives an empty text.
TEST(BiosKeyText, Punctuation) {
    checkAll({
        {PcKey::Char, '[', plain, "["},
        {PcKey::Char, '[', shift, "{"},
        {PcKey::Char, '[', ctrl, ch(27)},
        {PcKey::Char, '[', alt, ""},
        {PcKey::Char, ']', shift, "}"},
        {PcKey::Char, ']', ctrl, ch(29)},
        {PcKey::Char, '\\', shift, "|"},
        {PcKey::Char, '\\', ctrl, ch(28)},
        {PcKey::Char, ';', shift, ":"},
        {PcKey::Char, ';', ctrl, ""},
        {PcKey::Char, '\'', shift, "\""},
        {PcKey::Char, '\'', alt, ""},
        {PcKey::Char, '`', shift, "~"},
        {PcKey::Char, ',', shift, "<"},
        {PcKey::Char, '.', shift, ">"},
        {PcKey::Char, '/', shift, "?"},
        {PcKey::Char, '/', ctrl, ""},
        {PcKey::Char, '/', alt, ""},
    });
}

// These keys are named by their PcKey, so the character is 0. Space ignores the modifiers tried,
// while Alt silences Esc, Backspace, Tab and Enter. Shift+Tab is a NUL pair, which lets a program
// tell it from Tab.
TEST(BiosKeyText, EditingKeys) {
    checkAll({
        {PcKey::Space, 0, plain, " "},
        {PcKey::Space, 0, ctrl, " "},
        {PcKey::Space, 0, alt, " "},
        {PcKey::Esc, 0, shift, ch(27)},
        {PcKey::Esc, 0, ctrl, ch(27)},
        {PcKey::Esc, 0, alt, ""},
        {PcKey::Backspace, 0, plain, ch(8)},
        {PcKey::Backspace, 0, ctrl, ch(127)},
        {PcKey::Backspace, 0, alt, ""},
        {PcKey::Tab, 0, plain, ch(9)},
        {PcKey::Tab, 0, shift, nul(15)},
        {PcKey::Tab, 0, ctrl, ""},
        {PcKey::Tab, 0, alt, ""},
        {PcKey::Enter, 0, shift, ch(13)},
        {PcKey::Enter, 0, ctrl, ch(10)},
        {PcKey::Enter, 0, alt, ""},
        {PcKey::KeypadEnter, 0, ctrl, ch(10)},
        {PcKey::KeypadMinus, 0, shift, "-"},
        {PcKey::KeypadPlus, 0, plain, "+"},
        {PcKey::KeypadPlus, 0, ctrl, ""},
        {PcKey::KeypadStar, 0, shift, "*"},
        {PcKey::KeypadStar, 0, ctrl, ""},
        {PcKey::KeypadSlash, 0, plain, "/"},
        {PcKey::KeypadSlash, 0, alt, ""},
        {PcKey::PrintScreen, 0, plain, ""},
        {PcKey::PrintScreen, 0, ctrl, nul(114)},
    });
}

// Each modifier has its own run of ten codes, starting at 59 plain, 84 with Shift, 94 with Ctrl
// and 104 with Alt. F5 with Shift is therefore 84 + 4 = 88.
TEST(BiosKeyText, FunctionKeys) {
    checkAll({
        {PcKey::F1, 0, plain, nul(59)},
        {PcKey::F10, 0, plain, nul(68)},
        {PcKey::F1, 0, shift, nul(84)},
        {PcKey::F10, 0, shift, nul(93)},
        {PcKey::F1, 0, ctrl, nul(94)},
        {PcKey::F10, 0, ctrl, nul(103)},
        {PcKey::F1, 0, alt, nul(104)},
        {PcKey::F4, 0, alt, nul(107)},
        {PcKey::F10, 0, alt, nul(113)},
        {PcKey::F5, 0, shift, nul(88)},
    });
}

// Shift and Num Lock each switch a key from cursor movement to its digit, and together they cancel
// out. The Ctrl codes follow no simple offset: Home is 119 but End 117 and PgUp 132, while Up, Ins
// and Del give nothing. Alt gives no text here; KeyboardState gathers the digits typed under Alt.
TEST(BiosKeyText, KeypadUnderShiftAndNumLock) {
    checkAll({
        {PcKey::Home, 0, plain, nul(71)},
        {PcKey::Home, 0, shift, "7"},
        {PcKey::Home, 0, numLock, "7"},
        {PcKey::Home, 0, shiftNumLock, nul(71)},
        {PcKey::Home, 0, ctrl, nul(119)},
        {PcKey::Home, 0, alt, ""},
        {PcKey::Up, 0, plain, nul(72)},
        {PcKey::Up, 0, numLock, "8"},
        {PcKey::Up, 0, ctrl, ""},
        {PcKey::PgUp, 0, plain, nul(73)},
        {PcKey::PgUp, 0, ctrl, nul(132)},
        {PcKey::Left, 0, plain, nul(75)},
        {PcKey::Left, 0, ctrl, nul(115)},
        {PcKey::Keypad5, 0, plain, ""},
        {PcKey::Keypad5, 0, shift, "5"},
        {PcKey::Keypad5, 0, numLock, "5"},
        {PcKey::Keypad5, 0, shiftNumLock, ""},
        {PcKey::Keypad5, 0, ctrl, ""},
        {PcKey::Right, 0, plain, nul(77)},
        {PcKey::Right, 0, ctrl, nul(116)},
        {PcKey::End, 0, plain, nul(79)},
        {PcKey::End, 0, ctrl, nul(117)},
        {PcKey::Down, 0, plain, nul(80)},
        {PcKey::Down, 0, shift, "2"},
        {PcKey::PgDn, 0, plain, nul(81)},
        {PcKey::PgDn, 0, ctrl, nul(118)},
        {PcKey::Ins, 0, plain, nul(82)},
        {PcKey::Ins, 0, numLock, "0"},
        {PcKey::Ins, 0, ctrl, ""},
        {PcKey::Del, 0, plain, nul(83)},
        {PcKey::Del, 0, shift, "."},
        {PcKey::Del, 0, shiftNumLock, nul(83)},
        {PcKey::Del, 0, ctrl, ""},
        {PcKey::Del, 0, alt, ""},
    });
}

// The codes equal those of the keypad twins, Ctrl included, so a program cannot tell the two
// blocks apart by the text. No digit ever comes out in these rows.
TEST(BiosKeyText, GreyCursorBlockIgnoresShiftAndNumLock) {
    checkAll({
        {PcKey::GreyHome, 0, shift, nul(71)},
        {PcKey::GreyHome, 0, numLock, nul(71)},
        {PcKey::GreyHome, 0, ctrl, nul(119)},
        {PcKey::GreyHome, 0, alt, ""},
        {PcKey::GreyUp, 0, shiftNumLock, nul(72)},
        {PcKey::GreyUp, 0, ctrl, ""},
        {PcKey::GreyPgUp, 0, numLock, nul(73)},
        {PcKey::GreyLeft, 0, shift, nul(75)},
        {PcKey::GreyRight, 0, ctrl, nul(116)},
        {PcKey::GreyEnd, 0, numLock, nul(79)},
        {PcKey::GreyDown, 0, shift, nul(80)},
        {PcKey::GreyPgDn, 0, ctrl, nul(118)},
        {PcKey::GreyIns, 0, numLock, nul(82)},
        {PcKey::GreyDel, 0, shift, nul(83)},
        {PcKey::GreyDel, 0, alt, ""},
    });
}

// F2 shows the order by its offsets: Ctrl over Shift gives 94 + 1 = 95, and Alt over Ctrl gives
// 104 + 1 = 105.
TEST(BiosKeyText, AltWinsOverCtrlAndShift) {
    // The BIOS tests Alt first, then Ctrl, then Shift.
    checkAll({
        {PcKey::Char, 'a', {.shift = true, .ctrl = true, .alt = true}, nul(30)},
        {PcKey::Char, 'a', {.shift = true, .ctrl = true}, ch(1)},
        {PcKey::F2, 0, {.shift = true, .ctrl = true}, nul(95)},
        {PcKey::F2, 0, {.ctrl = true, .alt = true}, nul(105)},
    });
}

// A hash sign is what Shift+3 types, not the unshifted character of a key on this layout, so
// looking it up finds nothing.
TEST(BiosKeyText, UnknownKeysGiveNothing) {
    checkAll({
        {PcKey::None, 0, plain, ""},
        {PcKey::Char, '#', plain, ""},
        {PcKey::Char, 0, shift, ""},
    });
}

// Since 0 is a real digit, the answer for other keys is -1, and callers must not test the result
// as a truth value. Del sits on the keypad but types a point, so it has no digit.
TEST(KeypadDigit, KeypadKeysOnly) {
    EXPECT_EQ(keypadDigit(PcKey::Ins), 0);
    EXPECT_EQ(keypadDigit(PcKey::End), 1);
    EXPECT_EQ(keypadDigit(PcKey::Keypad5), 5);
    EXPECT_EQ(keypadDigit(PcKey::PgUp), 9);
    EXPECT_EQ(keypadDigit(PcKey::Del), -1);
    EXPECT_EQ(keypadDigit(PcKey::GreyHome), -1);
    EXPECT_EQ(keypadDigit(PcKey::Char), -1);
}

}  // namespace
}  // namespace korv
