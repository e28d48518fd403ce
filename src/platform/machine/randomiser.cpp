/*
 * Draws numbers from one state, which reseeding derives from its old low byte.
 */
#include "machine/randomiser.h"

namespace korv {

float Randomiser::rnd() {
    cycle();
    return static_cast<float>(state_) / static_cast<float>(period);
}

void Randomiser::randomize(int16_t n) {
    state_ &= 0xFF;
    cycle();
    int64_t s = (static_cast<int64_t>(state_) + static_cast<int64_t>(n) * 0x43FD00) % period;
    // A negative n can leave a negative remainder; adding period restores the range.
    state_ = static_cast<uint32_t>(s < 0 ? s + period : s);
}

}  // namespace korv
