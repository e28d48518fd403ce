/*
 * Turns a frame of 0x00RRGGBB pixels into a PNG file. The pixels are unpacked to RGB bytes, with
 * rows doubled if asked, encoded by libpng in memory, and handed to replaceFile as a whole.
 * Failures at each of these stages after unpacking go through fail(), which throws with the path
 * and the cause.
 */
#include "common/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "dos/host_io.h"

namespace korv {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw std::runtime_error("cannot write " + path + ": " + why);
}

// The frame as packed R, G, B bytes, each row `repeat` times.
std::vector<png_byte> rgbBytes(int width, int height, const uint32_t* rgb, int repeat) {
    std::vector<png_byte> out;
    // Three bytes per pixel: a 640 x 200 frame with doubled rows takes 640 * 200 * 2 * 3 = 768000
    // bytes.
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

    // Encoded in memory, then written whole over the target (replaceFile), so a failed
    // write keeps an old file.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call encodes into a
    // buffer of that size. A row stride of 0 means tightly packed rows, as rgbBytes lays them out.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        fail(path, why);
    }
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, bytes.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        fail(path, why);
    }
    // `size` now holds the byte count the second call reported, so nothing beyond the PNG is
    // written.
    encoded.resize(size);
    if (int e = replaceFile(std::filesystem::absolute(path), encoded)) fail(path, std::strerror(e));
}

}  // namespace korv
