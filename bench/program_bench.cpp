// The program's main loop driven by cursor keys on a host without window or sound:
// every key goes through the key reader, the dispatch, the cursor move (edges,
// measurement, the cursor redrawn with XOR) and the coordinate display on row 25.
#include <benchmark/benchmark.h>

#include <string>

#include "base/silent_host.h"
#include "core/main_loop.h"
#include "core/program_root.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

constexpr int movesPerRun = 10000;

// Types one cursor key each time the program waits, Right and Down in turn, and ends the
// run (as a key script does) when the keys are used up.
class CursorKeyHost : public SilentHost {
  public:
    int keysLeft = 0;

    bool pump(InputSink& sink, bool wait) override {
        if (!wait) return true;
        if (keysLeft == 0) return false;
        sink.keyPressed(keysLeft-- % 2 ? right_ : down_);
        return true;
    }

  private:
    const std::string right_{'\0', 'M'}, down_{'\0', 'P'};
};

void CursorMovesThroughTheMainLoop(benchmark::State& state) {
    CursorKeyHost host;
    Machine machine(host);
    Program p = makeProgram(machine);
    machine.setMode(1);
    takeReferenceCopy(p);
    for (auto _ : state) {
        host.keysLeft = movesPerRun;
        try {
            mainLoop(p, Stage::lineRefresh);
        } catch (const HostQuit&) {
            // the keys are used up
        }
        benchmark::DoNotOptimize(machine.video.bytes.data());
    }
    state.counters["keys"] = benchmark::Counter(
        static_cast<double>(movesPerRun) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(CursorMovesThroughTheMainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
