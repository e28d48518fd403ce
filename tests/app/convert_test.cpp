// The picture converter: PNGs decoded with libpng and compared with the video bytes and
// the colours of the RGBI monitor worked out by hand (each set bit AAh, intensity 55h,
// colour 6 brown AA5500); PNG inputs written here with libpng directly.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "convert/convert_command.h"
#include "convert/picture_png.h"
#include "video/video_memory.h"

namespace korv::convert {
namespace {

namespace fs = std::filesystem;

// A picture file of the program: header, video memory, settings with the background and
// palette number at high positions 26..29.
std::vector<uint8_t> pictureFile(const VideoMemory& v, int background, int palette) {
    // The last two bytes, low byte first, give the length of the memory that follows: 0x4000 =
    // 16384, the size the next resize makes room for.
    const uint8_t header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    std::vector<uint8_t> f(header, header + 7);
    f.resize(7 + 16384);
    // The copy must come before the signature and the settings. They lie from memory position
    // 16192 on, behind the second bank's 8000 displayed bytes (8192 + 8000), and a later copy
    // could write over them.
    std::copy(v.bytes.begin(), v.bytes.end(), f.begin() + 7);
    const char* sig = "KORVANTELIX1";
    for (int i = 0; i < 12; ++i) f[7 + 16193 + i] = static_cast<uint8_t>(sig[i]);
    // Just one byte of each setting is written; positions 27 and 29 keep what the video memory
    // held there. No mode is stored anywhere in the file.
    f[7 + 16192 + 26] = static_cast<uint8_t>(background);
    f[7 + 16192 + 28] = static_cast<uint8_t>(palette);
    return f;
}

// What decode() found in a PNG. Width, height, depth and type describe the file itself, while
// pixels holds unpacked indexes, row after row. The two densities stay 0 when the file has no pHYs
// chunk.
struct Decoded {
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> pixels;  // one index per pixel
    png_uint_32 xppu = 0, yppu = 0;
};

// Reads a paletted, non-interlaced PNG in a single pass. No error handler or jump buffer is set,
// so a libpng error ends the whole test program and not just the test.
Decoded decode(const std::string& path) {
    Decoded d;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    int interlace;
    png_get_IHDR(png, info, &d.width, &d.height, &d.depth, &d.type, &interlace, nullptr, nullptr);
    png_colorp plte;
    // Stays 0 when there is no PLTE chunk, which keeps the loop below away from the unset plte
    // pointer.
    int n = 0;
    png_get_PLTE(png, info, &plte, &n);
    // Joins the three bytes as 0xRRGGBB, so AA, 55, 00 becomes 0xAA5500 and compares directly with
    // the expected lists.
    for (int i = 0; i < n; ++i)
        d.palette.push_back((uint32_t{plte[i].red} << 16) | (plte[i].green << 8) | plte[i].blue);
    int unit;
    png_get_pHYs(png, info, &d.xppu, &d.yppu, &unit);
    // Spreads pixels of 1, 2 or 4 bits to one byte each without changing their values. Without it
    // four 2-bit pixels would share a byte and the y * width indexing would be wrong. d.depth was
    // read earlier and still tells the depth in the file.
    png_set_packing(png);
    d.pixels.resize(d.width * d.height);
    for (png_uint_32 y = 0; y < d.height; ++y)
        png_read_row(png, d.pixels.data() + y * d.width, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return d;
}

// Write callback for libpng, which hands over the PNG piece by piece; each piece is appended to
// the vector given to png_set_write_fn.
void toVector(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A PNG of the given kind, with pixel(x, y) giving each sample (the index of paletted
// images, the grey or colour value otherwise).
std::vector<uint8_t> pngOf(png_uint_32 w, png_uint_32 h, int type, int depth, bool interlaced,
                           const std::vector<uint32_t>& palette,
                           const std::function<int(int, int)>& pixel) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, toVector, nullptr);
    png_set_IHDR(png, info, w, h, depth, type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    // The casts keep the low 8 bits, so 0x00A0B0 gives 0x00, 0xA0 and 0xB0. The list reaches the
    // file for paletted images only; other kinds pass an empty one.
    for (uint32_t c : palette) plte.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, plte.data(), int(plte.size()));
    png_write_info(png, info);
    if (depth < 8) png_set_packing(png);
    if (depth == 16) png_set_swap(png);
    const int channels = type == PNG_COLOR_TYPE_RGB ? 3 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int bytesPer = depth == 16 ? 2 : 1;
    std::vector<png_byte> row(w * channels * bytesPer);
    // One pass without interlacing, seven with Adam7. libpng expects all the full rows again in
    // each pass and picks out the pixels it needs itself, so the row is rebuilt each time.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) {
            for (png_uint_32 x = 0; x < w; ++x)
                for (int c = 0; c < channels * bytesPer; ++c)
                    row[(x * channels) * bytesPer + c] = png_byte(pixel(int(x), int(y)));
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Gives each test its own folder, named after the process and the test, so that tests running side
// by side don't meet in the same files. The folder goes away with the fixture, whether the test
// passed or not.
struct Convert : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("korv-convert-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Convert() { fs::create_directories(dir); }
    ~Convert() override { fs::remove_all(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
};

// A picture with a few pixels of every value in known places.
VideoMemory samplePicture(int mode) {
    VideoMemory v;
    // The mode has to be set first, because width() and setPixel() in the loop work by it.
    v.setMode(mode);
    const int colours = mode == 2 ? 2 : 4;
    // Blocks 3 pixels wide and 7 high, the value rising by one from block to block both across and
    // down: in mode 1 the pixel (3, 7) is 1 + 1 = 2. As 3 doesn't divide the 4 pixels of a byte,
    // neighbouring bytes differ and a shifted or swapped byte shows.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < v.width(); ++x) v.setPixel(x, y, (x / 3 + y / 7) % colours);
    return v;
}

// Background and palette number as stored in the picture file, with the colours of pixel values 0
// to 3 in that order.
struct PaletteCase {
    int background, number;
    std::vector<uint32_t> rgb;
};

TEST_F(Convert, PictureBecomesPalettedPngWithItsOwnPalette) {
    const std::vector<PaletteCase> cases = {
        {0, 1, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},   // cyan, magenta, light grey
        {16, 1, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},  // 16..31: bright colours, black
        {1, 2, {0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500}},   // blue; green, red, brown
        {4, 3, {0xAA0000, 0x00AAAA, 0xAA0000, 0xAAAAAA}},   // burst off: cyan, red, grey
    };
    const VideoMemory v = samplePicture(1);
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.number);
        writeWholeFile(at("p.pic"), pictureFile(v, c.background, c.number));
        // From the second case on p.png is already there, so this also needs the command to
        // replace an existing output.
        ASSERT_EQ(convertCommand({at("p.pic"), "-o", at("p.png")}), 0);
        const Decoded d = decode(at("p.png"));
        EXPECT_EQ(d.width, 320u);
        EXPECT_EQ(d.height, 200u);
        EXPECT_EQ(d.depth, 2);
        EXPECT_EQ(d.type, PNG_COLOR_TYPE_PALETTE);
        // Compares length and order too: exactly four entries, with entry i the colour of pixel
        // value i.
        EXPECT_EQ(d.palette, c.rgb);
        // A displayed pixel of mode 1 is 5 wide for 6 high: 6 pixels per unit across, 5 down.
        EXPECT_EQ(d.xppu * 5, d.yppu * 6);
        // Works the values out by the formula of samplePicture again instead of asking
        // VideoMemory, so a mistake in reading pixels back there can't hide one in the export.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(d.pixels[y * 320 + x], (x / 3 + y / 7) % 4) << x << "," << y;
    }
}

TEST_F(Convert, TwoColourModeAndScale) {
    const VideoMemory v = samplePicture(2);
    writeWholeFile(at("p.pic"), pictureFile(v, 0, 0));
    // The picture file doesn't tell its mode, so --mode 2 has to; tests that leave it out get a
    // picture 320 across.
    ASSERT_EQ(convertCommand({at("p.pic"), "-o", at("p.png"), "--mode", "2", "--scale", "5"}), 0);
    const Decoded d = decode(at("p.png"));
    EXPECT_EQ(d.depth, 1);
    EXPECT_EQ(d.palette, (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    // Five times across and twelve rows for every picture row: exactly the 4:3 picture.
    EXPECT_EQ(d.width, 3200u);
    EXPECT_EQ(d.height, 2400u);
    EXPECT_EQ(d.xppu, d.yppu);
    // Column 17 falls in picture column 3 and row 13 in picture row 1, where the pattern gives (1
    // + 0) % 2 = 1. The next line takes the last corner, (213 + 28) % 2 = 1, so neither check is
    // met by a blank image.
    EXPECT_EQ(d.pixels[13 * 3200 + 17], v.pixel(17 / 5, 13 / 12));
    EXPECT_EQ(d.pixels[2399 * 3200 + 3199], v.pixel(639, 199));
}

TEST_F(Convert, PictureRoundTripKeepsEveryDisplayedByte) {
    const VideoMemory v = samplePicture(1);
    writeWholeFile(at("p.pic"), pictureFile(v, 1, 2));
    ASSERT_EQ(convertCommand({at("p.pic"), "-o", at("p.png")}), 0);
    // The same command goes the other way when it is given a PNG.
    ASSERT_EQ(convertCommand({at("p.png"), "-o", at("back.pic")}), 0);
    const std::vector<uint8_t> back = readWholeFile(at("back.pic"));
    ASSERT_EQ(back.size(), 7u + 16384);
    // A row of 320 pixels at 4 a byte takes 80 bytes, so 100 rows fill the first 8000 bytes of
    // each bank. Positions 8000 to 8191 and those from 16192 on are not displayed and may differ
    // after the round trip.
    EXPECT_TRUE(std::equal(v.bytes.begin(), v.bytes.begin() + 8000, back.begin() + 7));
    EXPECT_TRUE(
        std::equal(v.bytes.begin() + 8192, v.bytes.begin() + 16192, back.begin() + 7 + 8192));
    // The palette comes back in the settings: background 1, palette 2.
    EXPECT_EQ(back[7 + 16192 + 26], 1);
    EXPECT_EQ(back[7 + 16192 + 28], 2);
    EXPECT_EQ(std::string(back.begin() + 7 + 16193, back.begin() + 7 + 16205), "KORVANTELIX1");
}

TEST_F(Convert, NearestPaletteIsChosenAndNamed) {
    // Slightly off cyan, magenta and white on black: the cyan/magenta/white palette.
    const auto png =
        pngOf(320, 200, PNG_COLOR_TYPE_PALETTE, 8, false, {0x020000, 0x00A0B0, 0xA808A0, 0xB0B0B0},
              [](int x, int) { return x % 4; });
    const PictureFromPng p = pictureOfPng(png);
    // Backgrounds 0 and 16 both count as black here; they differ only in whether the other three
    // colours are dim or bright.
    EXPECT_EQ(p.palette.background % 16, 0);
    EXPECT_EQ(p.palette.number, 1);
    EXPECT_NE(p.palette.name().find("cyan"), std::string::npos);
    // The first pixel sits in the top two bits. Pixels 0, 1, 2, 3 make the byte 0x1B: shifted by 6
    // it gives 0, shifted by 4 and masked it gives 1.
    EXPECT_EQ(p.file[7] >> 6, 0);        // pixel 0 black
    EXPECT_EQ((p.file[7] >> 4) & 3, 1);  // pixel 1 cyan
}

TEST_F(Convert, InputsThatCannotBePicturesAreRefusedWithoutOutput) {
    auto index = [](int x, int) { return x % 4; };
    const std::vector<uint32_t> four = {0, 0x00AAAA, 0xAA00AA, 0xAAAAAA};
    std::vector<uint8_t> big = pngOf(320, 200, PNG_COLOR_TYPE_PALETTE, 8, false, four, index);
    // Width and height stand at bytes 16 to 23, high byte first, after the 8-byte signature and
    // the length and name of the first chunk (4 bytes each).
    big[16] = 0;
    big[17] = 0;
    big[18] = 0x75;
    big[19] = 0x30;  // 30,000 across
    big[20] = 0;
    big[21] = 0;
    big[22] = 0x75;
    big[23] = 0x30;  // 30,000 down
    std::vector<uint8_t> cut = pngOf(320, 200, PNG_COLOR_TYPE_PALETTE, 8, false, four, index);
    // The half that is left still has the signature and the right size, so the trouble shows only
    // once the image data is read.
    cut.resize(cut.size() / 2);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"five colours",
         pngOf(320, 200, PNG_COLOR_TYPE_PALETTE, 8, false,
               {0, 0x00AAAA, 0xAA00AA, 0xAAAAAA, 0xAA0000}, [](int x, int) { return x % 5; })},
        {"two colours one palette entry cannot tell apart",
         pngOf(640, 200, PNG_COLOR_TYPE_PALETTE, 8, false, {0x000000, 0x010101},
               [](int x, int) { return x % 2; })},
        {"wrong size", pngOf(321, 200, PNG_COLOR_TYPE_PALETTE, 8, false, four, index)},
        {"huge header", big},
        {"truncated", cut},
        {"not a PNG", {'G', 'I', 'F', '8'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile(at("in.png"), c.bytes);
        // Exit code 1 stands for an input that was refused, 2 for wrong arguments (see
        // UsageErrors).
        EXPECT_EQ(convertCommand({at("in.png"), "-o", at("out.pic")}), 1);
        EXPECT_FALSE(fs::exists(at("out.pic")));
        // A missing out.pic alone wouldn't show a temporary file left beside it.
        for (const auto& e : fs::directory_iterator(fs::path(at("out.pic")).parent_path()))
            EXPECT_FALSE(e.path().filename().string().starts_with(".korv-save-")) << e.path();
    }
}

// Every kind of PNG, written chunk by chunk by tests/app/png_kinds.py (Python's zlib,
// no image library), with the video memory each must become worked out there.
TEST_F(Convert, EveryKindOfPngThatFitsComesInAndTheRestAreRefused) {
    const std::string script = std::string(KORV_SOURCE_DIR) + "/tests/app/png_kinds.py";
    // The script fills the test's folder with the PNGs, the expected memory and cases.txt. Without
    // a working python3 the test fails here; it is not skipped.
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + dir.string() + "'").c_str()), 0);
    std::ifstream list(dir / "cases.txt");
    std::string line;
    int cases = 0;
    while (std::getline(list, line)) {
        // Tab-separated fields: case name, then "refused" and a part of the expected message, or
        // else another word, the mode and a part of the palette's name.
        std::vector<std::string> f;
        // Empty fields are kept, which holds the later ones at their index. Inside this loop the
        // name at is the position and hides the fixture's at().
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            f.push_back(line.substr(at, tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        SCOPED_TRACE(f[0]);
        ++cases;
        const std::vector<uint8_t> png = readWholeFile(at(f[0] + ".png"));
        if (f[1] == "refused") {
            try {
                pictureOfPng(png);
                // Reached only when no exception came, that is, when a PNG that had to be refused
                // was taken.
                ADD_FAILURE() << "taken";
            } catch (const ConvertError& e) {
                EXPECT_NE(std::string(e.what()).find(f[2]), std::string::npos) << e.what();
            }
            continue;
        }
        try {
            const PictureFromPng p = pictureOfPng(png);
            const std::vector<uint8_t> want = readWholeFile(at(f[0] + ".bin"));
            EXPECT_EQ(p.palette.mode, std::stoi(f[2]));
            EXPECT_NE(p.palette.name().find(f[3]), std::string::npos) << p.palette.name();
            // An ASSERT, since the loop below indexes the file. It leaves the whole test, so the
            // cases after a failing one are not run.
            ASSERT_EQ(p.file.size(), 7u + 16384);
            // The .bin file is bare video memory without the 7-byte header, hence the offset on
            // one side only. It must reach at least to byte 16191.
            for (int bank : {0, 8192})
                for (int i = bank; i < bank + 8000; ++i)
                    ASSERT_EQ(p.file[7 + i], want[i]) << "byte " << i;
        } catch (const ConvertError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // A missing or empty cases.txt would otherwise let the test pass without having tried
    // anything.
    EXPECT_GT(cases, 0);
}

// Exports: the picture's own pixels with their shape, or exactly 4:3 at every scale, and
// each comes back to the same displayed bytes.
TEST_F(Convert, ExportsAreFourByThreeAtEveryScaleAndComeBack) {
    for (int mode : {1, 2}) {
        const VideoMemory v = samplePicture(mode);
        writeWholeFile(at("p.pic"), pictureFile(v, 0, 1));
        const int w = mode == 2 ? 640 : 320;
        // Scale 0 stands for leaving --scale out; passed on as a number it would be a usage error.
        for (int scale : {0, 1, 2, 3, 4, 7}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " scale " + std::to_string(scale));
            std::vector<std::string> args = {at("p.pic"), "-o", at("p.png"), "--mode",
                                             std::to_string(mode)};
            if (scale) args.insert(args.end(), {"--scale", std::to_string(scale)});
            ASSERT_EQ(convertCommand(args), 0);
            const Decoded d = decode(at("p.png"));
            EXPECT_EQ(d.depth, mode == 2 ? 1 : 2);
            if (scale == 0) {
                EXPECT_EQ(d.width, png_uint_32(w));
                EXPECT_EQ(d.height, 200u);
                // Each pixel 2.4 (mode 1: 1.2) times as high as it is wide.
                EXPECT_EQ(d.xppu, mode == 2 ? 12u : 6u);
                // In mode 2 the picture measures 640 / 12 by 200 / 5 units, or 53.3 by 40, which
                // is 4:3; mode 1 comes to the same with 320 / 6.
                EXPECT_EQ(d.yppu, 5u);
            } else {
                EXPECT_EQ(d.width, png_uint_32(w * scale));
                // The height need not be a whole multiple of 200. Mode 1 at scale 1 has 240 rows,
                // so picture rows 0, 5, 10 and so on appear twice: image rows 0 and 1 show row 0,
                // row 2 shows row 1, rows 6 and 7 show row 5.
                EXPECT_EQ(d.height, png_uint_32(w * 3 / 4 * scale));
                EXPECT_EQ(d.width * 3, d.height * 4);
                EXPECT_EQ(d.xppu, d.yppu);
            }
            // Image row r shows picture row r * 200 / height; columns x / scale.
            const int across = scale ? scale : 1;
            // Steps through rows 0, 1, 3 and 7 of every ten and every third column, as the largest
            // image (4480 x 3360) has about 15 million pixels.
            for (png_uint_32 r = 0; r < d.height; r += 1 + r % 5)
                for (png_uint_32 x = 0; x < d.width; x += 3)
                    ASSERT_EQ(d.pixels[r * d.width + x],
                              v.pixel(int(x) / across, int(r * 200 / d.height)))
                        << x << "," << r;
            // No mode is named on the way back, and the size can't settle it: mode 1 at scale 2
            // and mode 2 at scale 1 are both 640 x 480. Each must still return to its own bytes.
            ASSERT_EQ(convertCommand({at("p.png"), "-o", at("back.pic")}), 0);
            const std::vector<uint8_t> back = readWholeFile(at("back.pic"));
            EXPECT_TRUE(std::equal(v.bytes.begin(), v.bytes.begin() + 8000, back.begin() + 7));
            EXPECT_TRUE(std::equal(v.bytes.begin() + 8192, v.bytes.begin() + 16192,
                                   back.begin() + 7 + 8192));
        }
    }
}

// A size both modes have: --mode decides it, and a mode the size does not fit is refused.
TEST_F(Convert, ModeChosenForASizeBothModesHave) {
    // Two colours in pairs across, 640 x 200 RGB: read as mode 2 unless told.
    const auto png = pngOf(640, 200, PNG_COLOR_TYPE_RGB, 8, false, {},
                           [](int x, int) { return (x / 2) % 2 ? 0xFF : 0; });
    EXPECT_EQ(pictureOfPng(png).palette.mode, 2);
    // Each pair of equal columns becomes one pixel, 640 / 2 = 320 across.
    const PictureFromPng one = pictureOfPng(png, 1);
    EXPECT_EQ(one.palette.mode, 1);
    EXPECT_EQ(one.file[7], 0x33);  // pixels 0, 3, 0, 3: black, white of the bright palette
    const auto small =
        pngOf(320, 200, PNG_COLOR_TYPE_RGB, 8, false, {}, [](int, int) { return 0; });
    // The image is all black, so its colours give no ground for refusal and only the size can.
    try {
        pictureOfPng(small, 2);
        ADD_FAILURE() << "taken";
    } catch (const ConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("mode 2 is 640 x 200"), std::string::npos) << e.what();
    }
}

TEST_F(Convert, MemoryImagesOfTheWrongLengthAreRefused) {
    // Header and contents agree on a length of 16, but that is not a whole picture. The next one
    // announces 16384 bytes and ends after 9000 - 7 = 8993, and the last is shorter than the
    // header itself.
    std::vector<uint8_t> shortImage = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x10, 0x00};
    shortImage.resize(7 + 16, 0);
    std::vector<uint8_t> cut = pictureFile(samplePicture(1), 0, 1);
    cut.resize(9000);
    for (const auto& bytes : {shortImage, cut, std::vector<uint8_t>{1, 2, 3}}) {
        writeWholeFile(at("in.pic"), bytes);
        EXPECT_EQ(convertCommand({at("in.pic"), "-o", at("out.png")}), 1);
        EXPECT_FALSE(fs::exists(at("out.png")));
    }
}

// Wrong arguments give 2. Two inputs need an existing folder after -o, and the scale has to be at
// least 1.
TEST_F(Convert, UsageErrors) {
    EXPECT_EQ(convertCommand({}), 2);
    EXPECT_EQ(convertCommand({"a.pic"}), 2);
    EXPECT_EQ(convertCommand({"a.pic", "b.pic", "-o", at("not-a-folder.png")}), 2);
    EXPECT_EQ(convertCommand({"a.pic", "-o", "x.png", "--scale", "0"}), 2);
    EXPECT_EQ(convertCommand({"a.pic", "-o", "x.png", "--bogus"}), 2);
}

TEST_F(Convert, SeveralInputsIntoAFolder) {
    writeWholeFile(at("one.pic"), pictureFile(samplePicture(1), 0, 1));
    writeWholeFile(at("two.pic"), pictureFile(samplePicture(1), 0, 2));
    // The folder must exist before the command runs; each output in it then takes its input's name
    // with the ending changed, so one.pic becomes one.png.
    fs::create_directories(dir / "out");
    EXPECT_EQ(convertCommand({at("one.pic"), at("two.pic"), "-o", at("out")}), 0);
    EXPECT_TRUE(fs::exists(dir / "out" / "one.png"));
    EXPECT_TRUE(fs::exists(dir / "out" / "two.png"));
}

}  // namespace
}  // namespace korv::convert
