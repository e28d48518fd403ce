/*
 * Finds a pixel of a packed image from its row's byte offset and a shift inside that byte; the
 * sizes set by the constructor bound get and set alike.
 */
#include "transforms/block_pixels.h"

namespace korv {

ImagePixels::ImagePixels(ImageArray& image, int bitsPerPixel) : image_(image), bits_(bitsPerPixel) {
    // Without a usable header the sizes stay 0, so get returns 0 and set does nothing.
    if (image.size() < 2 || image[0] <= 0 || image[1] <= 0) return;
    rowBytes_ = (image[0] + 7) / 8;
    width_ = image[0] / bits_;
    height_ = image[1];
    // A header that claims more rows than the array holds is cut to what is there.
    const long long dataBytes = static_cast<long long>(image.size()) * 2 - 4;
    if (static_cast<long long>(rowBytes_) * height_ > dataBytes)
        height_ = static_cast<int>(dataBytes / rowBytes_);
}

int ImagePixels::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const int bit = x * bits_;
    const uint8_t b = bytes()[y * rowBytes_ + bit / 8];
    // At 2 bits a pixel, x = 5 is bit 10: byte 1, shift 8 - 2 - 2 = 4.
    return (b >> (8 - bits_ - bit % 8)) & ((1 << bits_) - 1);
}

void ImagePixels::set(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int bit = x * bits_;
    const int shift = 8 - bits_ - bit % 8;
    const int mask = ((1 << bits_) - 1) << shift;
    uint8_t& b = bytes()[y * rowBytes_ + bit / 8];
    b = static_cast<uint8_t>((b & ~mask) | ((colour << shift) & mask));
}

}  // namespace korv
