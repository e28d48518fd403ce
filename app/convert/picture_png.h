#pragma once
// Pictures (memory images of the colour adapter's video memory) to paletted PNG and back.
// The palette is the one the picture's settings bytes name, shown as the RGBI monitor
// shows it; a PNG comes back only when its colours fit one of the adapter's palettes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/picture_palette.h"

namespace korv::convert {

// A paletted PNG of the picture: 2-bit in mode 1, 1-bit in mode 2, each pixel repeated
// `scale` times across and about 1.2 (mode 2: 2.4) times that down, with a pHYs chunk
// that gives the displayed pixel's exact shape.
void writePicturePng(const std::string& path, const std::array<uint8_t, 16384>& video,
                     const Palette& palette, int scale);

// The top-left width x height pixels as a paletted PNG with square pixels (icons).
void writeCroppedPng(const std::string& path, const std::array<uint8_t, 16384>& video,
                     const Palette& palette, int width, int height);

// A PNG of 320 x 200 (mode 1) or 640 x 200 (mode 2) pixels, paletted, 8 bits or fewer,
// not interlaced, whose colours fit one palette of the mode: the nearest palette is
// chosen.  Returns the picture file's bytes (memory image with the settings that name
// the palette) and the palette.
struct PictureFromPng {
    std::vector<uint8_t> file;
    Palette palette;
};
PictureFromPng pictureOfPng(const std::vector<uint8_t>& png);

// The file's bytes; throws ConvertError naming the path and the cause.
std::vector<uint8_t> readWholeFile(const std::string& path);
// Writes beside the target and renames over it, so a failure leaves no partial file.
void writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace korv::convert
