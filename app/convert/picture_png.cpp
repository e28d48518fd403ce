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

void putInt(std::vector<uint8_t>& f, int videoOffset, int value) {
    f[headerSize + videoOffset] = static_cast<uint8_t>(value & 0xFF);
    f[headerSize + videoOffset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

namespace {

// What one PNG of a picture is made of, worked out before libpng's error jumps can start.
struct PngPlan {
    int mode, across, down, bits;
    png_uint_32 width, height;
    bool squarePixels = false;  // no pHYs: a cut-out such as an icon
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
    // Pixels per unit: a displayed pixel is (yppu / xppu) as wide as it is high.
    const int shapeHigh = plan.mode == 2 ? 12 : 6;
    if (!plan.squarePixels)
        png_set_pHYs(png, info, static_cast<png_uint_32>(shapeHigh * plan.across),
                     static_cast<png_uint_32>(5 * plan.down), PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (int y = 0; y < static_cast<int>(plan.height) / plan.down; ++y) {
        std::fill(row.begin(), row.end(), png_byte{0});
        for (png_uint_32 x = 0; x < plan.width; ++x) {
            const int value = plan.video.pixel(static_cast<int>(x) / plan.across, y);
            const png_uint_32 bit = x * static_cast<png_uint_32>(plan.bits);
            row[bit / 8] |= static_cast<png_byte>(value << (8 - plan.bits - static_cast<int>(bit % 8)));
        }
        for (int r = 0; r < plan.down; ++r) png_write_row(png, row.data());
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
    plan.video.bytes = v;
    return plan;
}

void writePlanned(const std::string& path, PngPlan& plan) {

    std::vector<uint8_t> encoded;
    if (!writePlan(encoded, plan)) throw ConvertError("cannot write " + path + ": the PNG encoder failed");
    writeWholeFile(path, encoded);
}

}  // namespace

void writePicturePng(const std::string& path, const std::array<uint8_t, videoSize>& v,
                     const Palette& palette, int scale) {
    PngPlan plan = planOf(v, palette);
    plan.across = scale;
    plan.down = rowRepeat(palette.mode, scale);
    plan.width = static_cast<png_uint_32>(widthOf(palette.mode) * scale);
    plan.height = static_cast<png_uint_32>(rows * plan.down);
    writePlanned(path, plan);
}

void writeCroppedPng(const std::string& path, const std::array<uint8_t, videoSize>& v,
                     const Palette& palette, int width, int height) {
    PngPlan plan = planOf(v, palette);
    plan.across = plan.down = 1;
    plan.width = static_cast<png_uint_32>(std::clamp(width, 1, widthOf(palette.mode)));
    plan.height = static_cast<png_uint_32>(std::clamp(height, 1, rows));
    plan.squarePixels = true;
    writePlanned(path, plan);
}

namespace {

struct PngReader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    std::string message, refusal;  // kept here, not in locals that a long jump may lose
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > r->bytes.size() - r->at) png_error(png, "the PNG is cut short");
    std::memcpy(out, r->bytes.data() + r->at, count);
    r->at += count;
}

void errorToMessage(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

// The PNG's pixels as palette indices, after the checks that refuse what cannot be a
// picture; throws ConvertError.
struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> palette;
};

Indexed readIndexed(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw ConvertError("not a PNG file");
    // The size from the header chunk, which always comes first, so that a picture of the
    // wrong size is named as such before libpng reads (or allocates) anything.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto be = [&](size_t at) {
            return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                   (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        };
        const uint32_t w = be(16), h = be(20);
        if (!((w == 320 || w == 640) && h == 200))
            throw ConvertError("the PNG is " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels; a picture is 320 x 200 (four colours) or 640 x 200 (two)");
    }
    PngReader reader{bytes, 0, {}, {}};
    Indexed out;
    std::string& refusal = reader.refusal;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.message,
                                             errorToMessage, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw ConvertError("out of memory reading the PNG");
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ConvertError(reader.refusal.empty() ? "damaged PNG: " + reader.message
                                                  : reader.refusal);
    }
    png_set_read_fn(png, &reader, readFromMemory);
    // A picture is 640 x 200 at most: refuse larger headers before anything is allocated.
    png_set_user_limits(png, 640, 200);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    if (type != PNG_COLOR_TYPE_PALETTE) refusal = "the PNG has no palette (only paletted PNGs of 320 x 200 or 640 x 200 become pictures)";
    else if (interlace != PNG_INTERLACE_NONE) refusal = "the PNG is interlaced";
    else if (!((w == 320 || w == 640) && h == 200))
        refusal = "the PNG is " + std::to_string(w) + " x " + std::to_string(h) +
                  " pixels; a picture is 320 x 200 (four colours) or 640 x 200 (two)";
    if (!refusal.empty()) png_longjmp(png, 1);
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    for (int i = 0; i < count; ++i)
        out.palette.push_back((uint32_t{plte[i].red} << 16) | (uint32_t{plte[i].green} << 8) |
                              plte[i].blue);
    if (depth < 8) png_set_packing(png);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out.pixels.data() + y * w, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    for (uint8_t v : out.pixels)
        if (v >= out.palette.size()) throw ConvertError("damaged PNG: a pixel outside its palette");
    return out;
}

int distance(uint32_t a, uint32_t b) {
    const int dr = static_cast<int>((a >> 16) & 255) - static_cast<int>((b >> 16) & 255);
    const int dg = static_cast<int>((a >> 8) & 255) - static_cast<int>((b >> 8) & 255);
    const int db = static_cast<int>(a & 255) - static_cast<int>(b & 255);
    return dr * dr + dg * dg + db * db;
}

// The candidate palettes of a mode, the new picture's default first.
std::vector<Palette> makeCandidates(int mode) {
    std::vector<Palette> all;
    if (mode == 2) {
        all.push_back(paletteOf(2, 15, 0));
        for (int fg = 0; fg < 15; ++fg) all.push_back(paletteOf(2, fg, 0));
        return all;
    }
    ScreenState defaults;
    all.push_back(paletteOf(1, defaults.backgroundColour, defaults.paletteNumber));
    for (int number : {1, 2, 3})
        for (int bg = 0; bg < 32; ++bg) all.push_back(paletteOf(1, bg, number));
    return all;
}

}  // namespace

PictureFromPng pictureOfPng(const std::vector<uint8_t>& bytes) {
    const Indexed png = readIndexed(bytes);
    const int mode = png.width == 640 ? 2 : 1;
    // The colours in use and how many pixels have each.
    std::map<uint32_t, long> used;
    for (uint8_t v : png.pixels) ++used[png.palette[v]];
    const size_t colours = mode == 2 ? 2 : 4;
    if (used.size() > colours)
        throw ConvertError("the PNG uses " + std::to_string(used.size()) + " colours; mode " +
                           std::to_string(mode) + " has " + std::to_string(colours));
    // The nearest palette: each colour in use to its nearest entry, distinct colours to
    // distinct entries, the fewest squared errors over all pixels.
    const Palette* best = nullptr;
    long long bestCost = LLONG_MAX;
    std::map<uint32_t, int> bestIndex;
    // Worked out once: each palette is rendered to learn its colours.
    static const std::vector<Palette> fourColours = makeCandidates(1), twoColours = makeCandidates(2);
    const std::vector<Palette>& all = mode == 2 ? twoColours : fourColours;
    for (const Palette& p : all) {
        long long cost = 0;
        std::map<uint32_t, int> index;
        std::vector<bool> taken(p.rgb.size(), false);
        bool fits = true;
        for (const auto& [rgb, n] : used) {
            int k = 0;
            for (size_t i = 1; i < p.rgb.size(); ++i)
                if (distance(rgb, p.rgb[i]) < distance(rgb, p.rgb[static_cast<size_t>(k)])) k = static_cast<int>(i);
            if (taken[static_cast<size_t>(k)]) fits = false;
            taken[static_cast<size_t>(k)] = true;
            index[rgb] = k;
            cost += static_cast<long long>(distance(rgb, p.rgb[static_cast<size_t>(k)])) * n;
        }
        if (fits && cost < bestCost) {
            best = &p;
            bestCost = cost;
            bestIndex = index;
        }
    }
    if (!best) throw ConvertError("the PNG's colours do not fit any palette of mode " + std::to_string(mode));

    VideoMemory video;
    video.setMode(mode);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < png.width; ++x)
            video.setPixel(x, y, bestIndex[png.palette[png.pixels[static_cast<size_t>(y) * png.width + x]]]);

    PictureFromPng out;
    out.palette = *best;
    std::vector<uint8_t>& f = out.file;
    const uint8_t header[headerSize] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    f.assign(header, header + headerSize);
    f.resize(headerSize + videoSize);
    std::copy(video.bytes.begin(), video.bytes.end(), f.begin() + headerSize);
    // The settings a saved picture carries in its undisplayed bytes, so that the program
    // opens the picture with this palette.
    const std::string high = std::string(titleBanner).substr(0, 11) + "1";
    for (int pos = 1; pos <= 191; ++pos) {
        f[headerSize + highBlock + pos] = ' ';
        f[headerSize + lowBlock + pos] = ' ';
    }
    for (size_t i = 0; i < high.size(); ++i) f[headerSize + highBlock + 1 + i] = static_cast<uint8_t>(high[i]);
    UnitState units;
    const std::string label = (units.unitLabel + "     ").substr(0, 5);
    for (int i = 0; i < 5; ++i) f[headerSize + highBlock + 13 + i] = static_cast<uint8_t>(label[static_cast<size_t>(i)]);
    const auto scale = mks(units.unitScale), grid = mks(units.gridSize);
    for (int i = 0; i < 4; ++i) {
        f[headerSize + highBlock + 18 + i] = scale[static_cast<size_t>(i)];
        f[headerSize + highBlock + 22 + i] = grid[static_cast<size_t>(i)];
    }
    putInt(f, highBlock + 26, mode == 2 ? ScreenState{}.backgroundColour : best->background);
    putInt(f, highBlock + 28, mode == 2 ? ScreenState{}.paletteNumber : best->number);
    return out;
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
        throw ConvertError("cannot read " + path + ": " +
                           (e.errnoValue == ENOTSUP ? "not a regular file" : std::strerror(e.errnoValue)));
    }
}

void writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (int e = replaceFile(std::filesystem::absolute(path, ec), bytes))
        throw ConvertError("cannot write " + path + ": " + std::strerror(e));
}

}  // namespace korv::convert
