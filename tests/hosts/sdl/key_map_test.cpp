/*
 * Checks how SDL scancodes, which name key positions and not the characters of the host's layout,
 * turn into PhysicalKey values. The kind says which other fields count: key for ordinary keys,
 * with unshifted added for PcKey::Char, and modifier for Shift, Ctrl and Alt. Scancodes the PC
 * does not get come back as Kind::none.
 */
#include "sdl/key_map.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

using Kind = PhysicalKey::Kind;

TEST(PhysicalKey, CharacterKeysByPosition) {
    struct Case {
        SDL_Scancode code;
        char unshifted;
    } cases[] = {
        {SDL_SCANCODE_A, 'a'},          {SDL_SCANCODE_Z, 'z'},     {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_0, '0'},     {SDL_SCANCODE_MINUS, '-'},
        {SDL_SCANCODE_GRAVE, '`'},      {SDL_SCANCODE_SLASH, '/'}, {SDL_SCANCODE_APOSTROPHE, '\''},
        {SDL_SCANCODE_BACKSLASH, '\\'},
    };
    for (const Case& c : cases) {
        PhysicalKey k = physicalKey(c.code);
        EXPECT_EQ(k.kind, Kind::key);
        EXPECT_EQ(k.key, PcKey::Char);
        // Only the unshifted character is given; physicalKey() sees a scancode alone and cannot
        // know whether Shift is down.
        EXPECT_EQ(k.unshifted, c.unshifted);
    }
}

TEST(PhysicalKey, KeypadAndGreyBlockStayApart) {
    // Keypad keys map to their cursor names, not to digits, as Num Lock is not an input here. The
    // separate cursor keys get Grey names, so later code can tell the two apart.
    EXPECT_EQ(physicalKey(SDL_SCANCODE_KP_7).key, PcKey::Home);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_HOME).key, PcKey::GreyHome);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_KP_0).key, PcKey::Ins);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_INSERT).key, PcKey::GreyIns);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_KP_PERIOD).key, PcKey::Del);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_KP_5).key, PcKey::Keypad5);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_KP_ENTER).key, PcKey::KeypadEnter);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_DOWN).key, PcKey::GreyDown);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_F10).key, PcKey::F10);
}

TEST(PhysicalKey, ModifiersLocksAndHostKeys) {
    EXPECT_EQ(physicalKey(SDL_SCANCODE_RSHIFT).kind, Kind::modifier);
    // Left and right modifiers stay distinct values, so holding both and releasing one can be
    // followed.
    EXPECT_EQ(physicalKey(SDL_SCANCODE_RSHIFT).modifier, ModifierKey::RightShift);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_LALT).modifier, ModifierKey::LeftAlt);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_RCTRL).modifier, ModifierKey::RightCtrl);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_CAPSLOCK).kind, Kind::lock);
    // SDL's name for the Num Lock key, which shares its position with Clear on Mac keyboards.
    EXPECT_EQ(physicalKey(SDL_SCANCODE_NUMLOCKCLEAR).kind, Kind::lock);
    // F11 and F12 are the window's own keys; the PC/XT keyboard had none.
    EXPECT_EQ(physicalKey(SDL_SCANCODE_F11).kind, Kind::none);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_F12).kind, Kind::none);
}

}  // namespace
}  // namespace korv
