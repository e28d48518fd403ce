// Console characters on the graphics screens: a full screen of text (25 rows) and the
// single characters the status strip and prompts print, against a 16 KB memcpy.
#include <benchmark/benchmark.h>

#include "base/host.h"
#include "bound.h"
#include "console/console.h"

namespace korv {
namespace {

struct NoKeys : KeySource {
    std::string inkey() override { return ""; }
    std::string waitKey() override { throw HostQuit{}; }
};

void FullScreenOfText(benchmark::State& state) {
    VideoMemory video;
    video.setMode(static_cast<int>(state.range(0)));
    NoKeys keys;
    ErrorContext errors;
    Console console(video, keys, errors);
    const std::string line(static_cast<size_t>(video.textColumns()), 'W');
    auto once = [&] {
        for (int r = 1; r <= 25; ++r) {
            console.locate(r, 1);
            console.print(line.substr(0, r == 25 ? line.size() - 1 : line.size()));
        }
        benchmark::DoNotOptimize(video.bytes.data());
    };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), once);
}
BENCHMARK(FullScreenOfText)->Arg(1)->Arg(2);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
