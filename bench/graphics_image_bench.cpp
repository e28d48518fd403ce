// The byte paths measured against their bounds in the same run: full-screen GET and
// PUT (every action, aligned and shifted by one pixel) against a 16 KB memcpy, the
// whole-screen PAINT against a 16 KB memset, and PSET/POINT per pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bound.h"
#include "graphics/graphics.h"
#include "graphics_screen.h"

namespace korv {
namespace {

// A screen in `mode` filled with a fixed byte pattern, so that images carry every bit value.
struct Screen : bench::Screen {
    explicit Screen(int mode) : bench::Screen(mode) {
        for (int i = 0; i < VideoMemory::size; ++i) video.bytes[i] = static_cast<uint8_t>(i * 29);
    }
};

void Memcpy16K(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::memcpyNanos());
    state.counters["ns"] = bench::memcpyNanos();
}
BENCHMARK(Memcpy16K)->Iterations(1);

void Memset16K(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::memsetNanos());
    state.counters["ns"] = bench::memsetNanos();
}
BENCHMARK(Memset16K)->Iterations(1);

// Arguments: mode, then the x offset of a (width - offset)-pixel-wide rectangle.
void FullScreenGet(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    const int off = static_cast<int>(state.range(1)), w = s.video.width();
    std::vector<int16_t> image(s.g.imageBytes(w, 200) / 2 + 1);
    for (auto _ : state) {
        s.g.get({off, 0}, {w - 1, 199}, image);
        benchmark::DoNotOptimize(image.data());
    }
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), [&] {
        s.g.get({off, 0}, {w - 1, 199}, image);
        benchmark::DoNotOptimize(image.data());
    });
}
BENCHMARK(FullScreenGet)->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1});

// Arguments: mode, action, x offset.
void FullScreenPut(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    const auto action = static_cast<PutAction>(state.range(1));
    const int off = static_cast<int>(state.range(2)), w = s.video.width();
    std::vector<int16_t> image(s.g.imageBytes(w, 200) / 2 + 1);
    s.g.get({0, 0}, {w - 1 - off, 199}, image);
    auto once = [&] {
        s.g.put({off, 0}, image, action);
        benchmark::DoNotOptimize(s.video.bytes.data());
    };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), once);
}
BENCHMARK(FullScreenPut)
    ->ArgsProduct({{1}, {0, 1, 2, 3, 4}, {0}})
    ->Args({1, 4, 1})
    ->Args({1, 0, 1})
    ->Args({2, 4, 0})
    ->Args({2, 4, 1});

void WholeScreenPaint(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    int c = 0;
    const int cx = s.video.width() / 2;
    auto once = [&] {
        // Alternating colours over a clear screen: no border anywhere, every row filled.
        s.g.paint({cx, 100}, ++c % 2 + 1 < s.video.colours() ? c % 2 + 1 : c % 2, 3);
        benchmark::DoNotOptimize(s.video.bytes.data());
    };
    s.g.clear();
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memset", bench::memsetNanos(), once);
}
BENCHMARK(WholeScreenPaint)->Arg(1);

// A screen full of scattered outlines in colour 3 from a fixed seed: 30 circles of many
// sizes crossing each other and the edges, 500 small rings and four boxes.  The region
// around the seed is full of holes, narrow passages and edges (about 1,900 runs over half
// the screen in mode 1, like the masking fill over a busy picture).  Each run puts the
// picture back (a 16 KB copy, included in the figure) and paints at the same seed.
// Arguments: mode, then what the PAINT puts: 0 colour 3 on border 3 (the masking fill of
// the pattern and tile fills), 1 colour 1 on border 3 (mode 1 only: in mode 2 both are
// colour 1), 2 a three-row tile with a row of colour 0 on border 3.
void ScatteredOutlinesPaint(benchmark::State& state) {
    bench::Screen s(static_cast<int>(state.range(0)));
    const int w = s.video.width();
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 30; ++i)
        s.g.circle({next(w), next(200)}, static_cast<float>(3 + next(30)), 3);
    for (int i = 0; i < 500; ++i)
        s.g.circle({next(w), next(200)}, static_cast<float>(1 + next(4)), 3);
    for (int i = 0; i < 4; ++i) {
        const int x = next(w), y = next(200);
        s.g.line({x, y}, {x + 8 + next(60), y + 5 + next(40)}, 3, LineKind::box);
    }
    const Coord at{90, 40};
    const std::vector<uint8_t> picture(s.video.bytes.begin(), s.video.bytes.end());
    const auto kind = state.range(1);
    const std::string tile{'\x1B', '\x00', '\x5A'};
    auto once = [&] {
        std::copy(picture.begin(), picture.end(), s.video.bytes.begin());
        if (kind == 2)
            s.g.paintTile(at, tile, 3);
        else
            s.g.paint(at, kind == 0 ? 3 : 1, 3);
        benchmark::DoNotOptimize(s.video.bytes.data());
    };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memset", bench::memsetNanos(), once);
}
BENCHMARK(ScatteredOutlinesPaint)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 0})
    ->Args({2, 2});

// 4096 points spread over the screen, worked out before the timing.
std::vector<Point> spreadPoints() {
    std::vector<Point> pts(4096);
    for (int i = 0; i < 4096; ++i) pts[i] = {(i * 97) % 320, (i * 61) % 200};
    return pts;
}

void PsetPerPixel(benchmark::State& state) {
    Screen s(1);
    const auto pts = spreadPoints();
    size_t i = 0;
    auto once = [&] {
        const Point& p = pts[i++ & 4095];
        s.g.pset({p.x, p.y}, static_cast<int>(i & 3));
    };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), once);
}
BENCHMARK(PsetPerPixel);

void PointPerPixel(benchmark::State& state) {
    Screen s(1);
    const auto pts = spreadPoints();
    size_t i = 0;
    int sum = 0;
    auto once = [&] {
        const Point& p = pts[i++ & 4095];
        sum += s.g.point(p.x, p.y);
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), once);
}
BENCHMARK(PointPerPixel);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
