/*
 * Builds and parses the memory-image file in memory, with no file access of its own. Both
 * directions share a 7-byte header, so the block starts at byte 7.
 */
#include "files/memory_image.h"

#include <algorithm>

namespace korv {

namespace {
void putWord(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
}
uint16_t word(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
}  // namespace

std::vector<uint8_t> memoryImageFile(uint16_t segment, uint16_t offset,
                                     std::span<const uint8_t> block) {
    std::vector<uint8_t> out;
    out.reserve(8 + block.size());  // one allocation: a backup's image is made in its key
    out.push_back(0xFD);
    putWord(out, segment);
    putWord(out, offset);
    putWord(out, static_cast<uint16_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    out.push_back(0x1A);
    return out;
}

int decodeMemoryImage(std::span<const uint8_t> file, std::span<uint8_t> into,
                      MemoryImageHeader* header) {
    if (file.size() < 7 || file[0] != 0xFD) return image::badFormat;
    MemoryImageHeader h{word(file, 1), word(file, 3), word(file, 5)};
    // The size test above keeps this subtraction from wrapping. The closing 0x1A is not required
    // and extra bytes are ignored: a length of 100 needs at least 107 bytes.
    if (file.size() - 7 < h.length) return image::badFormat;
    if (h.length > into.size()) return image::tooLarge;
    std::copy_n(file.begin() + 7, h.length, into.begin());
    // Filled on success alone; after an error the caller's header keeps its old values.
    if (header) *header = h;
    return image::ok;
}

}  // namespace korv
