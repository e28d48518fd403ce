/*
 * Checks both directions between milliseconds since 1970-01-01 and the date and time texts, then
 * the texts the parser turns down. Formatting also covers moments before 1980, which parsing
 * refuses.
 */
#include "console/clock_text.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

constexpr int64_t day = 86400000;

// Day numbers since 1970-01-01 worked out by hand: 2000-01-01 is day 10957
// (30 years, 7 leap days), 2000-02-29 is 31 + 28 days later.
TEST(ClockText, TextsOfKnownMoments) {
    // 45296789 ms is 12 * 3600 + 34 * 60 + 56 seconds plus 789 ms, which the text drops instead of
    // rounding up.
    struct Case {
        int64_t millis;
        const char* time;
        const char* date;
    } cases[] = {
        {0, "00:00:00", "01-01-1970"},
        {10957 * day + 45296789, "12:34:56", "01-01-2000"},
        {(10957 + 59) * day, "00:00:00", "02-29-2000"},
        {(10957 + 59) * day - 1, "23:59:59", "02-28-2000"},
        {3651 * day + 86399000, "23:59:59", "12-31-1979"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeText(c.millis), c.time) << c.millis;
        EXPECT_EQ(dateText(c.millis), c.date) << c.millis;
    }
}

TEST(ClockText, ParseIsTheReverse) {
    EXPECT_EQ(parseClock("02-29-2000 12:34:56"), (10957 + 59) * day + 45296000);
    EXPECT_EQ(parseClock("01-01-1980 00:00:00"), 3652 * day);  // 10 years, 2 leap days
    for (const char* text : {"02-29-2000 12:34:56", "12-31-2099 23:59:59", "07-04-1986 08:05:09"}) {
        auto ms = parseClock(text);
        // Leaves the test on an empty result, which must not be dereferenced below.
        ASSERT_TRUE(ms) << text;
        EXPECT_EQ(dateText(*ms) + " " + timeText(*ms), text);
    }
}

TEST(ClockText, ParseRefusesOtherTexts) {
    // 1900 is no leap year, being divisible by 100 but not by 400; the 1979 and 2100 texts lie
    // just outside the accepted years.
    for (const char* text :
         {"", "02-30-2001 00:00:00", "02-29-1900 00:00:00", "13-01-2000 00:00:00",
          "00-10-2000 00:00:00", "12-31-1979 23:59:59", "01-01-2100 00:00:00",
          "01-01-2000 24:00:00", "01-01-2000 00:60:00", "1-01-2000 00:00:00", "01/01/2000 00:00:00",
          "01-01-2000T00:00:00", "01-01-2000 00:00:00 "})
        EXPECT_FALSE(parseClock(text)) << text;
}

}  // namespace
}  // namespace korv
