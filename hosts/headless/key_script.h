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
//   Mouse(DX,DY)   mouse motion in mickeys (right and down positive); the script's use
//                  of a mouse token installs the mouse driver
//   Buttons(B)     the mouse buttons now held: bits 1 left, 2 right, 4 middle; 0 none
//   Click RightClick   a press and, at the next wait, the release
//   Stick(AXIS,V)  a game-port axis (0 A-x, 1 A-y, 2 B-x, 3 B-y) at 1..254, 128 the
//                  centre; the sticks the script names rest at the centre from the start
//   Trigger(N,D)   a joystick button (0 A1, 1 A2, 2 B1, 3 B2) down (D 1) or up (0)
//   Shift-Mouse(DX,DY) ...  a device token with Shift held, as a modifier of a key is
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
    // A pointing-device event instead of a key (key stays PcKey::None).
    enum class Device { none, mouseMove, mouseButtons, stick, trigger };
    Device device = Device::none;
    int a = 0, b = 0;  // DX, DY; buttons; axis, value; button, down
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
