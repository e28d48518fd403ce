#pragma once
// The 8 x 8 character generator: 256 glyphs of 8 rows, the leftmost pixel in bit 7.
// The glyphs are taken at build time from a console font of the operating system.
#include <cstdint>

namespace korv {

const uint8_t* glyph(uint8_t character);

}  // namespace korv
