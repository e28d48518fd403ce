#pragma once
// RND and RANDOMIZE of the BASIC run time: a 24-bit linear congruential generator
// (x = x * 214013 + 2531011 mod 2^24, RND = x / 2^24), so a seeded run draws the same
// numbers as the classic interpreter.
#include <cstdint>

namespace korv {

class Randomiser {
  public:
    // RND: the next number in [0, 1).
    float rnd();
    // RANDOMIZE n: keeps the low byte of the state, steps once, and adds n times 43FD00h.
    void randomize(int16_t n);

  private:
    static constexpr uint32_t period = 1u << 24;
    uint32_t state_ = 0x4FC752;  // the state of a freshly started run time

    void cycle() { state_ = (state_ * 214013u + 2531011u) % period; }
};

}  // namespace korv
