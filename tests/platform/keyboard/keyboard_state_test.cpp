/*
 * Drives the keyboard state with modifier changes, lock settings and key presses, and checks both
 * the flag byte and the text each event delivers. State carries over from call to call, so the
 * order of lines within a test matters: a modifier stays down until its release, and a release of
 * Alt can itself deliver a character.
 */
#include "keyboard/keyboard_state.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(KeyboardState, FlagBitsFollowTheKeys) {
    KeyboardState k;
    EXPECT_EQ(k.flags(), 0x00);
    k.modifier(ModifierKey::RightShift, true);
    EXPECT_EQ(k.flags(), 0x01);
    k.modifier(ModifierKey::LeftShift, true);
    k.modifier(ModifierKey::RightCtrl, true);
    k.modifier(ModifierKey::LeftAlt, true);
    // Right Shift 1, left Shift 2, Ctrl 4 and Alt 8 add up to 0x0F.
    EXPECT_EQ(k.flags(), 0x0F);
    k.modifier(ModifierKey::RightShift, false);
    k.modifier(ModifierKey::RightCtrl, false);
    k.modifier(ModifierKey::LeftAlt, false);
    EXPECT_EQ(k.flags(), 0x02);
    k.setLocks(true, true, true);
    EXPECT_EQ(k.flags(), 0x02 | 0x10 | 0x20 | 0x40);
}

TEST(KeyboardState, BothCtrlKeysMustBeUp) {
    KeyboardState k;
    k.modifier(ModifierKey::LeftCtrl, true);
    k.modifier(ModifierKey::RightCtrl, true);
    k.modifier(ModifierKey::LeftCtrl, false);
    // The right Ctrl is still down, so c gives character 3.
    EXPECT_EQ(k.keyDown(PcKey::Char, 'c'), "\x03");
}

TEST(KeyboardState, InsToggleInsertModeOnlyWhenActingAsIns) {
    KeyboardState k;
    EXPECT_EQ(k.keyDown(PcKey::Ins, 0), std::string("\0\x52", 2));
    EXPECT_EQ(k.flags(), 0x80);
    k.setLocks(true, false, false);
    EXPECT_EQ(k.keyDown(PcKey::Ins, 0), "0");  // the digit under Num Lock
    EXPECT_EQ(k.flags(), 0x80 | 0x20);
    EXPECT_EQ(k.keyDown(PcKey::GreyIns, 0), std::string("\0\x52", 2));
    // The grey key acts as Ins even under Num Lock, so it clears 0x80 and leaves 0x20.
    EXPECT_EQ(k.flags(), 0x20);
}

TEST(KeyboardState, AltWithKeypadDigitsComposesACharacter) {
    KeyboardState k;
    k.modifier(ModifierKey::LeftAlt, true);
    EXPECT_EQ(k.keyDown(PcKey::End, 0), "");                     // 1
    EXPECT_EQ(k.keyDown(PcKey::Right, 0), "");                   // 6
    EXPECT_EQ(k.keyDown(PcKey::PgDn, 0), "");                    // 3
    // The digits build up as 1, 16, 163, and the release delivers the result as one byte.
    EXPECT_EQ(k.modifier(ModifierKey::LeftAlt, false), "\xA3");  // 163
    // 321 mod 256 = 65; digits from the grey block do not count.
    k.modifier(ModifierKey::RightAlt, true);
    k.keyDown(PcKey::PgDn, 0);
    k.keyDown(PcKey::Down, 0);
    k.keyDown(PcKey::GreyEnd, 0);
    k.keyDown(PcKey::End, 0);
    EXPECT_EQ(k.modifier(ModifierKey::RightAlt, false), "A");
    // 256 gives code 0, which delivers nothing; Alt alone delivers nothing.
    k.modifier(ModifierKey::LeftAlt, true);
    k.keyDown(PcKey::Down, 0);
    k.keyDown(PcKey::Keypad5, 0);
    k.keyDown(PcKey::Right, 0);
    EXPECT_EQ(k.modifier(ModifierKey::LeftAlt, false), "");
    k.modifier(ModifierKey::LeftAlt, true);
    EXPECT_EQ(k.modifier(ModifierKey::LeftAlt, false), "");
}

TEST(KeyboardState, ModifiersReachTheKeyTable) {
    KeyboardState k;
    k.setLocks(false, true, false);
    EXPECT_EQ(k.keyDown(PcKey::Char, 'q'), "Q");
    k.modifier(ModifierKey::LeftShift, true);
    // Shift and Caps Lock cancel out for a letter.
    EXPECT_EQ(k.keyDown(PcKey::Char, 'q'), "q");
    EXPECT_EQ(k.keyDown(PcKey::Home, 0), "7");
    k.modifier(ModifierKey::LeftAlt, true);
    // Shift is still held, but Alt wins: 104 for F1 plus 2.
    EXPECT_EQ(k.keyDown(PcKey::F3, 0), std::string("\0\x6A", 2));  // 106
}

}  // namespace
}  // namespace korv
