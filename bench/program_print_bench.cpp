// A whole-screen print: the dot-graphics stream of printer type 1 built from a busy
// screen, and that stream laid out on paper by the virtual printer, page by page.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "devices/paper.h"
#include "print/printing.h"

namespace korv {
namespace {

std::array<uint8_t, 16384> busyScreen() {
    std::array<uint8_t, 16384> v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
    return v;
}

void BM_DotGraphicsStream(benchmark::State& state) {
    const auto video = busyScreen();
    for (auto _ : state) benchmark::DoNotOptimize(dotGraphicsBytes(video.data(), 8, 2));
}
BENCHMARK(BM_DotGraphicsStream)->Unit(benchmark::kMillisecond);

void BM_DotGraphicsOnPaper(benchmark::State& state) {
    const auto video = busyScreen();
    const std::string bytes = dotGraphicsBytes(video.data(), 8, 2);
    for (auto _ : state) {
        Paper paper;
        paper.feed(bytes);
        benchmark::DoNotOptimize(paper.pages());
    }
}
BENCHMARK(BM_DotGraphicsOnPaper)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
