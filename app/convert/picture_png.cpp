#include "convert/picture_png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "dos/host_io.h"
#include "files/mbf.h"
#include "program/program_state.h"
#include "render/renderer.h"
#include "render/rgbi.h"
#include "ui/exit_path.h"
#include "video/video_memory.h"

namespace korv::convert {

namespace {

constexpr int rows = pictureRows;

}  // namespace

namespace {

// What one PNG of a picture is made of, worked out before libpng's error jumps can start.
struct PngPlan {
    int mode, across, bits;
    png_uint_32 width, height;
    bool squarePixels = false;  // no pHYs: a cut-out such as an icon
    bool shapedPixels = false;  // the picture's own pixels, with their shape
    std::vector<png_color> colours;
    VideoMemory video;
};

// Writes the plan to an open file; false when libpng failed.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// The PNG encoded into `out`.
bool writePlan(std::vector<uint8_t>& out, PngPlan& plan) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row((plan.width * static_cast<png_uint_32>(plan.bits) + 7) / 8);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, plan.width, plan.height, plan.bits, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, plan.colours.data(), static_cast<int>(plan.colours.size()));
    // Pixels per unit: a displayed pixel is (xppu / yppu) as high as it is wide; the
    // picture's own pixels are 5 wide for 6 high (mode 2: 12 high), a 4:3 export square.
    if (plan.shapedPixels)
        png_set_pHYs(png, info, plan.mode == 2 ? 12 : 6, 5, PNG_RESOLUTION_UNKNOWN);
    else if (!plan.squarePixels)
        png_set_pHYs(png, info, 1, 1, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    int made = -1;  // the picture row `row` holds
    for (png_uint_32 r = 0; r < plan.height; ++r) {
        const int y = plan.shapedPixels || plan.squarePixels
                          ? static_cast<int>(r)
                          : pictureRowOf(static_cast<int>(r), static_cast<int>(plan.height));
        if (y != made) {
            std::fill(row.begin(), row.end(), png_byte{0});
            for (png_uint_32 x = 0; x < plan.width; ++x) {
                const int value = plan.video.pixel(static_cast<int>(x) / plan.across, y);
                const png_uint_32 bit = x * static_cast<png_uint_32>(plan.bits);
                row[bit / 8] |=
                    static_cast<png_byte>(value << (8 - plan.bits - static_cast<int>(bit % 8)));
            }
            made = y;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

namespace {

PngPlan planOf(const std::array<uint8_t, videoSize>& v, const Palette& palette) {
    PngPlan plan;
    plan.mode = palette.mode;
    plan.bits = palette.mode == 2 ? 1 : 2;
    for (uint32_t c : palette.rgb)
        plan.colours.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                static_cast<png_byte>(c)});
    plan.video.setMode(palette.mode);
    // Set after setMode, so the picture's bytes stand whatever the mode change does to the memory.
    plan.video.bytes = v;
    return plan;
}

void writePlanned(const std::string& path, PngPlan& plan) {
    std::vector<uint8_t> encoded;
    if (!writePlan(encoded, plan))
        throw ConvertError("cannot write " + path + ": the PNG encoder failed");
    writeWholeFile(path, encoded);
}

}  // namespace

void writePicturePng(const std::string& path, const std::array<uint8_t, videoSize>& v,
                     const Palette& palette, int scale) {
    PngPlan plan = planOf(v, palette);
    if (scale <= ownPixels) {
        plan.across = 1;
        plan.shapedPixels = true;
        plan.width = static_cast<png_uint_32>(widthOf(palette.mode));
        plan.height = static_cast<png_uint_32>(rows);
    } else {
        plan.across = scale;
        plan.width = static_cast<png_uint_32>(widthOf(palette.mode) * scale);
        plan.height = static_cast<png_uint_32>((palette.mode == 2 ? 480 : 240) * scale);
    }
    writePlanned(path, plan);
}

void writeCroppedPng(const std::string& path, const std::array<uint8_t, videoSize>& v,
                     const Palette& palette, int width, int height) {
    PngPlan plan = planOf(v, palette);
    plan.across = 1;
    plan.width = static_cast<png_uint_32>(std::clamp(width, 1, widthOf(palette.mode)));
    plan.height = static_cast<png_uint_32>(std::clamp(height, 1, rows));
    plan.squarePixels = true;
    writePlanned(path, plan);
}

namespace {

// Holds a reference, so the caller's bytes must outlive the read. message is filled by libpng's
// errors, refusal by the checks in readIndexed.
struct PngReader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    std::string message, refusal;  // kept here, not in locals that a long jump may lose
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    // at never passes the size, so the subtraction cannot wrap; png_error does not return.
    if (count > r->bytes.size() - r->at) png_error(png, "the PNG is cut short");
    std::memcpy(out, r->bytes.data() + r->at, count);
    r->at += count;
}

// libpng requires that its error handler does not return. The text is copied out before the jump,
// which lands at the setjmp in readIndexed.
void errorToMessage(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

// The most pixels an interlaced PNG may have: all its rows are held at once.
constexpr size_t largestInterlaced = size_t{4096} * 4096;

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

}  // namespace

PictureFromPng pictureOfPng(const std::vector<uint8_t>& bytes) {
    return pictureOfPng(bytes, std::nullopt);
}

PictureFromPng pictureOfPng(const std::vector<uint8_t>& bytes, std::optional<int> mode) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw ConvertError("not a PNG file");
    // The size from the header chunk, which always comes first, so that an image of a
    // size no picture has is named as such before libpng reads (or allocates) anything.
    std::optional<PictureBlocks> blocks;
    int hintedDepth = 0, hintedType = -1;
    if (bytes.size() >= 33 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        hintedDepth = bytes[24];
        hintedType = bytes[25];
    }
    const ModeHint hint = hintedType != PNG_COLOR_TYPE_PALETTE ? ModeHint::none
                          : hintedDepth == 1                   ? ModeHint::twoColours
                          : hintedDepth == 2                   ? ModeHint::fourColours
                                                               : ModeHint::none;
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw ConvertError("damaged PNG: no header chunk");
    blocks.emplace(static_cast<int>(std::min<uint32_t>(be32(bytes, 16), INT_MAX)),
                   static_cast<int>(std::min<uint32_t>(be32(bytes, 20), INT_MAX)), mode, hint);
    PngReader reader{bytes, 0, {}, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.message, errorToMessage,
                                             quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw ConvertError("out of memory reading the PNG");
    // Kept outside the jump's reach: a long jump may lose locals changed after setjmp.
    std::vector<png_byte> image;
    std::vector<uint32_t> colours;
    std::vector<png_bytep> rowsOf;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ConvertError(reader.refusal.empty() ? "damaged PNG: " + reader.message
                                                  : reader.refusal);
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_user_limits(png, largestImageWidth, largestImageHeight);
    // No gamma transform is asked for: the samples come as stored, whatever gAMA, sRGB
    // or iCCP say, since a picture's colours are exact numbers, not light to correct.
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    // Every kind of PNG as 8-bit red, green, blue and alpha.
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4 || be32(bytes, 16) != w ||
        be32(bytes, 20) != h) {
        reader.refusal = "the PNG's pixels could not be read as colours";
        png_longjmp(png, 1);
    }
    if (passes > 1 && static_cast<size_t>(w) * h > largestInterlaced) {
        reader.refusal =
            "the PNG is interlaced and larger than 4096 x 4096 pixels; save it "
            "without interlacing";
        png_longjmp(png, 1);
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    colours.resize(w);
    auto feed = [&](const png_byte* row) {
        for (png_uint_32 x = 0; x < w; ++x) {
            const png_byte* p = row + static_cast<size_t>(x) * 4;
            colours[x] =
                (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        blocks->row(colours.data());
    };
    if (passes > 1) {
        image.resize(rowBytes * h);
        rowsOf.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) rowsOf[y] = image.data() + rowBytes * y;
        png_read_image(png, rowsOf.data());
        for (png_uint_32 y = 0; y < h; ++y) feed(rowsOf[y]);
    } else {
        image.resize(rowBytes);
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, image.data(), nullptr);
            feed(image.data());
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return blocks->picture();
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
    // Only a regular file is read: a FIFO or device given as input is refused at once
    // instead of waiting for a writer.
    const HostIo io;
    try {
        HostFile file(io.openRegular(path));
        if (file.size() > (64u << 20)) throw ConvertError(path + " is too large for a picture");
        std::vector<uint8_t> bytes(file.size());
        bytes.resize(io.readAt(file.fd(), 0, bytes));
        return bytes;
    } catch (const HostError& e) {
        throw ConvertError(
            "cannot read " + path + ": " +
            (e.errnoValue == ENOTSUP ? "not a regular file" : std::strerror(e.errnoValue)));
    }
}

void writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (int e = replaceFile(std::filesystem::absolute(path, ec), bytes))
        throw ConvertError("cannot write " + path + ": " + std::strerror(e));
}

}  // namespace korv::convert
