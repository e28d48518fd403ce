#include "machine/clock.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// 1980-01-01 00:00 is 315,532,800 s after 1970-01-01 (ten years, two of them leap);
// 1980-03-01 is 31 + 29 days later.
constexpr int64_t march1980 = (315'532'800LL + 60 * 86'400) * 1000;

TEST(Clock, ParsesTheCommandLineForm) {
    EXPECT_EQ(parseClockText("03-01-1980 00:00:00"), march1980);
    EXPECT_EQ(parseClockText("03-01-1980 01:02:03"), march1980 + 3'723'000);
    EXPECT_TRUE(parseClockText("02-29-2000 12:00:00"));  // 2000 is a leap year
}

TEST(Clock, RefusesWhatIsNotADosDateAndTime) {
    for (const char* bad : {"02-29-2001 00:00:00", "13-01-1990 00:00:00", "00-10-1990 00:00:00",
                            "04-31-1990 00:00:00", "01-01-1979 00:00:00", "01-01-2100 00:00:00",
                            "01-01-1990 24:00:00", "01-01-1990 00:60:00", "1-01-1990 00:00:00",
                            "01/01/1990 00:00:00", "01-01-1990 00:00:00x", "01-01-1990"}) {
        EXPECT_FALSE(parseClockText(bad)) << bad;
    }
}

TEST(Clock, TimeAndDateTexts) {
    int64_t t = *parseClockText("12-31-1999 23:59:59");
    EXPECT_EQ(timeText(t), "23:59:59");
    EXPECT_EQ(dateText(t), "12-31-1999");
    EXPECT_EQ(timeText(t + 999), "23:59:59");
    EXPECT_EQ(timeText(t + 1000), "00:00:00");
    EXPECT_EQ(dateText(t + 1000), "01-01-2000");
    EXPECT_EQ(dateText(march1980 - 1), "02-29-1980");
}

TEST(Clock, BiosTicksSinceMidnight) {
    EXPECT_EQ(biosTicks(march1980), 0u);
    EXPECT_EQ(biosTicks(march1980 + 3'600'000), 65543u);    // 3600 x 1193182 / 65536
    EXPECT_EQ(biosTicks(march1980 + 43'200'000), 786521u);  // noon
    EXPECT_EQ(biosTicks(march1980 - 1), 0x1800AFu);         // the count wraps at 1800B0h
}

}  // namespace
}  // namespace korv
