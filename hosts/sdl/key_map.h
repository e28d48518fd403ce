#pragma once
// Physical keys of the host keyboard (SDL scan codes, which follow the key's position)
// as the keys of the PC keyboard.
#include <SDL_scancode.h>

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

PhysicalKey physicalKey(SDL_Scancode code);

}  // namespace korv
