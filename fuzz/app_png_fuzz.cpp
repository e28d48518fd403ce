// The PNG-to-picture path of `korvantelix convert`: any bytes either become a picture
// file of exactly 16,391 bytes or are refused with a ConvertError.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "convert/picture_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const korv::convert::PictureFromPng p = korv::convert::pictureOfPng(bytes);
        if (p.file.size() != 7 + 16384) std::abort();
    } catch (const korv::convert::ConvertError&) {
    }
    return 0;
}
