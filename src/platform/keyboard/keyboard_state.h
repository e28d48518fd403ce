#pragma once
// The keyboard as the BIOS sees it from key presses and releases: which modifier keys
// are down, the lock states, insert mode, and Alt + keypad digits composing a character
// code.  A host feeds it physical key events and delivers the texts and flag byte.
#include <cstdint>
#include <string>

#include "keyboard/pc_keys.h"

namespace korv {

enum class ModifierKey { LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt };

class KeyboardState {
  public:
    // A modifier key went down or up.  Returns the composed character when Alt goes up
    // after keypad digits (their number mod 256; nothing when that is 0), else "".
    std::string modifier(ModifierKey key, bool down);
    // Lock states as the host's keyboard reports them.
    void setLocks(bool numLock, bool capsLock, bool scrollLock);
    // A non-modifier key went down: the BIOS text it delivers ("" for none).  Ins acting
    // as Ins toggles insert mode; keypad digits under Alt are collected.
    std::string keyDown(PcKey key, char unshifted);

    KeyModifiers modifiers() const;
    // The flag byte for 0040:0017.
    uint8_t flags() const;

  private:
    bool down_[6] = {};
    bool numLock_ = false, capsLock_ = false, scrollLock_ = false, insert_ = false;
    int altCode_ = -1;  // the number typed on the keypad under Alt (mod 256), -1 when none
    bool held(ModifierKey k) const { return down_[static_cast<int>(k)]; }
    bool altHeld() const { return held(ModifierKey::LeftAlt) || held(ModifierKey::RightAlt); }
};

}  // namespace korv
