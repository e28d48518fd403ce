#pragma once
// The memory-image file of BSAVE/BLOAD: byte 0xFD, segment, offset and length as
// little-endian words, the block, and the 0x1A that GW-BASIC writes after it.
#include <cstdint>
#include <span>
#include <vector>

namespace korv {

struct MemoryImageHeader {
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint16_t length = 0;
};

// Result codes of the memory-image load (the DOS-style codes its callers test).
namespace image {
inline constexpr int ok = 0;
inline constexpr int badFormat = 11;  // first byte not 0xFD, or shorter than the header says
inline constexpr int tooLarge = 8;    // the block does not fit the destination
}  // namespace image

// The whole file for a block of at most 65535 bytes.
std::vector<uint8_t> memoryImageFile(uint16_t segment, uint16_t offset,
                                     std::span<const uint8_t> block);

// Checks a file's header and copies its block to the start of `into`; `into` is left
// untouched unless the result is image::ok.
int decodeMemoryImage(std::span<const uint8_t> file, std::span<uint8_t> into,
                      MemoryImageHeader* header = nullptr);

}  // namespace korv
