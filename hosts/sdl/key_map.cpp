/*
 * Maps one SDL scan code to a key of the PC keyboard, trying the letter and digit ranges, then
 * three tables, then the few single cases; the first match is returned. It keeps no state and sees
 * neither modifiers nor locks. Scan codes stand for positions, so the key right of Tab gives 'q'
 * even where the host's layout prints another letter on it.
 */
#include "sdl/key_map.h"

#include <array>
#include <utility>

namespace korv {

namespace {

using Kind = PhysicalKey::Kind;

// These three helpers fill every field of PhysicalKey. The modifier given here is only a filler
// equal to the default, so callers must look at kind before using it.
PhysicalKey charKey(char c) {
    return {Kind::key, PcKey::Char, c, ModifierKey::LeftShift};
}
PhysicalKey pcKey(PcKey k) {
    return {Kind::key, k, 0, ModifierKey::LeftShift};
}
PhysicalKey modifierKey(ModifierKey m) {
    return {Kind::modifier, PcKey::None, 0, m};
}

// The array size must equal the number of entries. A larger size would add zeroed entries, and
// these would match SDL_SCANCODE_UNKNOWN, which is 0.
constexpr std::array<std::pair<SDL_Scancode, char>, 11> punctuation = {{
    {SDL_SCANCODE_MINUS, '-'},
    {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, '['},
    {SDL_SCANCODE_RIGHTBRACKET, ']'},
    {SDL_SCANCODE_BACKSLASH, '\\'},
    {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, '\''},
    {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'},
    {SDL_SCANCODE_SLASH, '/'},
}};

// The separate cursor block gives the Grey codes and the keypad the plain ones, so the two Home
// keys stay distinct. Keypad 7 is PcKey::Home whatever the state of NumLock.
constexpr std::array<std::pair<SDL_Scancode, PcKey>, 41> namedKeys = {{
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_ESCAPE, PcKey::Esc},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_SPACE, PcKey::Space},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_INSERT, PcKey::GreyIns},
    {SDL_SCANCODE_DELETE, PcKey::GreyDel},
    {SDL_SCANCODE_HOME, PcKey::GreyHome},
    {SDL_SCANCODE_END, PcKey::GreyEnd},
    {SDL_SCANCODE_PAGEUP, PcKey::GreyPgUp},
    {SDL_SCANCODE_PAGEDOWN, PcKey::GreyPgDn},
    {SDL_SCANCODE_UP, PcKey::GreyUp},
    {SDL_SCANCODE_DOWN, PcKey::GreyDown},
    {SDL_SCANCODE_LEFT, PcKey::GreyLeft},
    {SDL_SCANCODE_RIGHT, PcKey::GreyRight},
    {SDL_SCANCODE_KP_0, PcKey::Ins},
    {SDL_SCANCODE_KP_PERIOD, PcKey::Del},
    {SDL_SCANCODE_KP_1, PcKey::End},
    {SDL_SCANCODE_KP_2, PcKey::Down},
    {SDL_SCANCODE_KP_3, PcKey::PgDn},
    {SDL_SCANCODE_KP_4, PcKey::Left},
    {SDL_SCANCODE_KP_5, PcKey::Keypad5},
    {SDL_SCANCODE_KP_6, PcKey::Right},
    {SDL_SCANCODE_KP_7, PcKey::Home},
    {SDL_SCANCODE_KP_8, PcKey::Up},
    {SDL_SCANCODE_KP_9, PcKey::PgUp},
    {SDL_SCANCODE_KP_MINUS, PcKey::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, PcKey::KeypadPlus},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::KeypadStar},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::KeypadSlash},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
}};

// Left and right are kept apart, so a caller can tell which of two held keys was released.
constexpr std::array<std::pair<SDL_Scancode, ModifierKey>, 6> modifiers = {{
    {SDL_SCANCODE_LSHIFT, ModifierKey::LeftShift},
    {SDL_SCANCODE_RSHIFT, ModifierKey::RightShift},
    {SDL_SCANCODE_LCTRL, ModifierKey::LeftCtrl},
    {SDL_SCANCODE_RCTRL, ModifierKey::RightCtrl},
    {SDL_SCANCODE_LALT, ModifierKey::LeftAlt},
    {SDL_SCANCODE_RALT, ModifierKey::RightAlt},
}};

}  // namespace

PhysicalKey physicalKey(SDL_Scancode code) {
    // SDL numbers the letters in order, so the distance from A is the distance from 'a': C is 2
    // further and gives 'c'.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return charKey(static_cast<char>('a' + (code - SDL_SCANCODE_A)));
    // SDL puts 0 after 9, so it needs its own test; as part of this range it would give '1' + 9,
    // which is ':'.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return charKey(static_cast<char>('1' + (code - SDL_SCANCODE_1)));
    if (code == SDL_SCANCODE_0) return charKey('0');
    // The extra key of 102-key boards sits where the US board has none; it types \ there.
    if (code == SDL_SCANCODE_NONUSBACKSLASH) return charKey('\\');
    for (const auto& [sc, c] : punctuation)
        if (sc == code) return charKey(c);
    for (const auto& [sc, k] : namedKeys)
        if (sc == code) return pcKey(k);
    for (const auto& [sc, m] : modifiers)
        if (sc == code) return modifierKey(m);
    if (code == SDL_SCANCODE_PRINTSCREEN) return pcKey(PcKey::PrintScreen);
    // The result does not say which lock it was; a caller that needs to know has to look at the
    // scan code.
    if (code == SDL_SCANCODE_NUMLOCKCLEAR || code == SDL_SCANCODE_CAPSLOCK ||
        code == SDL_SCANCODE_SCROLLLOCK)
        return {Kind::lock, PcKey::None, 0, ModifierKey::LeftShift};
    // Keys without a counterpart here, such as F11, come back as Kind::none.
    return {};
}

}  // namespace korv
