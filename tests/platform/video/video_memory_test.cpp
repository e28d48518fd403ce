/*
 * Checks the emulated colour graphics adapter against byte offsets and register values worked out
 * by hand. Each test starts its own VideoMemory with a mode set, which fills the registers that
 * later calls alter.
 */
#include "video/video_memory.h"

#include <gtest/gtest.h>

#include "video/font.h"

namespace korv {
namespace {

TEST(VideoMemory, InterleavedRowLayout) {
    VideoMemory v;
    v.setMode(1);
    v.setPixel(5, 3, 2);  // row 3: odd bank, 80 * 1 + 0x2000; x 5: byte 1, bits 5-4
    EXPECT_EQ(v.bytes[0x2000 + 80 + 1], 0x20);
    EXPECT_EQ(v.pixel(5, 3), 2);
    v.setMode(2);
    v.setPixel(9, 198, 1);  // row 198: even bank, 80 * 99; x 9: byte 1, bit 6
    EXPECT_EQ(v.bytes[99 * 80 + 1], 0x40);
}

TEST(VideoMemory, ModeSetRegistersAsTheBios) {
    VideoMemory v;
    v.setMode(1);
    EXPECT_EQ(v.modeControl, 0x2A);
    EXPECT_EQ(v.colourSelect, 0x30);
    EXPECT_EQ(v.crtc[2], 0x2D);
    v.setMode(2);
    EXPECT_EQ(v.modeControl, 0x1E);
    EXPECT_EQ(v.colourSelect, 0x3F);
    // Going back to text also refills the page: the first and last cells must hold a blank and
    // attribute 07.
    v.setMode(0);
    EXPECT_EQ(v.modeControl, 0x29);
    EXPECT_EQ(v.crtc[2], 0x5A);
    EXPECT_EQ(v.textChar(0, 0), ' ');
    EXPECT_EQ(v.textAttr(24, 79), 0x07);
}

TEST(VideoMemory, ColourSetupKeepsFiveBitsOfBackground) {
    VideoMemory v;
    v.setMode(1);
    v.colourSetup(16, 1);  // bright palette 1, black
    EXPECT_EQ(v.colourSelect, 0x30);
    v.colourSetup(1, 0);  // blue, dim palette 0
    EXPECT_EQ(v.colourSelect, 0x01);
    // Five bits of 0x2F leave 0x0F, and palette 3 adds just 0x20, giving 0x2F.
    v.colourSetup(0x2F, 3);
    EXPECT_EQ(v.colourSelect, 0x2F);
}

TEST(VideoMemory, CrtcThroughPorts) {
    VideoMemory v;
    v.setMode(1);
    // The index written to 0x3D4 stays selected, so it serves both the write and the read at
    // 0x3D5.
    v.out(0x3D4, 2);
    v.out(0x3D5, 0x2B);
    EXPECT_EQ(v.crtc[2], 0x2B);
    EXPECT_EQ(v.in(0x3D5), 0x2B);
}

TEST(Font, LetterAHasInk) {
    const uint8_t* a = glyph('A');
    int ink = 0;
    for (int r = 0; r < 8; ++r) ink += __builtin_popcount(a[r]);
    EXPECT_GT(ink, 10);
    const uint8_t* sp = glyph(' ');
    for (int r = 0; r < 8; ++r) EXPECT_EQ(sp[r], 0);
}

}  // namespace
}  // namespace korv
