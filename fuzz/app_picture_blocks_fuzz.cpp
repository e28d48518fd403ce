// The image-to-picture path behind `korvantelix convert` and the page's PNG import: an
// image of any size the input picks, its colours and blocks from the input (blocks of
// one colour, then one pixel changed), either becomes a picture file of exactly 16,391
// bytes in the mode asked for, or is refused with a ConvertError.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "convert/picture_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv::convert;
    if (size < 6) return 0;
    static const int sizes[][2] = {{320, 200}, {640, 200},  {640, 400}, {320, 240},  {960, 720},
                                   {640, 480}, {1280, 960}, {960, 200}, {320, 600},  {321, 200},
                                   {320, 250}, {1, 1},      {0, 200},   {1280, 200}, {640, 960}};
    // The colours an image may hold: the palettes' own, a little off, transparent.
    static const uint32_t colours[] = {0xFF000000, 0xFF00AAAA, 0xFFAA00AA, 0xFFAAAAAA,
                                       0xFFFFFFFF, 0xFF0000AA, 0xFF00AA00, 0xFFAA0000,
                                       0xFFAA5500, 0x00123456, 0xFF282828, 0xFF292929,
                                       0x80555555, 0xFF55FFFF, 0xFFFF55FF, 0xFF000001};
    const auto& s = sizes[data[0] % (sizeof sizes / sizeof sizes[0])];
    const int width = s[0], height = s[1];
    const std::optional<int> mode = data[1] % 3 ? std::optional<int>(data[1] % 3) : std::nullopt;
    const ModeHint hint = static_cast<ModeHint>((data[1] / 3) % 3);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint8_t* pattern = data + 5;
    const size_t patternSize = size - 5;
    const int across = width >= 640 ? width / 640 : 1;
    std::vector<uint32_t> image(pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t k = (static_cast<size_t>(pictureRowOf(y, height)) * 640 +
                              static_cast<size_t>(x / across)) %
                             patternSize;
            image[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                colours[pattern[k] % 16];
        }
    if (data[2] & 1 && pixels > 0) {
        const size_t at = ((size_t{data[3]} << 8 | data[4]) * 977) % pixels;
        image[at] = colours[(data[2] >> 1) % 16];
    }
    try {
        const PictureFromPng p = pictureOfPixels(width, height, image, mode, hint);
        if (p.file.size() != 7 + 16384) std::abort();
        if (mode && p.palette.mode != *mode) std::abort();
    } catch (const ConvertError&) {
    }
    return 0;
}
