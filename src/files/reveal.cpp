/*
 * Turns a style into a list of video offsets and copies the image along it, so the effect lies
 * wholly in the order. Styles 2 to 5 pair each offset with the one 8192 bytes on, in the second
 * bank. A style outside 1..5 gives an empty list and leaves video memory as it was.
 */
#include "files/reveal.h"

#include <cstring>

namespace korv {

namespace {

constexpr int videoSize = 16384, bank = 8192;
constexpr int bytesPerFrame = 1024;  // the screen is shown after so many copies

}  // namespace

std::vector<int> revealOrder(int style) {
    std::vector<int> order;
    order.reserve(videoSize);
    auto both = [&](int i) {
        order.push_back(i);
        order.push_back(i + bank);
    };
    switch (style) {
        case 1:
            // 1301 is odd, so it shares no factor with 16384 and the walk meets every offset once:
            // 0, 1301, ... 15612, 529.
            for (int n = 0, p = 0; n < videoSize; ++n, p = (p + 1301) % videoSize)
                order.push_back(p);
            break;
        case 2:
            for (int i = 0; i < bank; ++i) both(i);
            break;
        case 3:
            for (int i = bank - 1; i >= 0; --i) both(i);
            break;
        case 4:
            for (int c = 0; c < 80; ++c)
                for (int p = c; p < bank - 1; p += 80) both(p);
            break;
        case 5:
            for (int c = 79; c >= 0; --c)
                for (int p = c; p < bank - 1; p += 80) both(p);
            break;
        default:
            break;
    }
    return order;
}

void reveal(Program& p, int style) {
    ImageArray& b = p.images.blockImage;
    // A shorter block grows with zeros, so that the memcpy below has its 8192 words to read.
    if (b.size() < static_cast<size_t>(videoSize / 2)) b.resize(videoSize / 2, 0);
    uint8_t image[videoSize];
    std::memcpy(image, b.data(), videoSize);
    auto& video = p.machine.video.bytes;
    int copied = 0;
    for (int offset : revealOrder(style)) {
        video[static_cast<size_t>(offset)] = image[offset];
        if (++copied % bytesPerFrame == 0 && p.loop.playbackState < 2) p.machine.present();
    }
}

}  // namespace korv
