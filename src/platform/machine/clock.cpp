#include "machine/clock.h"

namespace korv {

uint32_t biosTicks(int64_t localMillis) {
    constexpr int64_t msPerDay = 86'400'000;
    constexpr uint32_t ticksPerDay = 0x1800B0;
    int64_t ofDay = ((localMillis % msPerDay) + msPerDay) % msPerDay;
    // 1193182 / 65536 ticks a second; the BIOS starts again at 1800B0h.
    uint32_t ticks = static_cast<uint32_t>(ofDay * 1193182 / (65536LL * 1000));
    return ticks < ticksPerDay ? ticks : ticksPerDay - 1;
}

}  // namespace korv
