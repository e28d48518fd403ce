#include "keyboard/pc_keys.h"

#include <array>
#include <cstring>

namespace korv {

namespace {

// A key text the BIOS delivers as NUL + code (function keys, cursor keys, Alt combinations).
std::string extended(int code) {
    return std::string(1, '\0') + static_cast<char>(code);
}
std::string ascii(int code) {
    return std::string(1, static_cast<char>(code));
}

// Alt + letter gives the letter key's scan code, which follows the key's position.
constexpr std::array<uint8_t, 26> letterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

std::string letterText(char c, KeyModifiers mods) {
    int i = c - 'a';
    if (mods.alt) return extended(letterScanCodes[i]);
    if (mods.ctrl) return ascii(i + 1);
    bool upper = mods.shift != mods.capsLock;  // with Caps Lock on, Shift gives lower case
    return ascii(upper ? 'A' + i : 'a' + i);
}

// The digit row and punctuation keys: shifted character, Ctrl code (-1 nothing, 256 + n
// for NUL + n), Alt code (0 = enhanced only, so nothing through the classic interface).
struct SymbolKey {
    char unshifted, shifted;
    int ctrl, alt;
};
constexpr std::array<SymbolKey, 21> symbolKeys = {{
    {'1', '!', -1, 120}, {'2', '@', 256 + 3, 121}, {'3', '#', -1, 122}, {'4', '$', -1, 123},
    {'5', '%', -1, 124}, {'6', '^', 30, 125},      {'7', '&', -1, 126}, {'8', '*', -1, 127},
    {'9', '(', -1, 128}, {'0', ')', -1, 129},      {'-', '_', 31, 130}, {'=', '+', -1, 131},
    {'[', '{', 27, 0},   {']', '}', 29, 0},        {'\\', '|', 28, 0},  {';', ':', -1, 0},
    {'\'', '"', -1, 0},  {'`', '~', -1, 0},        {',', '<', -1, 0},   {'.', '>', -1, 0},
    {'/', '?', -1, 0},
}};

std::string symbolText(const SymbolKey& k, KeyModifiers mods) {
    if (mods.alt) return k.alt ? extended(k.alt) : "";
    if (mods.ctrl) {
        if (k.ctrl < 0) return "";
        return k.ctrl >= 256 ? extended(k.ctrl - 256) : ascii(k.ctrl);
    }
    return ascii(mods.shift ? k.shifted : k.unshifted);
}

std::string charText(char unshifted, KeyModifiers mods) {
    if (unshifted >= 'A' && unshifted <= 'Z') unshifted = static_cast<char>(unshifted - 'A' + 'a');
    if (unshifted >= 'a' && unshifted <= 'z') return letterText(unshifted, mods);
    for (const SymbolKey& k : symbolKeys)
        if (k.unshifted == unshifted) return symbolText(k, mods);
    return "";
}

// The keypad cursor keys: plain code, Ctrl code (0 = enhanced only), the Num Lock digit.
struct CursorKey {
    PcKey keypad, grey;
    int code, ctrl;
    char digit;
};
constexpr std::array<CursorKey, 11> cursorKeys = {{
    {PcKey::Home, PcKey::GreyHome, 71, 119, '7'},
    {PcKey::Up, PcKey::GreyUp, 72, 0, '8'},
    {PcKey::PgUp, PcKey::GreyPgUp, 73, 132, '9'},
    {PcKey::Left, PcKey::GreyLeft, 75, 115, '4'},
    {PcKey::Keypad5, PcKey::None, 0, 0, '5'},
    {PcKey::Right, PcKey::GreyRight, 77, 116, '6'},
    {PcKey::End, PcKey::GreyEnd, 79, 117, '1'},
    {PcKey::Down, PcKey::GreyDown, 80, 0, '2'},
    {PcKey::PgDn, PcKey::GreyPgDn, 81, 118, '3'},
    {PcKey::Ins, PcKey::GreyIns, 82, 0, '0'},
    {PcKey::Del, PcKey::GreyDel, 83, 0, '.'},
}};

const CursorKey* findCursorKey(PcKey key, bool& grey) {
    for (const CursorKey& k : cursorKeys) {
        if (k.keypad == key || (k.grey == key && key != PcKey::None)) {
            grey = k.grey == key;
            return &k;
        }
    }
    return nullptr;
}

std::string cursorText(const CursorKey& k, bool grey, KeyModifiers mods) {
    // Alt + keypad digits compose a code on Alt's release; Alt + grey keys are enhanced only.
    if (mods.alt) return "";
    if (mods.ctrl) return k.ctrl ? extended(k.ctrl) : "";
    // Num Lock reverses Shift on the keypad; the grey block ignores both.
    if (!grey && mods.shift != mods.numLock) return ascii(k.digit);
    return k.code ? extended(k.code) : "";
}

std::string functionKeyText(int n, KeyModifiers mods) {
    if (mods.alt) return extended(104 + n);
    if (mods.ctrl) return extended(94 + n);
    if (mods.shift) return extended(84 + n);
    return extended(59 + n);
}

// Keys whose text depends only on which of Alt, Ctrl, Shift is held (first match wins):
// plain, Shift, Ctrl, Alt; -1 nothing, 256 + n for NUL + n.
struct SimpleKey {
    PcKey key;
    int plain, shift, ctrl, alt;
};
constexpr std::array<SimpleKey, 11> simpleKeys = {{
    {PcKey::Enter, 13, 13, 10, -1},
    {PcKey::KeypadEnter, 13, 13, 10, -1},
    {PcKey::Esc, 27, 27, 27, -1},
    {PcKey::Tab, 9, 256 + 15, -1, -1},
    {PcKey::Backspace, 8, 8, 127, -1},
    {PcKey::Space, 32, 32, 32, 32},
    {PcKey::KeypadMinus, 45, 45, -1, -1},
    {PcKey::KeypadPlus, 43, 43, -1, -1},
    {PcKey::KeypadStar, 42, 42, -1, -1},
    {PcKey::KeypadSlash, 47, 47, -1, -1},
    // Print Screen calls the print-screen service instead; only Ctrl gives a code.
    {PcKey::PrintScreen, -1, -1, 256 + 114, -1},
}};

std::string simpleText(const SimpleKey& k, KeyModifiers mods) {
    int code = mods.alt ? k.alt : mods.ctrl ? k.ctrl : mods.shift ? k.shift : k.plain;
    if (code < 0) return "";
    return code >= 256 ? extended(code - 256) : ascii(code);
}

}  // namespace

std::string biosKeyText(PcKey key, char unshifted, KeyModifiers mods) {
    if (key == PcKey::Char) return charText(unshifted, mods);
    if (key >= PcKey::F1 && key <= PcKey::F10)
        return functionKeyText(static_cast<int>(key) - static_cast<int>(PcKey::F1), mods);
    bool grey = false;
    if (const CursorKey* k = findCursorKey(key, grey)) return cursorText(*k, grey, mods);
    for (const SimpleKey& k : simpleKeys)
        if (k.key == key) return simpleText(k, mods);
    return "";
}

int keypadDigit(PcKey key) {
    bool grey = false;
    const CursorKey* k = findCursorKey(key, grey);
    if (!k || grey || k->digit == '.') return -1;
    return k->digit - '0';
}

}  // namespace korv
