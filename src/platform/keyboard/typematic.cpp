/*
 * Works out a held key's repeats from elapsed time alone: press restarts the count, due hands out
 * the repeats not yet handed out, and nextDue predicts the following one from that same count.
 */
#include "keyboard/typematic.h"

#include <cmath>

namespace korv {

namespace {
constexpr double intervalMillis = 1000.0 / Typematic::repeatsPerSecond;
}

void Typematic::press(const std::string& keyText, int64_t nowMillis) {
    text_ = keyText;
    pressedAt_ = nowMillis;
    delivered_ = 0;
}

int Typematic::due(int64_t nowMillis) {
    if (text_.empty()) return 0;
    int64_t held = nowMillis - pressedAt_ - delayMillis;
    if (held < 0) return 0;
    // Repeat k (from 0) falls due at delay + k intervals.
    auto total = static_cast<int64_t>(std::floor(held / intervalMillis)) + 1;
    // First asked 700 ms after the press, 200 / 91.74 floors to 2, so 3 repeats are due.
    int n = static_cast<int>(total - delivered_);
    delivered_ = total;
    return n;
}

int64_t Typematic::nextDue() const {
    if (text_.empty()) return -1;
    // Rounded up, because rounding down would name a millisecond before the repeat is due.
    return pressedAt_ + delayMillis +
           static_cast<int64_t>(std::ceil(static_cast<double>(delivered_) * intervalMillis));
}

bool Typematic::repeatWorthWaiting(int64_t nowMillis) const {
    if (text_.empty() || nowMillis < pressedAt_ + delayMillis) return false;
    return nextDue() - nowMillis <= lookAheadMillis;
}

}  // namespace korv
