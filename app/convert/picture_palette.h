#pragma once
// The colours and the bytes of a picture (a memory image of the colour adapter's video
// memory): the palette its settings bytes name, as the RGBI monitor shows it.  Needs no
// image library, so every build of the program has it.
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

// The layout of a picture file: the header, the 16 KB of video memory, the settings
// blocks in its undisplayed bytes (offset + position).
constexpr int videoSize = 16384;
constexpr int headerSize = 7;
constexpr int highBlock = 16192, lowBlock = 8000;
constexpr int pictureRows = 200;

// Pixels across in mode 1 (320) and mode 2 (640).
int widthOf(int mode);

// A conversion that cannot be made: the message says why, and no output is written.
struct ConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The colours of one picture: mode 1 (320 x 200, four colours) or 2 (640 x 200, two).
struct Palette {
    int mode = 1;
    int background = 0;         // mode 1: 0..31 (16..31 the bright palette); mode 2: foreground
    int number = 1;             // mode 1: 0 green/red/brown, 1 cyan/magenta/white, 3 cyan/red/white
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

}  // namespace korv::convert
