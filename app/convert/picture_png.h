#pragma once
// Pictures (memory images of the colour adapter's video memory) to paletted PNG and back.
// The palette is the one the picture's settings bytes name, shown as the RGBI monitor
// shows it; a PNG comes back only when its colours fit one of the adapter's palettes.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korv {
class VideoMemory;
}

namespace korv::convert {

// A conversion that cannot be made: the message says why, and no output is written.
struct ConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The colours of one picture: mode 1 (320 x 200, four colours) or 2 (640 x 200, two).
struct Palette {
    int mode = 1;
    int background = 0;  // mode 1: 0..31 (16..31 the bright palette); mode 2: foreground
    int number = 1;      // mode 1: 0 green/red/brown, 1 cyan/magenta/white, 3 cyan/red/white
    std::vector<uint32_t> rgb;  // 0x00RRGGBB of each pixel value
    std::string name() const;
};

// The palette of mode 1 with that background and palette number, or of mode 2 with
// that foreground colour, as the renderer shows it.
Palette paletteOf(int mode, int background, int number);

// The palette the display registers of `video` show (its mode, colour select and mode
// control), as the renderer shows it.
Palette paletteOfRegisters(const VideoMemory& video);

// The 16384 bytes of video memory a memory-image file holds.  Throws ConvertError for
// a file that is no memory image or does not cover the displayed bytes.
std::array<uint8_t, 16384> videoOfImage(const std::vector<uint8_t>& file);

// The palette a picture's settings bytes name (signed pictures), else the defaults of
// a new picture; `mode` is not stored in a picture and comes from the caller.
Palette paletteOfPicture(const std::array<uint8_t, 16384>& video, int mode,
                         std::optional<int> paletteOverride);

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
