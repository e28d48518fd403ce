/*
 * Pins down 16-bit integer arithmetic, from rounding to the signs of quotient and remainder, and
 * the code and location a RuntimeError carries.
 */
#include "base/numeric.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// 2.5 giving 3 rules out rounding to even; -32768.4 fits because the range applies after rounding.
TEST(Numeric, CintRoundsHalvesAwayFromZero) {
    struct Case {
        double in;
        int out;
    } cases[] = {
        {0.5, 1},   {1.5, 2},    {2.5, 3},         {-0.5, -1},
        {-2.5, -3}, {2.4999, 2}, {32767.4, 32767}, {-32768.4, -32768},
    };
    for (auto c : cases) EXPECT_EQ(cint(c.in), c.out) << c.in;
}

TEST(Numeric, CintOverflowIsError6) {
    // Halves round outward, so 32767.5 becomes 32768, one past the top.
    for (double v : {32767.5, -32768.5, 40000.0, 1e30}) {
        try {
            cint(v);
            FAIL() << v;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, 6);
        }
    }
}

TEST(Numeric, IntegerDivisionAndMod) {
    EXPECT_EQ(intDiv(7, 2), 3);
    EXPECT_EQ(intDiv(-7, 2), -3);
    // Division truncates toward zero, so the remainder takes the dividend's sign: -7 = 3 * -2 - 1.
    EXPECT_EQ(intMod(-7, 3), -1);
    EXPECT_EQ(intMod(-7, -3), -1);
    EXPECT_EQ(intMod(-6, 3), 0);
    EXPECT_EQ(intMod(7, -3), 1);
    EXPECT_THROW(intDiv(1, 0), RuntimeError);
    EXPECT_THROW(intDiv(-32768, -1), RuntimeError);  // 32768 does not fit
}

TEST(Numeric, ErrorContextStampsLocation) {
    ErrorContext ctx;
    ctx.location = 42;
    try {
        ctx.raise(53);
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 53);
        EXPECT_EQ(e.location, 42);
    }
}

}  // namespace
}  // namespace korv
