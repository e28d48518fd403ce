#pragma once
// The one table of the host keyboard's physical keys as the keys of the PC keyboard.
// Keys are named by their USB HID usage id (keyboard page 7), which says where the key
// sits, not what the layout prints on it: SDL's scan codes are these numbers, and a
// browser's KeyboardEvent.code names the same positions ("KeyA" is usage 4).
#include <string>
#include <string_view>

#include "keyboard/keyboard_state.h"
#include "keyboard/pc_keys.h"

namespace korv {

struct PhysicalKey {
    enum class Kind { none, key, modifier, lock };
    Kind kind = Kind::none;
    PcKey key = PcKey::None;
    char unshifted = 0;  // for PcKey::Char: the US-layout character of the key
    ModifierKey modifier = ModifierKey::LeftShift;
};

// Usage ids the hosts treat themselves (keys the PC keyboard never had).
namespace usage {
inline constexpr int f11 = 68;
inline constexpr int f12 = 69;
}  // namespace usage

// The PC key at that position; Kind::none for keys the PC keyboard had no counterpart
// of (F11, F12, the system keys) and for unknown ids.
PhysicalKey physicalKey(int usageId);

// The usage id of a KeyboardEvent.code name, 0 when the name is not in the table.
int usageOfCode(std::string_view code);

// The key's name as the remap file and the key test name it ("A", "Return", "Keypad 8",
// "Left Ctrl"); "" for keys without one.
std::string usageName(int usageId);

// A key name with the held modifiers in front: "Ctrl+Alt+Left", "Shift+F1".
std::string withModifierNames(const std::string& keyName, bool ctrl, bool alt, bool shift,
                              bool super);

}  // namespace korv
