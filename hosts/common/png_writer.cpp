/*
 * Writes a frame as a PNG through libpng's simplified API. writePng unpacks the pixels into RGB
 * bytes, repeating rows if asked, encodes them to a temporary file and renames that over the
 * target. Each failure ends in fail, which throws, so a normal return means the new file is in
 * place.
 */
#include "common/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace korv {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw std::runtime_error("cannot write " + path + ": " + why);
}

// The frame as packed R, G, B bytes, each row `repeat` times.
std::vector<png_byte> rgbBytes(int width, int height, const uint32_t* rgb, int repeat) {
    std::vector<png_byte> out;
    // The cast comes first so that the whole product is computed in size_t, not int.
    out.reserve(static_cast<size_t>(width) * height * repeat * 3);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = rgb + static_cast<size_t>(y) * width;
        for (int r = 0; r < repeat; ++r) {
            for (int x = 0; x < width; ++x) {
                out.push_back((row[x] >> 16) & 0xFF);
                out.push_back((row[x] >> 8) & 0xFF);
                out.push_back(row[x] & 0xFF);
            }
        }
    }
    return out;
}

}  // namespace

void writePng(const std::string& path, int width, int height, const uint32_t* rgb,
              PngAspect aspect) {
    if (width <= 0 || height <= 0) fail(path, "empty frame");
    int repeat = aspect == PngAspect::doubledRows ? 2 : 1;
    std::vector<png_byte> bytes = rgbBytes(width, height, rgb, repeat);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height * repeat);
    image.format = PNG_FORMAT_RGB;

    // Written beside the target and renamed over it, so a failed write keeps an old file.
    std::string temporary = path + ".tmp";
    // Cleared so that a leftover error is not reported as the cause; if it stays zero, libpng's
    // own message is used.
    errno = 0;
    // A row stride of 0 tells libpng the rows are packed without padding, as rgbBytes lays them
    // out.
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::string why = errno ? std::strerror(errno) : image.message;
        png_image_free(&image);
        std::remove(temporary.c_str());
        fail(path, why);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Taken before the remove, which may change errno.
        std::string why = std::strerror(errno);
        std::remove(temporary.c_str());
        fail(path, why);
    }
}

}  // namespace korv
