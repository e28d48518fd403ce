#pragma once
// Loops over the bytes of video memory that several commands share: the XOR of the
// drawing area and the remaps of the four 2-bit colour fields of every byte.
#include <array>
#include <cstdint>

#include "program/program.h"

namespace korv {

using ByteMap = std::array<uint8_t, 256>;

// The byte whose four 2-bit fields are map[field] of b's, for every b.
ByteMap fieldMap(const std::array<int, 4>& map);
// Every byte of video memory replaced by m of it.
void remapVideo(Program& p, const ByteMap& m);

// The drawing area's bytes (rows 0..191) XORed with v (F1 V and the tile picker).
void xorDrawingArea(Program& p, int v);
// The four 2-bit fields of every video byte rotated: S 1 -> 2 -> 3 -> 1, Ctrl-S all four
// (p -> p + 1 MOD 4) (F5 S, Ctrl-S and the tile picker).
void rotateColours(Program& p, bool allFour);

}  // namespace korv
