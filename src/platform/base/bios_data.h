#pragma once
// The BIOS data area (segment 0040h) fields the program and the services read.
#include <array>
#include <cstdint>

namespace korv {

struct BiosData {
    std::array<uint8_t, 256> bytes{};

    static constexpr int equipmentWord = 0x10;
    static constexpr int keyboardFlags = 0x17;
    static constexpr int keyboardFlags2 = 0x18;
    static constexpr int videoMode = 0x49;
    static constexpr int textColumns = 0x4A;
    static constexpr int crtPort = 0x63;  // word: 3D4h colour, 3B4h monochrome
    static constexpr int modeControlCopy = 0x65;
    static constexpr int colourSelectCopy = 0x66;
    static constexpr int tickCounter = 0x6C;  // dword, 18.2 per second

    BiosData() {
        // Two floppy drives (bit 0 set, bits 6-7 = count - 1) and an 80 x 25 colour card.
        setWord(equipmentWord, 0x0001 | 0x0040 | 0x0020);
        setWord(crtPort, 0x03D4);
    }
    uint16_t word(int off) const { return bytes[off] | (bytes[off + 1] << 8); }
    void setWord(int off, uint16_t v) {
        bytes[off] = v & 0xFF;
        bytes[off + 1] = v >> 8;
    }
    bool monochrome() const { return bytes[crtPort] == 0xB4; }
};

}  // namespace korv
