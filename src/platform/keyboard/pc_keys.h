#pragma once
// The keys of the PC keyboard and the BIOS key texts they deliver (what INKEY$ sees):
// one character, or NUL followed by the scan code; "" for combinations the classic
// BIOS interface throws away.
#include <cstdint>
#include <string>

namespace korv {

enum class PcKey {
    None,
    // Characters: A..Z are the letter keys; digits and punctuation by their unshifted character.
    Char,
    Enter,
    Esc,
    Tab,
    Backspace,
    Space,
    // The keypad's cursor keys (digits under Num Lock), as on the 83-key keyboard.
    Ins,
    Del,
    Home,
    End,
    PgUp,
    PgDn,
    Up,
    Down,
    Left,
    Right,
    Keypad5,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    KeypadMinus,
    KeypadPlus,
    KeypadStar,
    KeypadSlash,
    KeypadEnter,
    PrintScreen,
    // The grey cursor block of the 101-key keyboard: the keypad's codes, never digits.
    GreyIns,
    GreyDel,
    GreyHome,
    GreyEnd,
    GreyPgUp,
    GreyPgDn,
    GreyUp,
    GreyDown,
    GreyLeft,
    GreyRight,
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
    bool capsLock = false;
};

// The BIOS key text for `key` (with `unshifted`, the key's unshifted character when key
// is PcKey::Char: 'a'..'z', '0'..'9', or one of -=[]\;'`,./) under the modifiers.
std::string biosKeyText(PcKey key, char unshifted, KeyModifiers mods);

// Whether the key calls the print-screen service (Print Screen without Ctrl or Alt: Ctrl
// gives its key code 0;114 and Alt is SysReq).
inline bool callsPrintScreen(PcKey key, KeyModifiers mods) {
    return key == PcKey::PrintScreen && !mods.ctrl && !mods.alt;
}

// The digit 0..9 a keypad key stands for (Ins = 0, End = 1, ... PgUp = 9), -1 for any
// other key: Alt held with keypad digits builds a character code.
int keypadDigit(PcKey key);

}  // namespace korv
