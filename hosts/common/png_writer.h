#pragma once
// PNG snapshots of a rendered frame (0x00RRGGBB pixels, row by row), for the screenshot
// key of the window host and --screenshot of the command line.
#include <cstdint>
#include <string>

namespace korv {

enum class PngAspect {
    asRendered,   // one PNG row per frame row
    doubledRows,  // every row written twice: 640 x 200 becomes 640 x 400, close to the
                  // 4:3 picture of a CGA monitor with whole rows and no blur
};

// Writes the frame as an 8-bit RGB PNG.  Throws std::runtime_error (naming the path and
// the cause) when the file cannot be written; no partial file is left behind.
void writePng(const std::string& path, int width, int height, const uint32_t* rgb,
              PngAspect aspect = PngAspect::asRendered);

}  // namespace korv
