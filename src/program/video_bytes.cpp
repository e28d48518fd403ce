/*
 * Changes video bytes in place, by XOR over the drawing area or through a 256-entry table over the
 * whole memory.
 */
#include "program/video_bytes.h"

namespace korv {

namespace {

constexpr int drawingAreaBytes = 40 * 191 + 40;  // rows 0..191 of each bank: 7,680 bytes

}  // namespace

ByteMap fieldMap(const std::array<int, 4>& map) {
    ByteMap out{};
    for (int b = 0; b < 256; ++b) {
        int v = 0;
        // Map {0, 2, 3, 1} turns 0x1B (fields 0, 1, 2, 3) into 0x2D.
        for (int shift = 6; shift >= 0; shift -= 2) v |= map[(b >> shift) & 3] << shift;
        out[static_cast<size_t>(b)] = static_cast<uint8_t>(v);
    }
    return out;
}

void remapVideo(Program& p, const ByteMap& m) {
    for (uint8_t& b : p.machine.video.bytes) b = m[b];
}

void xorDrawingArea(Program& p, int v) {
    auto& bytes = p.machine.video.bytes;
    // Each bank holds 96 of the rows; a second XOR with the same v restores them.
    for (int i = 0; i < drawingAreaBytes; ++i) {
        bytes[static_cast<size_t>(i)] ^= static_cast<uint8_t>(v);
        bytes[static_cast<size_t>(VideoMemory::oddBank + i)] ^= static_cast<uint8_t>(v);
    }
}

void rotateColours(Program& p, bool allFour) {
    // Built on the first call only; the first table keeps colour 0.
    static const ByteMap three = fieldMap({0, 2, 3, 1}), four = fieldMap({1, 2, 3, 0});
    remapVideo(p, allFour ? four : three);
}

}  // namespace korv
