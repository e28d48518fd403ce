/*
 * Turns key events into BIOS key texts and a flag byte. modifier() records the held keys, which
 * modifiers() sums up for keyDown() and flags(). Digits that keyDown() collects under Alt come out
 * as one character once modifier() sees Alt released.
 */
#include "keyboard/keyboard_state.h"

#include "keyboard/key_flags.h"

namespace korv {

std::string KeyboardState::modifier(ModifierKey key, bool down) {
    bool altBefore = altHeld();
    down_[static_cast<int>(key)] = down;
    // With both Alt keys down, letting one go keeps the number open; only the last release ends
    // it.
    if (altBefore && !altHeld()) {
        int code = altCode_;
        altCode_ = -1;
        if (code > 0) return std::string(1, static_cast<char>(code));
    }
    return "";
}

void KeyboardState::setLocks(bool numLock, bool capsLock, bool scrollLock) {
    numLock_ = numLock;
    capsLock_ = capsLock;
    scrollLock_ = scrollLock;
}

std::string KeyboardState::keyDown(PcKey key, char unshifted) {
    KeyModifiers mods = modifiers();
    int digit = keypadDigit(key);
    // Typing 3, 0, 0 leaves altCode_ at 3, 30, then 300 % 256 = 44.
    if (mods.alt && digit >= 0) {
        // The BIOS keeps the number in a byte, so it is reduced mod 256 at each digit.
        altCode_ = ((altCode_ < 0 ? 0 : altCode_) * 10 + digit) % 256;
        return "";
    }
    std::string text = biosKeyText(key, unshifted, mods);
    // The explicit length 2 is needed because the text starts with a zero byte, which would
    // otherwise end it.
    if (text == std::string("\0\x52", 2)) insert_ = !insert_;
    return text;
}

KeyModifiers KeyboardState::modifiers() const {
    KeyModifiers m;
    m.shift = held(ModifierKey::LeftShift) || held(ModifierKey::RightShift);
    m.ctrl = held(ModifierKey::LeftCtrl) || held(ModifierKey::RightCtrl);
    m.alt = altHeld();
    m.numLock = numLock_;
    m.capsLock = capsLock_;
    return m;
}

uint8_t KeyboardState::flags() const {
    KeyModifiers m = modifiers();
    uint8_t f = 0;
    if (held(ModifierKey::RightShift)) f |= keyflag::rightShift;
    if (held(ModifierKey::LeftShift)) f |= keyflag::leftShift;
    if (m.ctrl) f |= keyflag::ctrl;
    if (m.alt) f |= keyflag::alt;
    if (scrollLock_) f |= keyflag::scrollLock;
    if (numLock_) f |= keyflag::numLock;
    if (capsLock_) f |= keyflag::capsLock;
    if (insert_) f |= keyflag::insert;
    return f;
}

}  // namespace korv
