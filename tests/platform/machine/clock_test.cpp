#include "machine/clock.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// 1980-03-01 00:00: 315,532,800 s (1970 to 1980, two leap years) and 31 + 29 days.
constexpr int64_t march1980 = (315'532'800LL + 60 * 86'400) * 1000;

TEST(Clock, BiosTicksSinceMidnight) {
    EXPECT_EQ(biosTicks(march1980), 0u);
    EXPECT_EQ(biosTicks(march1980 + 3'600'000), 65543u);    // 3600 x 1193182 / 65536
    EXPECT_EQ(biosTicks(march1980 + 43'200'000), 786521u);  // noon
    EXPECT_EQ(biosTicks(march1980 - 1), 0x1800AFu);         // the count wraps at 1800B0h
    EXPECT_EQ(biosTicks(-1), 0x1800AFu);                    // before 1970 as well
}

}  // namespace
}  // namespace korv
