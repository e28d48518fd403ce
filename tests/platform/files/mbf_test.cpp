#include "files/mbf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/runtime_error.h"

namespace korv {
namespace {

TEST(Mbf, SinglesAsFourBytes) {
    struct Case {
        float v;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {1.0f, {0x00, 0x00, 0x00, 0x81}},   {-1.0f, {0x00, 0x00, 0x80, 0x81}},
        {0.5f, {0x00, 0x00, 0x00, 0x80}},   {1.5f, {0x00, 0x00, 0x40, 0x81}},
        {0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},   {0.0f, {0x00, 0x00, 0x00, 0x00}},
        {10.0f, {0x00, 0x00, 0x20, 0x84}},  {100.0f, {0x00, 0x00, 0x48, 0x87}},
        {255.0f, {0x00, 0x00, 0x7F, 0x88}}, {-2.5f, {0x00, 0x00, 0xA0, 0x82}},
        {1e7f, {0x80, 0x96, 0x18, 0x98}},   {3.141593f, {0xDC, 0x0F, 0x49, 0x82}},
        {-0.0f, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mks(c.v), c.bytes) << c.v;
        EXPECT_EQ(cvs(c.bytes), c.v == 0 ? 0.0f : c.v) << c.v;
    }
}

TEST(Mbf, RangeEnds) {
    // The largest MBF single is (1 - 2^-24) x 2^127; IEEE singles beyond 2^126 x 2 do not fit.
    EXPECT_EQ(mks(1.7014117e38f), (std::array<uint8_t, 4>{0xFF, 0xFF, 0x7F, 0xFF}));
    EXPECT_THROW(mks(1.8e38f), RuntimeError);
    const std::array<uint8_t, 4> tiny{0x00, 0x00, 0x00, 0x01};  // 0.5 x 2^-127
    EXPECT_EQ(cvs(tiny), std::ldexp(1.0f, -128));
}

TEST(Mbf, IntegersLittleEndian) {
    struct Case {
        int16_t v;
        std::array<uint8_t, 2> bytes;
    } cases[] = {
        {1, {0x01, 0x00}},
        {256, {0x00, 0x01}},
        {-1, {0xFF, 0xFF}},
        {-32768, {0x00, 0x80}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mki(c.v), c.bytes);
        EXPECT_EQ(cvi(c.bytes), c.v);
    }
}

}  // namespace
}  // namespace korv
