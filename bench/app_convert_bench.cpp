// Pictures to PNG as `korvantelix convert` makes them, against writing the same bytes
// to a file unconverted (the bound: open, write 16 KB, close) in the same run.  The
// target is 1,000 pictures in well under 5 seconds on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "convert/picture_png.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

std::array<uint8_t, 16384> somePicture() {
    std::array<uint8_t, 16384> v{};
    std::mt19937 random(7);
    // Runs of colour, as drawings have: long stretches of one byte value.
    for (size_t i = 0; i < v.size();) {
        const uint8_t b = static_cast<uint8_t>(random());
        const size_t run = 1 + random() % 40;
        for (size_t k = 0; k < run && i < v.size(); ++k) v[i++] = b;
    }
    return v;
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("korv-convert-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void BM_PictureToPng(benchmark::State& state) {
    const auto picture = somePicture();
    const convert::Palette palette = convert::paletteOf(1, 0, 1);
    const std::string out = (scratch() / "p.png").string();
    for (auto _ : state) convert::writePicturePng(out, picture, palette, convert::ownPixels);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureToPng)->Unit(benchmark::kMicrosecond);

void BM_PictureWrittenAsIs(benchmark::State& state) {
    const auto picture = somePicture();
    const std::string out = (scratch() / "p.bin").string();
    for (auto _ : state) {
        FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(picture.data(), 1, picture.size(), f);
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureWrittenAsIs)->Unit(benchmark::kMicrosecond);

void BM_PngToPicture(benchmark::State& state) {
    const auto picture = somePicture();
    const std::string png = (scratch() / "q.png").string();
    convert::writePicturePng(png, picture, convert::paletteOf(1, 0, 1), convert::ownPixels);
    const std::vector<uint8_t> bytes = convert::readWholeFile(png);
    for (auto _ : state) benchmark::DoNotOptimize(convert::pictureOfPng(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PngToPicture)->Unit(benchmark::kMicrosecond);

// A 4:3 export three times over (960 x 720) back to the picture: every block checked.
void BM_ScaledPngToPicture(benchmark::State& state) {
    const auto picture = somePicture();
    const std::string png = (scratch() / "r.png").string();
    convert::writePicturePng(png, picture, convert::paletteOf(1, 0, 1), 3);
    const std::vector<uint8_t> bytes = convert::readWholeFile(png);
    for (auto _ : state) benchmark::DoNotOptimize(convert::pictureOfPng(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScaledPngToPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
