#pragma once
// From an image's pixels to a picture: the sizes an image of a picture may have, the
// blocks of image pixels that make one picture pixel, and the palette the image's
// colours fit.  Needs no image library: the PNG reader feeds it decoded rows, and the
// browser build feeds it the pixels the browser decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/picture_palette.h"

namespace korv::convert {

// How far each of red, green and blue (0 to 255) may be from the palette's colour.
constexpr int colourTolerance = 40;

// The largest image taken: a 16-times 4:3 export of the 640-pixel mode.
constexpr int largestImageWidth = 640 * 16, largestImageHeight = 480 * 16;

// The picture row that image row `row` of `imageRows` shows: each picture row is
// repeated over whole image rows, as evenly as the height allows (the first rows of
// the image the earlier picture rows).  Used both ways, so that exports come back.
inline int pictureRowOf(int row, int imageRows) {
    return static_cast<int>(static_cast<long long>(row) * pictureRows / imageRows);
}

// The mode the image's own format suggests when both sizes fit (a 1-bit paletted PNG
// was most likely a two-colour picture, a 2-bit one a four-colour one).
enum class ModeHint { none, twoColours, fourColours };

// The picture file's bytes (memory image with the settings that name the palette) and
// the palette chosen.
struct PictureFromPng {
    std::vector<uint8_t> file;
    Palette palette;
};

// An image being read row by row, top to bottom.  A colour is 0xAARRGGBB; a fully
// transparent pixel (alpha 0) counts as the background colour whatever its RGB.
class PictureBlocks {
  public:
    // Throws ConvertError when no picture has an image of this size (or `mode`, when
    // given, has none).
    PictureBlocks(int width, int height, std::optional<int> mode, ModeHint hint);

    // The next image row: `width` colours.
    void row(const uint32_t* colours);

    // After the last row: the picture, or a ConvertError that says why not (the first
    // block of several colours, the colours that fit no palette).
    PictureFromPng picture() const;

  private:
    struct Reading {
        int mode, across;              // image columns per picture pixel
        std::vector<uint32_t> colour;  // each picture pixel's colour, once seen
        std::vector<uint8_t> seen;
        bool mixed = false;
        int mixedX = 0, mixedY = 0;  // the first picture pixel whose block is mixed
    };
    std::string blockText(const Reading& r) const;

    int width_, height_, next_ = 0;
    std::vector<Reading> readings_;   // the modes the size allows, the likelier first
    std::vector<uint32_t> distinct_;  // the colours seen so far (a handful at most)
    bool tooManyColours_ = false;
    uint32_t lastKey_ = 1;  // the previous pixel's colour (1 is no colour a pixel has)
};

// The sizes taken, for messages.
std::string pictureSizesText();

// A whole image, colours as above.
PictureFromPng pictureOfPixels(int width, int height, const std::vector<uint32_t>& pixels,
                               std::optional<int> mode = std::nullopt,
                               ModeHint hint = ModeHint::none);

}  // namespace korv::convert
