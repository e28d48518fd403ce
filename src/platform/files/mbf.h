#pragma once
// MKI$/CVI and MKS$/CVS: two-byte little-endian integers and four-byte reals in the
// Microsoft Binary Format (bytes M3 M2 M1 E; E = exponent + 128, 0 for zero; M1 bit 7
// the sign; value = +-0.1mmm... (binary) x 2^(E-128)).
#include <array>
#include <cstdint>
#include <span>

namespace korv {

std::array<uint8_t, 2> mki(int16_t value);
int16_t cvi(std::span<const uint8_t, 2> bytes);

// Error 6 for a single beyond the MBF range (about 1.701412E+38); magnitudes below its
// smallest value 2^-128 (about 2.938736E-39) become 0.  Singles below 2^-126 are IEEE
// denormals, so CVS of such bytes keeps 21 or 22 of their 24 bits.
std::array<uint8_t, 4> mks(float value);
float cvs(std::span<const uint8_t, 4> bytes);

}  // namespace korv
