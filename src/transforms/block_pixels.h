#pragma once
// Reading and writing the pixels of an image array (word 0 width in bits, word 1 height,
// then the rows, each padded to whole bytes, pixels packed from the most significant bit:
// 2 bits a pixel in mode 1, 1 bit in mode 2).  Pixels outside the image read as 0 and
// are not written.
#include <cstdint>

#include "program/program_state.h"

namespace korv {

class ImagePixels {
  public:
    ImagePixels(ImageArray& image, int bitsPerPixel);
    int width() const { return width_; }  // pixels
    int height() const { return height_; }
    int get(int x, int y) const;
    void set(int x, int y, int colour);
    int bitsPerPixel() const { return bits_; }
    // The packed bytes of row y (0 <= y < height()), (width() x bits + 7) / 8 of them.
    const uint8_t* row(int y) const { return bytes() + y * rowBytes_; }

  private:
    ImageArray& image_;
    int bits_;
    int width_ = 0, height_ = 0, rowBytes_ = 0;
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(image_.data()) + 4; }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(image_.data()) + 4; }
};

}  // namespace korv
