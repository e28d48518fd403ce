/*
 * Ties the shared state to its machine and callbacks, with bounds-checked lookups into the menu
 * texts and blockImage.
 */
#include "program/program.h"

#include "program/helpers.h"

namespace korv {

Program::Program(Machine& m, Callbacks& c) : machine(m), calls(c) {}

std::string Program::menuEntry(int m) const {
    int group = m / 16, line = m % 16;
    if (group < 0 || group >= 17 || line >= 10) return "";
    return menuEntryOf(msg.menuText[static_cast<size_t>(group)][static_cast<size_t>(line)]);
}

int Program::imageWords() const {
    const ImageArray& b = images.blockImage;
    return b.size() < 2 ? 4 : korv::imageWords(b[0], b[1]);
}

int Program::blockByte(int n) const {
    const ImageArray& b = images.blockImage;
    size_t word = static_cast<size_t>(n / 2);
    if (n < 0 || word >= b.size()) return 0;
    // Unsigned, so a negative word shifts in no sign bits.
    uint16_t w = static_cast<uint16_t>(b[word]);
    return n % 2 == 0 ? (w & 0xFF) : (w >> 8);
}

}  // namespace korv
