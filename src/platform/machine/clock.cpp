#include "machine/clock.h"

#include <cstdio>

namespace korv {
namespace {

constexpr int64_t msPerDay = 86'400'000;
constexpr uint32_t ticksPerDay = 0x1800B0;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the era arithmetic of
// H. Hinnant's civil-date algorithms: 400-year eras of 146,097 days, years from March).
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

CivilTime civilTime(int64_t ms) {
    CivilTime t;
    int64_t days = floorDiv(ms, msPerDay);
    int64_t rest = ms - days * msPerDay;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3'600'000);
    t.minute = static_cast<int>(rest / 60'000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millis = static_cast<int>(rest % 1000);
    return t;
}

int64_t localMillis(const CivilTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * msPerDay + t.hour * 3'600'000LL +
           t.minute * 60'000LL + t.second * 1000LL + t.millis;
}

std::optional<int64_t> parseClockText(const std::string& text) {
    static const std::string shape = "NN-NN-NNNN NN:NN:NN";
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'N' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto field = [&](size_t at, size_t len) { return std::stoi(text.substr(at, len)); };
    CivilTime t;
    t.month = field(0, 2);
    t.day = field(3, 2);
    t.year = field(6, 4);
    t.hour = field(11, 2);
    t.minute = field(14, 2);
    t.second = field(17, 2);
    if (t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return localMillis(t);
}

std::string timeText(int64_t ms) {
    CivilTime t = civilTime(ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::string dateText(int64_t ms) {
    CivilTime t = civilTime(ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
    return buf;
}

uint32_t biosTicks(int64_t ms) {
    int64_t ofDay = ms - floorDiv(ms, msPerDay) * msPerDay;
    // 1193182 / 65536 ticks a second; the BIOS resets its count at 1800B0h.
    uint32_t ticks = static_cast<uint32_t>(ofDay * 1193182 / (65536LL * 1000));
    return ticks < ticksPerDay ? ticks : ticksPerDay - 1;
}

}  // namespace korv
