#pragma once
// Pictures (memory images of the colour adapter's video memory) to paletted PNG and back.
// The palette is the one the picture's settings bytes name, shown as the RGBI monitor
// shows it; a PNG comes back only when its colours fit one of the adapter's palettes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/picture_blocks.h"

namespace korv::convert {

// Exports without a scale: the picture's own pixels (320 x 200 or 640 x 200).
constexpr int ownPixels = 0;

// A paletted PNG of the picture: 2-bit in mode 1, 1-bit in mode 2.  With `ownPixels`,
// one PNG pixel a picture pixel and a pHYs chunk that gives the displayed pixel's shape
// (mode 1 6:5, mode 2 12:5, as high as wide); with a scale N, exactly the 4:3 picture,
// 320N x 240N (mode 2: 640N x 480N): each pixel N times across, each row repeated over
// the image rows `pictureRowOf` gives it, square pixels.
void writePicturePng(const std::string& path, const std::array<uint8_t, 16384>& video,
                     const Palette& palette, int scale);

// The top-left width x height pixels as a paletted PNG with square pixels (icons).
void writeCroppedPng(const std::string& path, const std::array<uint8_t, 16384>& video,
                     const Palette& palette, int width, int height);

// A picture from any PNG that fits (paletted at any depth, grey, grey and alpha, RGB,
// RGBA, 8 or 16 bits, interlaced or not): 320 x 200 or 640 x 200, a whole multiple of
// either across and down, or a 4:3 export, each block of pixels one colour, and its
// colours within `colourTolerance` of one palette of the mode (the nearest is chosen).
// Fully transparent pixels are the background.  `mode` takes only that mode; without
// it, a size both modes have is read as the PNG's bit depth suggests, else as mode 2
// first.  Throws ConvertError naming the cause.
PictureFromPng pictureOfPng(const std::vector<uint8_t>& png);
PictureFromPng pictureOfPng(const std::vector<uint8_t>& png, std::optional<int> mode);

// The file's bytes; throws ConvertError naming the path and the cause.
std::vector<uint8_t> readWholeFile(const std::string& path);
// Writes beside the target and renames over it, so a failure leaves no partial file.
void writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace korv::convert
