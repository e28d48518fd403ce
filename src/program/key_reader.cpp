#include "program/key_reader.h"

#include "program/helpers.h"
#include "program/hooks.h"

namespace korv {

void decodeKey(Program& p) {
    KeyState& k = p.key;
    k.keyCode = k.keyText.empty() ? Int{0} : static_cast<Int>(static_cast<uint8_t>(k.keyText[0]));
    k.scanCode = static_cast<Int>(scanCodeOf(k.keyText));
    k.padIndex = (k.scanCode > 70 && k.scanCode < 82) ? static_cast<Int>(k.scanCode - 70) : Int{0};
    // With padIndex 0 these give -1 and -1, which no move uses (only scan codes 71..81 move).
    k.padDX = static_cast<Int>((k.padIndex - 1) % 4 - 1);
    k.padDY = static_cast<Real>((k.padIndex - 1) / 4 - 1);
}

void readKey(Program& p) {
    hooks::pointingDevicePoll(p);
    // Macro playback takes its keys elsewhere; until it exists every key is the keyboard's.
    p.key.keyText = p.machine.waitKey();
    ++p.recovery.keysRead;
    p.key.rawKey = p.key.keyText;
    decodeKey(p);
}

std::string pollKey(Program& p) { return p.machine.inkey(); }

}  // namespace korv
