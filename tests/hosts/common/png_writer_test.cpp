// The PNG is read back with libpng's own decoder, so the check does not trust the writer.
#include "common/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace korv {
namespace {

namespace fs = std::filesystem;

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Decoded readPng(const std::string& path) {
    png_image image{};
    // libpng's simplified read API expects the structure zeroed with only the version filled in;
    // begin_read fails if the version does not match.
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
    // The format must be chosen before PNG_IMAGE_SIZE, which works out the buffer from it: RGB is
    // 3 bytes a pixel, so the 3 x 2 frame needs 18.
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    // Stride 0 packs the rows without padding, so row r starts at byte r * width * 3. A failed
    // read returns zero sizes, which the callers' ASSERTs on width and height catch before any
    // pixel is touched.
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return {};
    d.width = image.width;
    d.height = image.height;
    return d;
}

fs::path tempDir() {
    // The process id keeps parallel runs apart, but tests within one process share the folder, so
    // each needs its own file name.
    fs::path dir = fs::temp_directory_path() / ("korv-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// A 3 x 2 frame: top row red, green, blue; bottom row white, black, CGA brown.
const std::vector<uint32_t> frame = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xAA5500};

TEST(PngWriter, PixelsReadBackAsWritten) {
    std::string path = (tempDir() / "plain.png").string();
    writePng(path, 3, 2, frame.data());
    Decoded d = readPng(path);
    ASSERT_EQ(d.width, 3);
    ASSERT_EQ(d.height, 2);
    std::vector<uint8_t> expected = {255, 0,   0,   0, 255, 0, 0,    0,    255,
                                     255, 255, 255, 0, 0,   0, 0xAA, 0x55, 0};
    EXPECT_EQ(d.rgb, expected);
}

TEST(PngWriter, DoubledRowsRepeatEachRow) {
    std::string path = (tempDir() / "tall.png").string();
    writePng(path, 3, 2, frame.data(), PngAspect::doubledRows);
    Decoded d = readPng(path);
    ASSERT_EQ(d.width, 3);
    ASSERT_EQ(d.height, 4);
    std::vector<uint8_t> top = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    std::vector<uint8_t> bottom = {255, 255, 255, 0, 0, 0, 0xAA, 0x55, 0};
    // Output rows 0 and 1 come from the top source row, 2 and 3 from the bottom one; a row is 3
    // pixels * 3 bytes = 9.
    for (int row = 0; row < 4; ++row) {
        std::vector<uint8_t> got(d.rgb.begin() + row * 9, d.rgb.begin() + row * 9 + 9);
        EXPECT_EQ(got, row < 2 ? top : bottom) << "row " << row;
    }
}

TEST(PngWriter, UnwritablePathThrowsAndKeepsNothing) {
    fs::path dir = tempDir() / "missing-folder";
    // A folder left by an earlier run would let the write succeed, so it is removed first.
    fs::remove_all(dir);
    EXPECT_THROW(writePng((dir / "x.png").string(), 3, 2, frame.data()), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir));
}

TEST(PngWriter, FailedWriteKeepsTheOldFile) {
    fs::path path = tempDir() / "keep.png";
    { std::ofstream(path) << "old"; }
    // Width 0 makes the write fail although the path itself is writable. The stream above is a
    // temporary, closed at the end of its statement, so "old" is already on disk here.
    EXPECT_THROW(writePng(path.string(), 0, 2, frame.data()), std::runtime_error);
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

}  // namespace
}  // namespace korv
