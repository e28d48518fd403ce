#pragma once
// The 16 colours of a CGA RGBI monitor as 0x00RRGGBB.
#include <cstdint>

namespace korv {

// Colour index 0..15 (bit 3 intensity, bit 2 red, bit 1 green, bit 0 blue).  Each set
// bit gives AAh, intensity adds 55h; colour 6 is brown (AA 55 00), because the monitor
// cuts the green of dark yellow.
constexpr uint32_t rgbiColour(int index) {
    uint32_t i = (index & 8) ? 0x55 : 0x00;
    uint32_t r = ((index & 4) ? 0xAA : 0) + i;
    uint32_t g = ((index & 2) ? 0xAA : 0) + i;
    uint32_t b = ((index & 1) ? 0xAA : 0) + i;
    if ((index & 15) == 6) g = 0x55;
    return (r << 16) | (g << 8) | b;
}

}  // namespace korv
