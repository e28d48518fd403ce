#pragma once
// The PC's clock as the run time shows it: TIME$ and DATE$ texts, the BIOS tick count
// since midnight, and the "MM-DD-YYYY HH:MM:SS" form a deterministic host starts from.
// Times are a host's local milliseconds since 1970-01-01 00:00 (no time zone applies).
#include <cstdint>
#include <optional>
#include <string>

namespace korv {

struct CivilTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millis = 0;
};

CivilTime civilTime(int64_t localMillis);
int64_t localMillis(const CivilTime& t);

// "MM-DD-YYYY HH:MM:SS" with a real calendar date and a year DOS can hold (1980..2099).
std::optional<int64_t> parseClockText(const std::string& text);

// TIME$: "HH:MM:SS"; DATE$: "MM-DD-YYYY".
std::string timeText(int64_t localMillis);
std::string dateText(int64_t localMillis);

// The BIOS timer count (0040:006C): ticks of 65536 / 1193182 s since midnight, about 18.2
// a second, 1,573,040 (1800B0h) a day as the BIOS counts them.
uint32_t biosTicks(int64_t localMillis);

}  // namespace korv
