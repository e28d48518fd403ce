/*
 * Each key lands in p.key.keyText, and decodeKey derives the numeric fields from it, so a change
 * of the text needs another decode. readPromptKey fetches and decodes one key; readKey wraps it
 * with recording and the pause loop.
 */
#include "program/key_reader.h"

#include "program/helpers.h"
#include "program/macro_calls.h"

namespace korv {

void decodeKey(Program& p) {
    KeyState& k = p.key;
    k.keyCode = k.keyText.empty() ? Int{0} : static_cast<Int>(static_cast<uint8_t>(k.keyText[0]));
    k.scanCode = static_cast<Int>(scanCodeOf(k.keyText));
    // Scan code 72 gives padIndex 2, padDX 0 and padDY -1, one step up.
    k.padIndex = (k.scanCode > 70 && k.scanCode < 82) ? static_cast<Int>(k.scanCode - 70) : Int{0};
    // With padIndex 0 these give -1 and -1, which no move uses (only scan codes 71..81 move).
    k.padDX = static_cast<Int>((k.padIndex - 1) % 4 - 1);
    k.padDY = static_cast<Real>((k.padIndex - 1) / 4 - 1);
}

void takeFunctionKey(Program& p, int n) {
    constexpr int scanBeforeF1 = 58;
    p.key.keyText = std::string(1, '\0') + static_cast<char>(scanBeforeF1 + n);
    decodeKey(p);
}

void readPromptKey(Program& p) {
    ++p.recovery.keysRead;
    // Two separate tests, not an else: reading the item may end the playback, and the keyboard
    // must then supply this key.
    if (p.loop.playbackState >= 1) macro::readMacroItem(p);
    // The pointing devices are polled before every wait (they may give the key).
    if (p.loop.playbackState < 1)
        p.key.keyText = p.machine.waitKey([&p] { return p.calls.pollPointer(p); });
    p.key.rawKey = p.key.keyText;
    decodeKey(p);
}

void readKey(Program& p) {
    constexpr int scanAltP = 25;
    const Int context = p.tools.keyContext;
    for (;;) {
        readPromptKey(p);
        p.tools.keyContext = context;
        macro::recordItem(p, p.key.keyText);
        p.tools.keyContext = 0;
        p.key.rawKey = p.key.keyText;
        // Decoded again because recordItem takes the text by reference and may have changed it.
        decodeKey(p);
        if (p.key.scanCode != scanAltP) return;
        macro::pauseCommand(p);
    }
}

std::string pollKey(Program& p) {
    return p.machine.inkey();
}

}  // namespace korv
