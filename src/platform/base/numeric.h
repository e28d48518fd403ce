#pragma once
// The number rules of the BASIC run time the program was written for: 16-bit integers,
// single-precision reals, conversions that round half away from zero and overflow at
// the 16-bit range, truncating integer division, MOD with the dividend's sign.
#include <cmath>
#include <cstdint>

#include "runtime_error.h"

namespace korv {

// Real to integer: round half away from zero; error 6 outside -32768..32767.
inline int16_t cint(double x) {
    double r = std::round(x);  // std::round rounds halves away from zero
    if (!(r >= -32768.0 && r <= 32767.0)) throw RuntimeError(err::overflow);
    return static_cast<int16_t>(r);
}

// Round half away from zero without the range check (for values known to fit in int).
inline int roundHalfAway(double x) {
    return static_cast<int>(std::round(x));
}

// A 32-bit intermediate result assigned to a 16-bit integer: error 6 outside the range.
inline int16_t checkedInt(long long v) {
    if (v < -32768 || v > 32767) throw RuntimeError(err::overflow);
    return static_cast<int16_t>(v);
}

// Integer division (the \ operator): truncates toward zero; error 11 for a zero divisor.
inline int16_t intDiv(int a, int b) {
    if (b == 0) throw RuntimeError(err::divisionByZero);
    return checkedInt(static_cast<long long>(a) / b);
}

// MOD: the remainder keeps the sign of the dividend; error 11 for a zero divisor.
inline int16_t intMod(int a, int b) {
    if (b == 0) throw RuntimeError(err::divisionByZero);
    return static_cast<int16_t>(a % b);
}

// Real division: error 11 for a zero divisor.
inline float realDiv(float a, float b) {
    if (b == 0.0f) throw RuntimeError(err::divisionByZero);
    return a / b;
}

// A real result that no longer fits a single: error 6.
inline float checkedReal(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 3.4028234e38) throw RuntimeError(err::overflow);
    return static_cast<float>(v);
}

}  // namespace korv
