// Expected states from the reference interpreter: RND x 2^24 of a fresh run, after
// RANDOMIZE 7 and after RANDOMIZE N% with N% = -300 (an integer argument; a literal -300
// is a single there), written as high and low 12 bits.
#include "machine/randomiser.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

uint32_t draw(Randomiser& r) {
    return static_cast<uint32_t>(r.rnd() * 16777216.0f);
}
constexpr uint32_t state(uint32_t high, uint32_t low) {
    return high * 4096 + low;
}

TEST(Randomiser, SameSequenceAsTheBasicRunTime) {
    Randomiser r;
    EXPECT_EQ(draw(r), state(497, 205));
    EXPECT_EQ(draw(r), state(2670, 92));
    EXPECT_EQ(draw(r), state(3558, 3503));
    r.randomize(7);
    EXPECT_EQ(draw(r), state(2222, 2977));
    EXPECT_EQ(draw(r), state(4089, 4064));
    r.randomize(-300);
    EXPECT_EQ(draw(r), state(384, 2650));
}

TEST(Randomiser, StaysBelowOne) {
    Randomiser r;
    for (int i = 0; i < 100000; ++i) {
        float x = r.rnd();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
}

}  // namespace
}  // namespace korv
