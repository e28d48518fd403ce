// The price of the undo history on a keep: the reference copy taken after a small
// change (a line of a few pixels), with the change recorded as a step, against the same
// copy with nothing changed (no step), and one step back and forward.
#include <benchmark/benchmark.h>

#include "base/silent_host.h"
#include "store/reference_copy.h"
#include "store/undo_history.h"

namespace korv {
namespace {

// No keys: the benchmark drives the routines itself.
struct NoKeys : SilentHost {
    bool pump(InputSink&, bool) override { return false; }
};

struct Bench {
    NoKeys host;
    Machine machine{host};
    Program p{machine};
    Bench() { machine.setMode(1); }
};

void KeepAfterASmallChange(benchmark::State& state) {
    Bench b;
    int n = 0;
    for (auto _ : state) {
        ++n;
        b.machine.graphics.line({n % 300, n % 190}, {n % 300 + 10, n % 190}, 1 + n % 3);
        takeReferenceCopy(b.p);
    }
}
BENCHMARK(KeepAfterASmallChange)->Unit(benchmark::kMicrosecond);

void KeepOfAnUnchangedPicture(benchmark::State& state) {
    Bench b;
    b.machine.graphics.line({10, 10}, {100, 100}, 1);
    takeReferenceCopy(b.p);
    for (auto _ : state) takeReferenceCopy(b.p);
}
BENCHMARK(KeepOfAnUnchangedPicture)->Unit(benchmark::kMicrosecond);

void StepBackAndForward(benchmark::State& state) {
    Bench b;
    for (int n = 0; n < 10; ++n) {
        b.machine.graphics.line({10, 10 + n}, {200, 10 + n}, 1 + n % 3);
        takeReferenceCopy(b.p);
    }
    for (auto _ : state) {
        stepHistory(b.p, -1);
        stepHistory(b.p, +1);
    }
}
BENCHMARK(StepBackAndForward)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
