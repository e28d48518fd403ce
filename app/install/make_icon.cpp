// Draws the program's icon with its own drawing services: a box, a circle with a flood
// fill and a few lines on the four-colour screen, written as a 128 x 128 paletted PNG
// (the top-left 64 x 64 pixels, each doubled).  The same build always draws the same icon.
#include <array>
#include <cstdio>

#include "base/runtime_error.h"
#include "convert/picture_png.h"
#include "graphics/graphics.h"
#include "video/video_memory.h"

int main(int argc, char** argv) {
    using namespace korv;
    if (argc != 2) {
        std::fprintf(stderr, "usage: korv_make_icon OUT.png\n");
        return 2;
    }
    VideoMemory video;
    video.setMode(1);
    ErrorContext errors;
    Graphics g(video, errors);
    g.line({2, 2}, {61, 61}, 1, LineKind::filledBox);  // cyan ground
    g.line({2, 2}, {61, 61}, 3, LineKind::box);        // white frame
    g.circle({32, 30}, 20, 3, {}, {}, 1.0f);           // a round circle
    g.paint({32, 30}, 2, 3);                           // magenta inside
    g.line({10, 54}, {54, 8}, 0);                      // a black stroke across
    g.draw("BM16,44 C3 R30");                          // and a white base line
    // The top-left 64 x 64 pixels of the picture, doubled, as a 320 x 200 picture PNG
    // cannot be cut: copy them into a picture of their own, four colours, no scaling.
    VideoMemory icon;
    icon.setMode(1);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (x < 320 && y < 200) icon.setPixel(x, y, video.pixel(x / 2, y / 2));
    std::array<uint8_t, 16384> bytes;
    std::copy(icon.bytes.begin(), icon.bytes.end(), bytes.begin());
    try {
        convert::writeCroppedPng(argv[1], bytes, convert::paletteOf(1, 16, 1), 128, 128);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korv_make_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
