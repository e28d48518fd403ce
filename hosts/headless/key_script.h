#pragma once
// Key scripts: the text a headless run types, one key (or one [ ] group) each time the
// program waits for a key.
//
//   "text"         types its characters (\" and \\ type a quote and a backslash)
//   Enter Esc ...  named keys: Enter Esc Tab Backspace Space Ins Del Home End PgUp PgDn
//                  Up Down Left Right F1..F10, the keypad's Keypad5 KeypadMinus KeypadPlus
//                  KeypadStar KeypadSlash KeypadEnter, PrintScreen; names ignore case
//   Shift-F3       Shift-, Ctrl-, Alt- prefixes, in any order and combination
//   a + ?          a single character (case matters: A is Shift-a)
//   CapsLock NumLock   toggle the lock; it applies to the keys after it
//   TOKEN*N        the token N times (1..10000)
//   [ ... ]        the keys inside arrive together, at one wait
//   # comment      to the end of the line
#include <stdexcept>
#include <string>
#include <vector>

#include "keyboard/pc_keys.h"

namespace korv {

struct ScriptKey {
    PcKey key = PcKey::None;
    char unshifted = 0;  // the key's unshifted character when key is PcKey::Char
    bool shift = false, ctrl = false, alt = false;
    uint8_t toggleLocks = 0;  // CapsLock / NumLock: the flag bits (0x40 / 0x20) it flips
};

// The keys that arrive at one wait.
using KeyGroup = std::vector<ScriptKey>;

// A script that cannot be read, with the 1-based line and column of the fault.
struct ScriptError : std::runtime_error {
    int line, column;
    ScriptError(int l, int c, const std::string& message);
};

// The script as the groups it types, in order.  Throws ScriptError.
std::vector<KeyGroup> parseKeyScript(const std::string& text);

// The token a script names a key with ("Alt-M", "Ctrl-Enter", "a", "A", "F3"), "" for
// keys a script cannot name; the inverse of the parser for one key.
std::string scriptToken(PcKey key, char unshifted, KeyModifiers mods);

// The BIOS key text of a script token that names one key ("Alt-F4").  Throws
// ScriptError for anything else.
std::string biosTextOfToken(const std::string& token);

}  // namespace korv
