// One frame of the monitor picture (border included) from the video memory, as a host
// shows it after each key: graphics modes 1 and 2 and the text mode, against a 16 KB
// memcpy measured in the same run.
#include <benchmark/benchmark.h>

#include "bound.h"
#include "render/renderer.h"
#include "video/video_memory.h"

namespace korv {
namespace {

void RenderFrame(benchmark::State& state) {
    VideoMemory v;
    v.setMode(static_cast<int>(state.range(0)));
    for (int i = 0; i < VideoMemory::size; ++i) v.bytes[i] = static_cast<uint8_t>(i * 29);
    Renderer r;
    auto once = [&] { benchmark::DoNotOptimize(r.render(v).data()); };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), once);
}
BENCHMARK(RenderFrame)->Arg(1)->Arg(2)->Arg(0);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
