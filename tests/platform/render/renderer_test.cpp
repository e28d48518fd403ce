#include "render/renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/rgbi.h"
#include "video/video_memory.h"

namespace korv {
namespace {

// Colours written out from the RGBI monitor table.
constexpr uint32_t black = 0x000000, blue = 0x0000AA, green = 0x00AA00, cyan = 0x00AAAA,
                   red = 0xAA0000, magenta = 0xAA00AA, brown = 0xAA5500, lightGrey = 0xAAAAAA,
                   darkGrey = 0x555555, lightBlue = 0x5555FF, lightGreen = 0x55FF55,
                   lightCyan = 0x55FFFF, lightRed = 0xFF5555, lightMagenta = 0xFF55FF,
                   yellow = 0xFFFF55, white = 0xFFFFFF;

// Frame coordinates of the active area's top-left hdot with the default register 2.
constexpr int left = Renderer::borderWidth, top = Renderer::borderHeight;

TEST(Rgbi, SixteenColours) {
    const uint32_t expected[16] = {
        black,    blue,      green,      cyan,      red,      magenta,      brown,  lightGrey,
        darkGrey, lightBlue, lightGreen, lightCyan, lightRed, lightMagenta, yellow, white};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rgbiColour(i), expected[i]) << i;
}

TEST(Renderer, FrameSize) {
    Renderer withBorder, bare(false);
    EXPECT_EQ(withBorder.width(), 640 + 2 * 32);
    EXPECT_EQ(withBorder.height(), 200 + 2 * 16);
    EXPECT_EQ(bare.width(), 640);
    EXPECT_EQ(bare.height(), 200);
}

// Pixel values 0, 1, 2, 3 at x = 0..3 of row 5 (odd bank) under each register pair.
struct PaletteCase {
    uint8_t modeControl, colourSelect;
    uint32_t colour[4];
};

TEST(Renderer, Palettes320) {
    const PaletteCase cases[] = {
        {0x2A, 0x30, {black, lightCyan, lightMagenta, white}},  // BIOS mode 4
        {0x2A, 0x01, {blue, green, red, brown}},
        {0x2A, 0x1E, {yellow, lightGreen, lightRed, yellow}},
        {0x2A, 0x25, {magenta, cyan, magenta, lightGrey}},
        {0x2E, 0x20, {black, cyan, red, lightGrey}},  // burst off beats the palette bit
        {0x2E, 0x14, {red, lightCyan, lightRed, white}},
        {0x0E, 0x3F, {white, lightCyan, lightRed, white}},
    };
    for (const PaletteCase& c : cases) {
        VideoMemory v;
        v.setMode(1);
        v.modeControl = c.modeControl;
        v.colourSelect = c.colourSelect;
        v.bytes[0x2000 + 2 * 80] = 0x1B;  // row 5: pixels 0, 1, 2, 3
        Renderer r;
        r.render(v);
        for (int px = 0; px < 4; ++px) {
            // Each 320-mode pixel covers two hdots.
            EXPECT_EQ(r.pixel(left + 2 * px, top + 5), c.colour[px])
                << std::hex << +c.modeControl << " " << +c.colourSelect;
            EXPECT_EQ(r.pixel(left + 2 * px + 1, top + 5), c.colour[px]);
        }
        // Value 0 is also the border, all round.
        EXPECT_EQ(r.pixel(0, 0), c.colour[0]);
        EXPECT_EQ(r.pixel(r.width() - 1, top + 5), c.colour[0]);
        EXPECT_EQ(r.pixel(left + 100, r.height() - 1), c.colour[0]);
    }
}

TEST(Renderer, Mode640ForegroundAndBlackBorder) {
    struct Case {
        uint8_t modeControl, colourSelect;
        uint32_t on;
    };
    const Case cases[] = {
        {0x1E, 0x3F, white},  // BIOS mode 6
        {0x1E, 0x0C, lightRed},
        {0x1E, 0x3C, lightRed},  // intensity and palette bits play no part
        {0x1A, 0x01, blue},      // burst on looks the same on an RGBI monitor
    };
    for (const Case& c : cases) {
        VideoMemory v;
        v.setMode(2);
        v.modeControl = c.modeControl;
        v.colourSelect = c.colourSelect;
        v.bytes[VideoMemory::rowOffset(199) + 79] = 0x81;  // x 632 and 639 of the last row
        Renderer r;
        r.render(v);
        EXPECT_EQ(r.pixel(left + 632, top + 199), c.on);
        EXPECT_EQ(r.pixel(left + 633, top + 199), black);
        EXPECT_EQ(r.pixel(left + 639, top + 199), c.on);
        EXPECT_EQ(r.pixel(left + 640, top + 199), black);  // border
        EXPECT_EQ(r.pixel(0, 0), black);
    }
}

TEST(Renderer, VideoDisabledIsBlackBorderIncluded) {
    VideoMemory v;
    v.setMode(1);
    v.bytes.fill(0xFF);
    v.modeControl = 0x22;  // graphics without the enable bit
    v.colourSelect = 0x01;
    Renderer r;
    for (uint32_t p : r.render(v)) ASSERT_EQ(p, black);
}

// Text: glyph 0xDB is the full block, 0xDC the lower half block, 0x20 blank.
TEST(Renderer, TextCellsAttributesAndBorder) {
    VideoMemory v;
    v.setMode(0);
    v.colourSelect = 0x04;  // red border
    v.textChar(0, 0) = 0xDB;
    v.textAttr(0, 0) = 0x1E;
    v.textAttr(0, 1) = 0x1E;  // a blank on blue
    v.textChar(24, 79) = 0xDC;
    v.textAttr(24, 79) = 0x4F;
    Renderer r;
    r.render(v);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(r.pixel(left + x, top + 7), yellow);
        EXPECT_EQ(r.pixel(left + 8 + x, top), blue);
        EXPECT_EQ(r.pixel(left + 632 + x, top + 195), red);    // upper half: background
        EXPECT_EQ(r.pixel(left + 632 + x, top + 196), white);  // lower half: foreground
    }
    EXPECT_EQ(r.pixel(left + 16, top), black);  // default cell: light grey blank on black
    EXPECT_EQ(r.pixel(left - 1, top), red);
    EXPECT_EQ(r.pixel(left + 640, top + 199), red);
}

TEST(Renderer, TextBlinkOrBrightBackground) {
    VideoMemory v;
    v.setMode(0);
    v.textChar(0, 0) = 0xDB;
    v.textAttr(0, 0) = 0x9E;  // blink, background 1 (or 9), yellow
    v.textAttr(0, 1) = 0x9E;  // the same on a blank
    Renderer r;
    r.render(v, true);  // 3D8h 29h: bit 7 blinks
    EXPECT_EQ(r.pixel(left, top), yellow);
    EXPECT_EQ(r.pixel(left + 8, top), blue);
    r.render(v, false);
    EXPECT_EQ(r.pixel(left, top), blue);
    EXPECT_EQ(r.pixel(left + 8, top), blue);
    v.modeControl = 0x09;  // bit 7 is background intensity
    r.render(v, false);
    EXPECT_EQ(r.pixel(left, top), yellow);
    EXPECT_EQ(r.pixel(left + 8, top), lightBlue);
}

TEST(Renderer, FortyColumnTextCellsAreSixteenHdotsWide) {
    VideoMemory v;
    v.setMode(0);
    v.modeControl = 0x28;  // 40 x 25 colour, with that mode's sync position
    v.crtc[2] = 0x2D;
    v.bytes[2] = 0xDB;  // cell (0, 1): rows of 40 cells are 80 bytes
    v.bytes[3] = 0x0A;
    Renderer r;
    r.render(v);
    EXPECT_EQ(r.pixel(left + 15, top), black);
    EXPECT_EQ(r.pixel(left + 16, top), lightGreen);
    EXPECT_EQ(r.pixel(left + 31, top), lightGreen);
    EXPECT_EQ(r.pixel(left + 32, top), black);
}

// The row of the frame at active row 0 split into border (B) and picture (P) runs.
struct ShiftCase {
    int screen;
    int r2;
    int pictureFrom, pictureTo;  // frame columns of the picture, to exclusive
};

TEST(Renderer, RegisterTwoMovesThePicture) {
    const ShiftCase cases[] = {
        {1, 0x2D, 32, 672},  // default: centred
        {1, 0x2C, 48, 688},  // one less: 16 hdots right
        {1, 0x2E, 16, 656},  // one more: 16 hdots left
        {1, 0x2F, 0, 640},   // border gone on the left
        {1, 0x2A, 80, 704},  // 48 right: the picture runs off the frame
        {1, 0x00, 0, 0},     // far out of range to the right: only border
        {1, 0xFF, 0, 0},     // and to the left
        {2, 0x2B, 64, 704},  // 640 mode: two steps right
        {0, 0x5B, 24, 664},  // 80-column text: 8 hdots a step
        {0, 0x58, 48, 688},
    };
    for (const ShiftCase& c : cases) {
        VideoMemory v;
        v.setMode(c.screen);
        if (c.screen == 0) {
            for (int col = 0; col < 80; ++col) {
                v.textChar(0, col) = 0xDB;
                v.textAttr(0, col) = 0x0F;
            }
            v.colourSelect = 0x01;
        } else {
            v.bytes.fill(0xFF);
            v.colourSelect = c.screen == 1 ? 0x31 : 0x0F;  // 640 mode: border stays black
        }
        v.crtc[2] = static_cast<uint8_t>(c.r2);
        Renderer r;
        r.render(v);
        uint32_t border = c.screen == 2 ? black : blue;
        uint32_t picture = white;
        for (int x = 0; x < r.width(); ++x) {
            bool inPicture = x >= c.pictureFrom && x < c.pictureTo;
            ASSERT_EQ(r.pixel(x, top), inPicture ? picture : border)
                << "screen " << c.screen << " R2 " << c.r2 << " x " << x;
            ASSERT_EQ(r.pixel(x, top - 1), border);
        }
    }
}

TEST(Renderer, BareActiveAreaIgnoresRegisterTwo) {
    VideoMemory v;
    v.setMode(1);
    v.colourSelect = 0x21;
    v.setPixel(0, 0, 1);
    v.setPixel(319, 199, 2);
    v.crtc[2] = 0x20;
    Renderer r(false);
    r.render(v);
    EXPECT_EQ(r.pixel(0, 0), cyan);
    EXPECT_EQ(r.pixel(1, 0), cyan);
    EXPECT_EQ(r.pixel(2, 0), blue);
    EXPECT_EQ(r.pixel(639, 199), magenta);
}

}  // namespace
}  // namespace korv
