#include "files/mbf.h"

#include <cmath>
#include <cstring>

#include "base/runtime_error.h"

namespace korv {

std::array<uint8_t, 2> mki(int16_t value) {
    auto u = static_cast<uint16_t>(value);
    return {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
}

int16_t cvi(std::span<const uint8_t, 2> b) {
    return static_cast<int16_t>(static_cast<uint16_t>(b[0] | b[1] << 8));
}

std::array<uint8_t, 4> mks(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);  // the IEEE bits (not every library has bit_cast)
    uint32_t sign = bits >> 31;
    uint32_t exponent = (bits >> 23) & 0xFF;
    uint32_t mantissa = bits & 0x7FFFFF;
    // IEEE 1.m x 2^(e-127) is 0.1m x 2^(e-126), so the MBF exponent byte is e + 2.
    uint32_t mbfExponent = exponent + 2;
    if (exponent == 0) {
        // An IEEE denormal, fraction x 2^-149.  The MBF range goes on down to 2^-128
        // (exponent byte 1); anything smaller, and both zeros, is 0 (no negative zero).
        // The MBF mantissa has more bits here than the denormal, so the conversion is
        // exact; a value read as a single may already have lost its lowest bits (1E-38
        // is DC C7 59 02 here, the run time's own parse keeps DD C7 59 02).
        if (mantissa < (1u << 21)) return {0, 0, 0, 0};
        uint32_t top = mantissa >= (1u << 22) ? 22 : 21;  // 2^-127 or 2^-128
        mantissa = (mantissa << (23 - top)) & 0x7FFFFF;
        mbfExponent = top - 20;
    }
    if (mbfExponent > 0xFF) throw RuntimeError(err::overflow);
    return {static_cast<uint8_t>(mantissa & 0xFF), static_cast<uint8_t>(mantissa >> 8 & 0xFF),
            static_cast<uint8_t>(sign << 7 | mantissa >> 16), static_cast<uint8_t>(mbfExponent)};
}

float cvs(std::span<const uint8_t, 4> b) {
    if (b[3] == 0) return 0.0f;
    uint32_t mantissa = b[0] | b[1] << 8 | (b[2] & 0x7F) << 16;
    double magnitude = std::ldexp(1.0 + mantissa / 8388608.0, b[3] - 129);
    return static_cast<float>(b[2] & 0x80 ? -magnitude : magnitude);
}

}  // namespace korv
