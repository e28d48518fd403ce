#pragma once
// TIME$ and DATE$ texts from the host's local wall-clock time, and the reverse parse of
// a "MM-DD-YYYY HH:MM:SS" clock setting.
#include <cstdint>
#include <optional>
#include <string>

namespace korv {

// "HH:MM:SS" of a time given in milliseconds since 1970-01-01 00:00 local time.
std::string timeText(int64_t millisSinceEpochLocal);

// "MM-DD-YYYY" of the same time.
std::string dateText(int64_t millisSinceEpochLocal);

// "MM-DD-YYYY HH:MM:SS" to milliseconds since 1970-01-01 00:00; nothing for a text of
// another form or a date DOS cannot hold (years 1980..2099, real days and times).
std::optional<int64_t> parseClock(const std::string& text);

}  // namespace korv
