#include "files/mbf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/runtime_error.h"
#include "format/number_format.h"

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

// The exact value of four MBF bytes (0 for exponent byte 0).
double mbfValue(const std::array<uint8_t, 4>& b) {
    if (b[3] == 0) return 0.0;
    double m = (b[0] | b[1] << 8 | (b[2] & 0x7F) << 16 | 0x800000) / 16777216.0;
    return std::ldexp(b[2] & 0x80 ? -m : m, b[3] - 128);
}

TEST(Mbf, BelowTheIeeeNormalRange) {
    // Bytes from the reference interpreter (X! = VAL(text): MKS$(X!)).  IEEE singles
    // below 2^-126 are denormals with 21 or 22 bits where MBF keeps 24, so ours may
    // differ from the reference in the bits the single could not hold: within half a
    // unit of the denormal's last place, 2^-150.  CVS of the reference bytes gives the
    // nearest single, which is what VAL of the text gives here.
    struct Case {
        const char* text;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {"1E-38", {0xDD, 0xC7, 0x59, 0x02}},
        {"-1E-38", {0xDD, 0xC7, 0xD9, 0x02}},
        {"3E-39", {0x1E, 0xAB, 0x02, 0x01}},
        {"5E-39", {0xDD, 0xC7, 0x59, 0x01}},
        {"2.94E-39", {0x18, 0x0E, 0x00, 0x01}},
        {"1.17E-38", {0xAE, 0xCD, 0x7E, 0x02}},
        {"1.18E-38", {0x99, 0x7D, 0x00, 0x03}},
        {"2.9388E-39", {0xB7, 0x00, 0x00, 0x01}},
        {"2E-39", {0, 0, 0, 0}},
        {"2.93873E-39", {0, 0, 0, 0}},
        {"1E-39", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        float v = val(c.text);
        auto ours = mks(v);
        EXPECT_EQ(ours[3], c.bytes[3]) << c.text;
        EXPECT_EQ(ours[2] & 0x80, c.bytes[2] & 0x80) << c.text;
        EXPECT_LE(std::fabs(mbfValue(ours) - mbfValue(c.bytes)), std::ldexp(1.0, -150)) << c.text;
        EXPECT_EQ(cvs(c.bytes), v) << c.text;
        EXPECT_EQ(cvs(ours), v) << c.text;
    }
}

TEST(Mbf, SmallestValuesByHand) {
    struct Case {
        float v;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {std::ldexp(1.0f, -126), {0x00, 0x00, 0x00, 0x03}},  // the smallest IEEE normal
        {std::ldexp(1.0f, -127), {0x00, 0x00, 0x00, 0x02}},
        {-std::ldexp(1.0f, -127), {0x00, 0x00, 0x80, 0x02}},
        {std::ldexp(1.0f, -128), {0x00, 0x00, 0x00, 0x01}},  // the smallest MBF value
        {std::ldexp(1.5f, -128), {0x00, 0x00, 0x40, 0x01}},
        {std::ldexp(1.0f, -128) + std::ldexp(1.0f, -149), {0x04, 0x00, 0x00, 0x01}},
        {std::ldexp(1.0f, -127) + std::ldexp(1.0f, -149), {0x02, 0x00, 0x00, 0x02}},
        {std::ldexp(1.0f, -126) - std::ldexp(1.0f, -149), {0xFE, 0xFF, 0x7F, 0x02}},
        {std::ldexp(1.0f, -128) - std::ldexp(1.0f, -149), {0x00, 0x00, 0x00, 0x00}},
        {std::ldexp(1.0f, -129), {0x00, 0x00, 0x00, 0x00}},
        {-std::ldexp(1.0f, -149), {0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mks(c.v), c.bytes) << c.v;
        if (c.bytes[3]) {
            EXPECT_EQ(cvs(c.bytes), c.v) << c.v;
        }
    }
    // Bits below the denormal's last place round to the nearest single.
    EXPECT_EQ(cvs(std::array<uint8_t, 4>{0x01, 0x00, 0x00, 0x02}), std::ldexp(1.0f, -127));
    EXPECT_EQ(cvs(std::array<uint8_t, 4>{0x03, 0x00, 0x00, 0x02}),
              std::ldexp(1.0f, -127) + std::ldexp(1.0f, -148));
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
