// Expected colours are worked out by hand from the looks' definitions (monitor_look.h):
// luma 0.299 R + 0.587 G + 0.114 B, the phosphor scaled by it, and for the composite
// monitor Y = mean of the colour clock, I = (s0 - s2) / 2, Q = (s1 - s3) / 2 through the
// NTSC YIQ matrix.
#include "common/monitor_look.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/renderer.h"
#include "render/rgbi.h"
#include "video/video_memory.h"

namespace korv {
namespace {

std::vector<uint32_t> looked(MonitorLook look, const VideoMemory& v) {
    Renderer r(false);
    const std::vector<uint32_t>& frame = r.render(v);
    std::vector<uint32_t> out;
    applyMonitorLook(look, v, frame.data(), r.width(), r.height(), out);
    EXPECT_EQ(out.size(), frame.size());
    return out;
}

TEST(MonitorLook, NamesRoundTripAndTheCycleVisitsEveryLook) {
    MonitorLook l = MonitorLook::rgbi;
    for (int i = 0; i < monitorLookCount; ++i) {
        EXPECT_EQ(monitorLookNamed(monitorLookName(l)), l);
        l = nextMonitorLook(l);
    }
    EXPECT_EQ(l, MonitorLook::rgbi);
    EXPECT_EQ(monitorLookNamed("Green"), std::nullopt);
    EXPECT_EQ(monitorLookNames(), "rgbi, dark-yellow, green, amber, composite");
}

TEST(MonitorLook, RgbiIsTheRenderersFrameUnchanged) {
    VideoMemory v;
    v.setMode(1);
    for (size_t i = 0; i < v.bytes.size(); ++i) v.bytes[i] = static_cast<uint8_t>(i * 37);
    Renderer r(false);
    EXPECT_EQ(looked(MonitorLook::rgbi, v), r.render(v));
}

TEST(MonitorLook, DarkYellowReplacesOnlyTheBrown) {
    VideoMemory v;            // text: attribute 0x6E puts brown behind yellow
    v.textChar(0, 0) = 0xDB;  // a full block: the cell's first rows are all foreground
    v.textAttr(0, 0) = 0x06;
    v.textChar(0, 1) = ' ';
    v.textAttr(0, 1) = 0x6E;  // background brown (blink off by bit 7 clear)
    const std::vector<uint32_t> out = looked(MonitorLook::darkYellow, v);
    EXPECT_EQ(rgbiColour(6), 0xAA5500u);
    EXPECT_EQ(out[0], 0xAAAA00u);   // the block in colour 6
    EXPECT_EQ(out[8], 0xAAAA00u);   // the second cell's background
    EXPECT_EQ(out[640 * 199], 0u);  // black stays black
}

TEST(MonitorLook, LumaOfTheRgbiColours) {
    // 0.299 * AA + 0.587 * 55 = 50.83 + 49.895 = 100.7 for brown; grey levels exact.
    EXPECT_EQ(lumaOf(0x000000), 0);
    EXPECT_EQ(lumaOf(0x555555), 85);
    EXPECT_EQ(lumaOf(0xAAAAAA), 170);
    EXPECT_EQ(lumaOf(0xFFFFFF), 255);
    EXPECT_EQ(lumaOf(0xAA5500), 101);
    EXPECT_EQ(lumaOf(0x0000AA), 19);  // 0.114 * 170 = 19.38
}

TEST(MonitorLook, MonochromeRampsOfTheGreys) {
    // Colours 0, 8, 7, 15 (luma 0, 85, 170, 255) in 80-column text: four blocks.
    VideoMemory v;
    const uint8_t attrs[4] = {0x00, 0x08, 0x07, 0x0F};
    for (int c = 0; c < 4; ++c) {
        v.textChar(0, c) = 0xDB;
        v.textAttr(0, c) = attrs[c];
    }
    struct Case {
        MonitorLook look;
        uint32_t ramp[4];
    };
    // Green 33 FF 33: 0x33 * 85 / 255 = 17 (11), * 170 / 255 = 34 (22).
    // Amber FF B0 00: 0xB0 * 85 / 255 = 58.7 (3B), * 170 / 255 = 117.3 (75).
    const Case cases[] = {
        {MonitorLook::green, {0x000000, 0x115511, 0x22AA22, 0x33FF33}},
        {MonitorLook::amber, {0x000000, 0x553B00, 0xAA7500, 0xFFB000}},
    };
    for (const Case& k : cases) {
        const std::vector<uint32_t> out = looked(k.look, v);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(out[static_cast<size_t>(c * 8)], k.ramp[c]) << c;
    }
}

// The 640-pixel mode in white on black with the colour burst on (3D8h = 1Ah): each
// colour clock of four hdots takes one composite colour.
TEST(MonitorLook, CompositeColoursOfFourHdotPatterns) {
    VideoMemory v;
    v.setMode(2);
    v.colourSelect = 0x0F;
    v.modeControl = 0x1A;
    ASSERT_TRUE(compositeArtifacts(v));
    struct Case {
        uint8_t byte;
        uint32_t left, right;  // the colours of the two nibbles
    };
    const Case cases[] = {
        {0x0F, 0x000000, 0xFFFFFF},  // 0000: Y 0; 1111: Y 1, no chroma
        {0xA5, 0x808080, 0x808080},  // 1010 and 0101: Y 1/2 (127.5 rounds up), I = Q = 0
        // 1000: Y .25, I .5, Q 0: R .25 + .478 = .728 (BA), G .25 - .136 = .114 (1D),
        // B below 0.  1100: Y .5, I .5, Q .5: R over 1, G .5 - .136 - .3235 = .0405 (0A),
        // B .5 - .553 + .8515 = .7985 (CC).
        {0x8C, 0xBA1D00, 0xFF0ACC},
    };
    for (const Case& k : cases) {
        v.bytes.fill(0);
        v.bytes[0] = k.byte;
        const std::vector<uint32_t> out = looked(MonitorLook::composite, v);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out[static_cast<size_t>(x)], k.left) << int(k.byte);
        for (int x = 4; x < 8; ++x) EXPECT_EQ(out[static_cast<size_t>(x)], k.right) << int(k.byte);
        EXPECT_EQ(out[8], 0u);
    }
    const int one[4] = {0, 255, 0, 0};  // 0100: Y .25, I 0, Q .5
    // R .25 + .3105 = .5605 (143), G .25 - .3235 < 0, B .25 + .8515 > 1.
    EXPECT_EQ(compositeColour(one), 0x8F00FFu);
}

TEST(MonitorLook, CompositeWithoutTheBurstIsGreyAndOtherModesKeepTheirColours) {
    VideoMemory v;
    v.setMode(2);           // the BIOS mode sets 3D8h = 1Eh: burst off
    v.colourSelect = 0x0E;  // yellow FFFF55: luma 0.886 * 255 + 0.114 * 85 = 235.6
    v.bytes[0] = 0xA0;
    EXPECT_FALSE(compositeArtifacts(v));
    std::vector<uint32_t> out = looked(MonitorLook::composite, v);
    EXPECT_EQ(out[0], 0xECECECu);
    EXPECT_EQ(out[1], 0u);

    v.setMode(1);  // 320 x 200: the colours as the RGBI monitor shows them
    for (size_t i = 0; i < 200; ++i) v.bytes[i] = static_cast<uint8_t>(0x1B * i);
    v.modeControl = 0x0A;
    Renderer r(false);
    EXPECT_EQ(looked(MonitorLook::composite, v), r.render(v));
}

TEST(MonitorLook, ScanlinesHalveEverySecondRow) {
    const uint32_t frame[4] = {0xFFFFFF, 0xAA5500, 0x010203, 0x000000};
    std::vector<uint32_t> out;
    withScanlines(frame, 2, 2, out);
    const std::vector<uint32_t> expected = {0xFFFFFF, 0xAA5500, 0x7F7F7F, 0x552A00,
                                            0x010203, 0x000000, 0x000101, 0x000000};
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace korv
