// Characters on the graphics screens are drawn a byte (mode 1: two bytes) per glyph
// row; compared with drawing the cell pixel by pixel (the oracle in pixel_oracle.h)
// for random characters, cells and colours over a random screen.
#include <gtest/gtest.h>

#include <random>

#include "base/host.h"
#include "console/console.h"
#include "platform/graphics/pixel_oracle.h"
#include "video/font.h"

namespace korv {
namespace {

struct NoKeys : KeySource {
    std::string inkey() override { return ""; }
    std::string waitKey() override { throw HostQuit{}; }
};

TEST(ConsoleCells, CharactersMatchThePixelVersion) {
    std::mt19937 rng(5);
    for (int mode : {1, 2}) {
        VideoMemory video;
        video.setMode(mode);
        NoKeys keys;
        ErrorContext errors;
        Console console(video, keys, errors);
        const int colours = video.colours(), cols = video.textColumns();
        for (auto& b : video.bytes) b = static_cast<uint8_t>(rng());
        for (int n = 0; n < 3000; ++n) {
            int fg = rng() % colours, bg = rng() % colours;
            int row = 1 + rng() % 24, col = 1 + rng() % (cols - 1);
            auto c = static_cast<uint8_t>(32 + rng() % 224);
            VideoMemory expected = video;
            console.setColour(fg, bg);
            console.locate(row, col);
            console.print(std::string(1, static_cast<char>(c)));
            oracle::drawCell(expected, row, col, glyph(c), fg, bg);
            ASSERT_EQ(video.bytes, expected.bytes)
                << "mode " << mode << " char " << int(c) << " at " << row << "," << col;
        }
        // CLS and the scroll's new row fill in the background colour.
        console.setColour(colours - 1, 1);
        console.cls();
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < video.width(); x += 3) ASSERT_EQ(video.pixel(x, y), 1);
        console.setColour(colours - 1, 0);
        console.locate(24, 1);
        console.printLine("A");
        console.printLine("B");  // scrolls: row 24 becomes blank in colour 0
        for (int y = 184; y < 192; ++y)
            for (int x = 0; x < video.width(); ++x)
                ASSERT_EQ(video.pixel(x, y), 0) << x << "," << y;
    }
}

}  // namespace
}  // namespace korv
