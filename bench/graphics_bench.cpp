// The drawing services on a mode 1 screen: the figures the program draws most and the
// whole-screen operations (filled box, flood fill, PUT of a full-screen image).
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/graphics.h"
#include "graphics_screen.h"

namespace korv {
namespace {

using bench::Screen;

void FullScreenFilledBox(benchmark::State& state) {
    Screen s;
    int c = 0;
    for (auto _ : state) {
        // The colour runs 1, 2, 3, 0 and round again, so each pass changes the pixels the last one
        // left.
        s.g.line({0, 0}, {319, 199}, ++c & 3, LineKind::filledBox);
        benchmark::DoNotOptimize(s.video.bytes.data());
    }
}
BENCHMARK(FullScreenFilledBox);

// The multipliers scatter the end points over the screen, the same way in every run: i = 10 draws
// from (70,130) to (310,170) in colour 2. Colour 0 is never used.
void ThousandLines(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            s.g.line({(i * 7) % 320, (i * 13) % 200}, {(i * 31) % 320, (i * 17) % 200}, 1 + i % 3);
        benchmark::DoNotOptimize(s.video.bytes.data());
    }
}
BENCHMARK(ThousandLines);

// Radii run from 5 to 64. Some circles cross the screen's edge, the first having its centre at
// (0,0), so clipping is part of the figure.
void ThousandCircles(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            s.g.circle({(i * 7) % 320, (i * 13) % 200}, float(5 + i % 60), 1 + i % 3);
        benchmark::DoNotOptimize(s.video.bytes.data());
    }
}
BENCHMARK(ThousandCircles);

void WholeScreenFloodFill(benchmark::State& state) {
    Screen s;
    int c = 0;
    for (auto _ : state) {
        s.g.paint({160, 100}, ++c % 2 + 1, 3);  // on a clear screen: no border anywhere
        benchmark::DoNotOptimize(s.video.bytes.data());
        // The fill needs a clear screen each time, but the clearing is kept out of the measured
        // time.
        state.PauseTiming();
        s.g.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(WholeScreenFloodFill);

void FullScreenPut(benchmark::State& state) {
    Screen s;
    for (int i = 0; i < VideoMemory::size; ++i) s.video.bytes[i] = static_cast<uint8_t>(i * 29);
    // Half the byte count in 16-bit words, with one more to cover an odd byte.
    std::vector<int16_t> image(s.g.imageBytes(320, 200) / 2 + 1);
    s.g.get({0, 0}, {319, 199}, image);
    for (auto _ : state) {
        // The image was taken from this very screen, so the first XOR leaves all zeros and the
        // second brings the pattern back; the passes alternate between the two.
        s.g.put({0, 0}, image, PutAction::xorPixels);
        benchmark::DoNotOptimize(s.video.bytes.data());
    }
}
BENCHMARK(FullScreenPut);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
