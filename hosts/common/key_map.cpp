/*
 * Translates between a key's usage id, its browser code and its display name, and gives the PC key
 * at that position. The usage id links them: usageOfCode produces one, and physicalKey and
 * usageName take one. These three work out letters and digits by arithmetic and search the table
 * for the rest, so a change to those ranges affects all three. The table is constant and nothing
 * is remembered between calls, so they can be called in any order.
 */
#include "common/key_map.h"

#include <array>

namespace korv {

namespace {

using Kind = PhysicalKey::Kind;

// LeftShift only fills the modifier field here; `kind` tells a caller which of the other fields
// counts.
constexpr PhysicalKey charKey(char c) {
    return {Kind::key, PcKey::Char, c, ModifierKey::LeftShift};
}
constexpr PhysicalKey pcKey(PcKey k) {
    return {Kind::key, k, 0, ModifierKey::LeftShift};
}
constexpr PhysicalKey modifierKey(ModifierKey m) {
    return {Kind::modifier, PcKey::None, 0, m};
}
constexpr PhysicalKey lockKey() {
    return {Kind::lock, PcKey::None, 0, ModifierKey::LeftShift};
}

// An empty `name` means the key has no name, and a default `key` ({}) has Kind::none, so a key can
// be known by code and name yet have no PC counterpart, as F11 does.
struct Entry {
    int usage;
    std::string_view code;  // KeyboardEvent.code
    std::string_view name;  // the remap file's name
    PhysicalKey key;
};

// Letters (usages 4..29, "KeyA".."KeyZ") and digits (30..39, "Digit1".."Digit0") follow
// from their first entry; the rest are listed.
constexpr int firstLetter = 4, lastLetter = 29, firstDigit = 30, lastDigit = 39;

// Lookups compare usages and do not rely on the order. The size must match the list: a larger one
// would add zeroed entries that a search for usage 0 finds. The keypad digits map to the plain
// cursor keys (Keypad 8 is PcKey::Up), while the separate cursor block maps to the Grey ones,
// which keeps the two apart.
constexpr std::array<Entry, 69> keys = {{
    {40, "Enter", "Return", pcKey(PcKey::Enter)},
    {41, "Escape", "Escape", pcKey(PcKey::Esc)},
    {42, "Backspace", "Backspace", pcKey(PcKey::Backspace)},
    {43, "Tab", "Tab", pcKey(PcKey::Tab)},
    {44, "Space", "Space", pcKey(PcKey::Space)},
    {45, "Minus", "-", charKey('-')},
    {46, "Equal", "=", charKey('=')},
    {47, "BracketLeft", "[", charKey('[')},
    {48, "BracketRight", "]", charKey(']')},
    {49, "Backslash", "\\", charKey('\\')},
    {51, "Semicolon", ";", charKey(';')},
    {52, "Quote", "'", charKey('\'')},
    {53, "Backquote", "`", charKey('`')},
    {54, "Comma", ",", charKey(',')},
    {55, "Period", ".", charKey('.')},
    {56, "Slash", "/", charKey('/')},
    {57, "CapsLock", "CapsLock", lockKey()},
    {58, "F1", "F1", pcKey(PcKey::F1)},
    {59, "F2", "F2", pcKey(PcKey::F2)},
    {60, "F3", "F3", pcKey(PcKey::F3)},
    {61, "F4", "F4", pcKey(PcKey::F4)},
    {62, "F5", "F5", pcKey(PcKey::F5)},
    {63, "F6", "F6", pcKey(PcKey::F6)},
    {64, "F7", "F7", pcKey(PcKey::F7)},
    {65, "F8", "F8", pcKey(PcKey::F8)},
    {66, "F9", "F9", pcKey(PcKey::F9)},
    {67, "F10", "F10", pcKey(PcKey::F10)},
    {usage::f11, "F11", "F11", {}},
    {usage::f12, "F12", "F12", {}},
    {70, "PrintScreen", "PrintScreen", pcKey(PcKey::PrintScreen)},
    {71, "ScrollLock", "ScrollLock", lockKey()},
    {72, "Pause", "Pause", {}},
    {73, "Insert", "Insert", pcKey(PcKey::GreyIns)},
    {74, "Home", "Home", pcKey(PcKey::GreyHome)},
    {75, "PageUp", "PageUp", pcKey(PcKey::GreyPgUp)},
    {76, "Delete", "Delete", pcKey(PcKey::GreyDel)},
    {77, "End", "End", pcKey(PcKey::GreyEnd)},
    {78, "PageDown", "PageDown", pcKey(PcKey::GreyPgDn)},
    {79, "ArrowRight", "Right", pcKey(PcKey::GreyRight)},
    {80, "ArrowLeft", "Left", pcKey(PcKey::GreyLeft)},
    {81, "ArrowDown", "Down", pcKey(PcKey::GreyDown)},
    {82, "ArrowUp", "Up", pcKey(PcKey::GreyUp)},
    {83, "NumLock", "Numlock", lockKey()},
    {84, "NumpadDivide", "Keypad /", pcKey(PcKey::KeypadSlash)},
    {85, "NumpadMultiply", "Keypad *", pcKey(PcKey::KeypadStar)},
    {86, "NumpadSubtract", "Keypad -", pcKey(PcKey::KeypadMinus)},
    {87, "NumpadAdd", "Keypad +", pcKey(PcKey::KeypadPlus)},
    {88, "NumpadEnter", "Keypad Enter", pcKey(PcKey::KeypadEnter)},
    {89, "Numpad1", "Keypad 1", pcKey(PcKey::End)},
    {90, "Numpad2", "Keypad 2", pcKey(PcKey::Down)},
    {91, "Numpad3", "Keypad 3", pcKey(PcKey::PgDn)},
    {92, "Numpad4", "Keypad 4", pcKey(PcKey::Left)},
    {93, "Numpad5", "Keypad 5", pcKey(PcKey::Keypad5)},
    {94, "Numpad6", "Keypad 6", pcKey(PcKey::Right)},
    {95, "Numpad7", "Keypad 7", pcKey(PcKey::Home)},
    {96, "Numpad8", "Keypad 8", pcKey(PcKey::Up)},
    {97, "Numpad9", "Keypad 9", pcKey(PcKey::PgUp)},
    {98, "Numpad0", "Keypad 0", pcKey(PcKey::Ins)},
    {99, "NumpadDecimal", "Keypad .", pcKey(PcKey::Del)},
    // The extra key of 102-key boards sits where the US board has none; it types \ there.
    {100, "IntlBackslash", "", charKey('\\')},
    {101, "ContextMenu", "Application", {}},
    {224, "ControlLeft", "Left Ctrl", modifierKey(ModifierKey::LeftCtrl)},
    {225, "ShiftLeft", "Left Shift", modifierKey(ModifierKey::LeftShift)},
    {226, "AltLeft", "Left Alt", modifierKey(ModifierKey::LeftAlt)},
    {227, "MetaLeft", "Left GUI", {}},
    {228, "ControlRight", "Right Ctrl", modifierKey(ModifierKey::RightCtrl)},
    {229, "ShiftRight", "Right Shift", modifierKey(ModifierKey::RightShift)},
    {230, "AltRight", "Right Alt", modifierKey(ModifierKey::RightAlt)},
    {231, "MetaRight", "Right GUI", {}},
}};

// The result points into the constant table, so it stays valid for the whole run and nobody frees
// it. Letters and digits have no entry and give null here, which is why callers test their ranges
// first.
const Entry* entryOf(int usageId) {
    for (const Entry& e : keys)
        if (e.usage == usageId) return &e;
    return nullptr;
}

}  // namespace

// Letters come out in lower case because the field holds the unshifted character: usage 4 gives
// 'a' and 29 gives 'z'.
PhysicalKey physicalKey(int usageId) {
    if (usageId >= firstLetter && usageId <= lastLetter)
        return charKey(static_cast<char>('a' + (usageId - firstLetter)));
    // The 0 key follows 9 in usage order, so 30 gives '1', 38 gives '9', and 39 needs its own
    // case.
    if (usageId >= firstDigit && usageId <= lastDigit)
        return charKey(usageId == lastDigit ? '0'
                                            : static_cast<char>('1' + (usageId - firstDigit)));
    const Entry* e = entryOf(usageId);
    return e ? e->key : PhysicalKey{};
}

// The inverse of the ranges above: "KeyC" gives 4 + 2 = 6, "Digit1" gives 30 and "Digit0" gives
// 39. The comparison respects letter case.
int usageOfCode(std::string_view code) {
    // The exact length is tested first, which keeps code[3] in range and lets longer names fall
    // through to the table.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return firstLetter + (code[3] - 'A');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? lastDigit : firstDigit + (code[5] - '1');
    for (const Entry& e : keys)
        if (e.code == code) return e.usage;
    // No entry uses usage 0, so it cannot be confused with a real key.
    return 0;
}

// Letters are upper case here, unlike the character physicalKey gives for the same key. An empty
// result can mean an unknown id or a listed key without a name, such as usage 100.
std::string usageName(int usageId) {
    if (usageId >= firstLetter && usageId <= lastLetter)
        return std::string(1, static_cast<char>('A' + (usageId - firstLetter)));
    if (usageId >= firstDigit && usageId <= lastDigit)
        return std::string(
            1, usageId == lastDigit ? '0' : static_cast<char>('1' + (usageId - firstDigit)));
    const Entry* e = entryOf(usageId);
    return e ? std::string(e->name) : std::string();
}

// The order is fixed, so one combination has one spelling. An empty keyName leaves the trailing
// plus, as in "Ctrl+".
std::string withModifierNames(const std::string& keyName, bool ctrl, bool alt, bool shift,
                              bool super) {
    std::string name;
    if (ctrl) name += "Ctrl+";
    if (alt) name += "Alt+";
    if (shift) name += "Shift+";
    if (super) name += "Super+";
    return name + keyName;
}

}  // namespace korv
