#pragma once
// The BIOS timer count from a host's local time (milliseconds since 1970-01-01 00:00
// local time, no time zone applied).
#include <cstdint>

namespace korv {

// The count at 0040:006C: ticks of 65536 / 1193182 s since midnight, about 18.2 a
// second, 1,573,040 (1800B0h) a day as the BIOS counts them.
uint32_t biosTicks(int64_t localMillis);

}  // namespace korv
