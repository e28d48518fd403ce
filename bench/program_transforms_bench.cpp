// The block transforms over the whole picture: a full-area rotate-and-scale (61,440
// pixels in mode 1), and the byte passes over the video memory (XOR, flip, colour rotation).
// Each reports its time as a multiple of a memcpy of the 16 KB video memory measured in
// the same run ("vs_memcpy"), so the figure does not depend on the machine.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>

#include "core/program_root.h"
#include "machine/machine.h"
#include "quiet_host.h"
#include "store/reference_copy.h"
#include "transforms/renderer.h"
#include "transforms/screen_transforms.h"
#include "ui/anchor.h"
#include "ui/preview.h"

namespace korv {
namespace {

// A picture with every pixel set (the renderer skips colour 0), grabbed whole.
struct Bench {
    QuietHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    Bench() {
        machine.setMode(1);
        for (int y = 0; y <= 191; ++y)
            for (int x = 0; x < 320; ++x) machine.video.setPixel(x, y, 1 + (x + y) % 3);
        takeReferenceCopy(p);
        wholeArea(p);
        blockCapture(p);
    }
};

double memcpyNanos() {
    static std::array<uint8_t, 16384> from{}, to{};
    constexpr int rounds = 20000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        from[static_cast<size_t>(i) & 16383] = static_cast<uint8_t>(i);
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / rounds;
}

template <typename F>
void timed(benchmark::State& state, F&& body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        total +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["vs_memcpy"] = total / static_cast<double>(state.iterations()) / memcpyNanos();
}

void FullAreaRotateAndScale(benchmark::State& state) {
    Bench b;
    TransformState& t = b.p.transform;
    t.copyCount = 1;
    t.copyAngle = 0.5f;
    t.sizeFactor = 1;
    t.pivotX = 160;
    t.pivotY = 96;
    t.offsetX = -160;
    t.offsetY = -96;
    t.transformMode = 1;
    b.p.loop.playbackState = 2;  // no copy number on the bottom line
    timed(state, [&] {
        render(b.p);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    });
}
BENCHMARK(FullAreaRotateAndScale)->Unit(benchmark::kMicrosecond);

// The quarter turn of the drawing area about (96, 96) and the half turn of the whole area
// about its centre, as F1 Ctrl-R and F1 r 180 draw them: one screen-aligned pass each.
void TurnOfTheWholeArea(benchmark::State& state, float turns, int pivotX, int pivotY) {
    Bench b;
    TransformState& t = b.p.transform;
    t.copyCount = 1;
    t.copyAngle = turns * b.p.start.piValue;
    t.sizeFactor = 1;
    t.pivotX = static_cast<Int>(pivotX);
    t.pivotY = static_cast<Real>(pivotY);
    t.offsetX = static_cast<Int>(-pivotX);
    t.offsetY = static_cast<Real>(-pivotY);
    t.transformMode = 1;
    b.p.loop.playbackState = 2;
    timed(state, [&] {
        render(b.p);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    });
}
void QuarterTurnOfTheDrawingArea(benchmark::State& state) {
    TurnOfTheWholeArea(state, 0.5f, 96, 96);
}
BENCHMARK(QuarterTurnOfTheDrawingArea)->Unit(benchmark::kMicrosecond);
void HalfTurnOfTheWholeArea(benchmark::State& state) {
    TurnOfTheWholeArea(state, 1.0f, 160, 96);
}
BENCHMARK(HalfTurnOfTheWholeArea)->Unit(benchmark::kMicrosecond);

void XorOfTheDrawingArea(benchmark::State& state) {
    Bench b;
    timed(state, [&] {
        xorDrawingArea(b.p, 85);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    });
}
BENCHMARK(XorOfTheDrawingArea)->Unit(benchmark::kMicrosecond);

void LeftRightFlipOfTheDrawingArea(benchmark::State& state) {
    Bench b;
    timed(state, [&] {
        flipLeftRight(b.p);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    });
}
BENCHMARK(LeftRightFlipOfTheDrawingArea)->Unit(benchmark::kMicrosecond);

void ColourRotationOfTheVideoMemory(benchmark::State& state) {
    Bench b;
    timed(state, [&] {
        rotateColours(b.p, true);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    });
}
BENCHMARK(ColourRotationOfTheVideoMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
