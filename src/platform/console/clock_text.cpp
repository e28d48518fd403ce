/*
 * Turns a count of milliseconds since 1970 into clock and date texts, and parses a combined text
 * back into such a count. Both directions pass through a day number: formatting splits the count
 * into whole days and the rest of the day, while parsing checks the text, builds the day number
 * and adds the time. The functions keep no state between calls.
 */
#include "console/clock_text.h"

#include <cstdio>

namespace korv {

namespace {

constexpr int64_t millisPerDay = 86400000;

// Rounds down where C++ division rounds toward zero, so a time before 1970 falls in the day it
// belongs to: -1 ms is day -1, not day 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
// The year is counted from March so that the leap day ends it.
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    int64_t era = floorDiv(y, 400);
    int yoe = static_cast<int>(y - era * 400);
    // Months count from March as 0, so 1 May has month 2 and (153 * 2 + 2) / 5 = 61, the days of
    // March and April.
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    int64_t era = floorDiv(z, 146097);
    int doe = static_cast<int>(z - era * 146097);
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

}  // namespace

std::string timeText(int64_t millis) {
    int64_t s = floorDiv(millis, 1000) - floorDiv(millis, millisPerDay) * 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

std::string dateText(int64_t millis) {
    int y, m, d;
    civilFromDays(floorDiv(millis, millisPerDay), y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y);
    return buf;
}

std::optional<int64_t> parseClock(const std::string& text) {
    if (text.size() != 19) return std::nullopt;
    static const char shape[] = "99-99-9999 99:99:99";
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // Past this test the fields hold digits only, so std::stoi cannot throw.
        if (shape[i] == '9' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto num = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
    int m = num(0, 2), d = num(3, 2), y = num(6, 4), hh = num(11, 2), mm = num(14, 2),
        ss = num(17, 2);
    // The month range must be tested before daysInMonth uses the month as a table index.
    if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m) || hh > 23 ||
        mm > 59 || ss > 59)
        return std::nullopt;
    return (daysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60 + ss) * 1000;
}

}  // namespace korv
