#pragma once
// Bits of the BIOS keyboard flag byte at 0040:0017.
#include <cstdint>

namespace korv::keyflag {

constexpr uint8_t rightShift = 0x01;
constexpr uint8_t leftShift = 0x02;
constexpr uint8_t ctrl = 0x04;
constexpr uint8_t alt = 0x08;
constexpr uint8_t scrollLock = 0x10;
constexpr uint8_t numLock = 0x20;
constexpr uint8_t capsLock = 0x40;
constexpr uint8_t insert = 0x80;  // insert mode, toggled by the Ins key

}  // namespace korv::keyflag
