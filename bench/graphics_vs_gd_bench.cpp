// Our Graphics on a SCREEN 1 screen (320 x 200, four colours) against libgd on a 320 x 200
// palette image with four colours allocated, doing the same fixed-seed work in the same
// run: set-pixel at spread points (PSET / gdImageSetPixel), get-pixel (POINT /
// gdImageGetPixel), outline ellipses on the same centres and radii (CIRCLE with an aspect /
// gdImageEllipse), lines (LINE / gdImageLine) and a flood fill of the whole screen
// (PAINT / gdImageFill).  Each benchmark reports our time ("ns", per pixel or per figure),
// libgd's ("gd_ns") and our time as a multiple of libgd's ("x_gd").  libgd is a benchmark
// dependency only; without it the benchmarks report our figures alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bound.h"
#include "graphics/graphics.h"
#include "graphics_screen.h"

#ifdef KORV_HAVE_GD
#include <gd.h>
#endif

namespace korv {
namespace {

constexpr int width = 320, height = 200;

using bench::Screen;

#ifdef KORV_HAVE_GD
struct GdImage {
    gdImagePtr im = gdImageCreate(width, height);
    int colour[4];
    GdImage() {
        // The first colour allocated is the background.
        colour[0] = gdImageColorAllocate(im, 0, 0, 0);
        colour[1] = gdImageColorAllocate(im, 85, 255, 255);
        colour[2] = gdImageColorAllocate(im, 255, 85, 255);
        colour[3] = gdImageColorAllocate(im, 255, 255, 255);
    }
    ~GdImage() { gdImageDestroy(im); }
    GdImage(const GdImage&) = delete;
    GdImage& operator=(const GdImage&) = delete;
};
#endif

// Our figure and libgd's, each the best batch of one call of its function, divided by
// `per` (the pixels or figures one call handles).
template <typename Ours, typename Theirs>
void report(benchmark::State& state, int per, Ours&& ours, Theirs&& theirs, int batch = 20) {
    const double ns = bench::bestNanos(ours, batch, 15) / per;
    state.counters["ns"] = ns;
#ifdef KORV_HAVE_GD
    const double gd = bench::bestNanos(theirs, batch, 15) / per;
    state.counters["gd_ns"] = gd;
    state.counters["x_gd"] = ns / gd;
#else
    (void)theirs;
    state.SetLabel("libgd not found: our figure only");
#endif
}

struct Spot {
    int x, y;
};

// 4096 points spread over the screen from a fixed seed.
std::vector<Spot> spreadPoints() {
    std::mt19937 rng(20270103);
    std::vector<Spot> pts(4096);
    for (auto& p : pts) p = {int(rng() % width), int(rng() % height)};
    return pts;
}

void SetPixel(benchmark::State& state) {
    Screen s;
    const auto pts = spreadPoints();
    int c = 0;
    auto ours = [&] {
        ++c;
        for (size_t i = 0; i < pts.size(); ++i)
            s.g.pset({pts[i].x, pts[i].y}, static_cast<int>((i + c) & 3));
        benchmark::DoNotOptimize(s.video.bytes.data());
        benchmark::ClobberMemory();
    };
#ifdef KORV_HAVE_GD
    GdImage gd;
    auto theirs = [&] {
        ++c;
        for (size_t i = 0; i < pts.size(); ++i)
            gdImageSetPixel(gd.im, pts[i].x, pts[i].y, gd.colour[(i + c) & 3]);
        benchmark::DoNotOptimize(gd.im->pixels);
        benchmark::ClobberMemory();
    };
#else
    auto theirs = [] {};
#endif
    for (auto _ : state) ours();
    report(state, static_cast<int>(pts.size()), ours, theirs);
}
BENCHMARK(SetPixel);

void GetPixel(benchmark::State& state) {
    Screen s;
    const auto pts = spreadPoints();
    std::mt19937 rng(7);
    for (auto& b : s.video.bytes) b = static_cast<uint8_t>(rng());
    int sum = 0;
    auto ours = [&] {
        for (const Spot& p : pts) sum += s.g.point(p.x, p.y);
        benchmark::DoNotOptimize(sum);
    };
#ifdef KORV_HAVE_GD
    GdImage gd;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) gdImageSetPixel(gd.im, x, y, s.g.point(x, y));
    auto theirs = [&] {
        for (const Spot& p : pts) sum += gdImageGetPixel(gd.im, p.x, p.y);
        benchmark::DoNotOptimize(sum);
    };
#else
    auto theirs = [] {};
#endif
    for (auto _ : state) ours();
    report(state, static_cast<int>(pts.size()), ours, theirs);
}
BENCHMARK(GetPixel);

struct Oval {
    int x, y;      // centre
    float radius;  // CIRCLE's radius
    float aspect;  // CIRCLE's aspect, never 1 (that draws a round circle)
    int rx, ry;    // the radii CIRCLE draws with, for libgd's width and height
};

// 256 ellipses from a fixed seed; argument 0: all inside the screen, 1: centres anywhere
// (many cross an edge).
std::vector<Oval> ovals(bool inside) {
    std::mt19937 rng(inside ? 11 : 12);
    std::vector<Oval> v;
    while (v.size() < 256) {
        Oval o;
        o.radius = float(4 + rng() % 90);
        const int ryWanted = 2 + int(rng() % 90);
        o.aspect = float(ryWanted) / o.radius;
        if (o.aspect == 1.0f) continue;
        // CIRCLE's radii: the radius runs along x below aspect 1 and along y above it.
        const double a = o.aspect;
        o.rx = int(std::nearbyint(a > 1.0 ? o.radius / a : o.radius));
        o.ry = int(std::nearbyint(a > 1.0 ? o.radius : o.radius * a));
        o.x = int(rng() % width);
        o.y = int(rng() % height);
        if (inside) {
            if (o.rx >= width / 2 || o.ry >= height / 2) continue;
            o.x = o.rx + int(rng() % (width - 2 * o.rx));
            o.y = o.ry + int(rng() % (height - 2 * o.ry));
        }
        v.push_back(o);
    }
    return v;
}

void Ellipse(benchmark::State& state) {
    Screen s;
    const auto figures = ovals(state.range(0) == 0);
    int c = 0;
    auto ours = [&] {
        ++c;
        for (size_t i = 0; i < figures.size(); ++i) {
            const Oval& o = figures[i];
            s.g.circle({o.x, o.y}, o.radius, 1 + int((i + c) % 3), {}, {}, o.aspect);
        }
        benchmark::DoNotOptimize(s.video.bytes.data());
        benchmark::ClobberMemory();
    };
#ifdef KORV_HAVE_GD
    GdImage gd;
    auto theirs = [&] {
        ++c;
        for (size_t i = 0; i < figures.size(); ++i) {
            const Oval& o = figures[i];
            gdImageEllipse(gd.im, o.x, o.y, 2 * o.rx, 2 * o.ry, gd.colour[1 + (i + c) % 3]);
        }
        benchmark::DoNotOptimize(gd.im->pixels);
        benchmark::ClobberMemory();
    };
#else
    auto theirs = [] {};
#endif
    for (auto _ : state) ours();
    report(state, static_cast<int>(figures.size()), ours, theirs, 4);
}
BENCHMARK(Ellipse)->Arg(0)->Arg(1);

void Line(benchmark::State& state) {
    Screen s;
    std::mt19937 rng(5);
    std::vector<Spot> ends(2048);
    for (auto& p : ends) p = {int(rng() % width), int(rng() % height)};
    int c = 0;
    auto ours = [&] {
        ++c;
        for (size_t i = 0; i + 1 < ends.size(); i += 2)
            s.g.line({ends[i].x, ends[i].y}, {ends[i + 1].x, ends[i + 1].y}, 1 + int((i + c) % 3));
        benchmark::DoNotOptimize(s.video.bytes.data());
        benchmark::ClobberMemory();
    };
#ifdef KORV_HAVE_GD
    GdImage gd;
    auto theirs = [&] {
        ++c;
        for (size_t i = 0; i + 1 < ends.size(); i += 2)
            gdImageLine(gd.im, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y,
                        gd.colour[1 + (i + c) % 3]);
        benchmark::DoNotOptimize(gd.im->pixels);
        benchmark::ClobberMemory();
    };
#else
    auto theirs = [] {};
#endif
    for (auto _ : state) ours();
    report(state, static_cast<int>(ends.size() / 2), ours, theirs, 4);
}
BENCHMARK(Line);

// The whole screen filled from its centre, in colour 1 and 2 by turns, so that every
// call changes every pixel and nothing stops the fill.
void FloodFill(benchmark::State& state) {
    Screen s;
    int c = 0;
    auto ours = [&] {
        s.g.paint({width / 2, height / 2}, 1 + (++c & 1), 3);
        benchmark::DoNotOptimize(s.video.bytes.data());
        benchmark::ClobberMemory();
    };
#ifdef KORV_HAVE_GD
    GdImage gd;
    auto theirs = [&] {
        gdImageFill(gd.im, width / 2, height / 2, gd.colour[1 + (++c & 1)]);
        benchmark::DoNotOptimize(gd.im->pixels);
        benchmark::ClobberMemory();
    };
#else
    auto theirs = [] {};
#endif
    for (auto _ : state) ours();
    report(state, 1, ours, theirs, 20);
}
BENCHMARK(FloodFill);

}  // namespace
}  // namespace korv

int main(int argc, char** argv) {
#ifndef KORV_HAVE_GD
    std::fprintf(stderr, "libgd (pkg-config gdlib) not found: the libgd figures are left out\n");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
