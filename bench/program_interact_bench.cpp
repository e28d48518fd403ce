// Keys per second through the main loop with the running time and the mouse poll on
// (argument 1) and off (0): the poll at every key read must cost little.  Compare the
// two "keys" rates of one run; they should stay within 10% of each other.
#include <benchmark/benchmark.h>

#include <string>

#include "base/silent_host.h"
#include "core/main_loop.h"
#include "core/program_root.h"
#include "store/reference_copy.h"
#include "ui/pointing_devices.h"

namespace korv {
namespace {

constexpr int movesPerRun = 10000;

// Types Right and Down in turn, one each time the program waits, a second of clock
// passing every 20 keys; ends the run when the keys are used up.
class CursorKeyHost : public SilentHost {
  public:
    int keysLeft = 0;

    bool pump(InputSink& sink, bool wait) override {
        if (!wait) return true;
        if (keysLeft == 0) return false;
        sink.keyPressed(keysLeft-- % 2 ? right_ : down_);
        clock_ += 50;
        return true;
    }

  private:
    const std::string right_{'\0', 'M'}, down_{'\0', 'P'};
};

void KeysWithTheClockAndMouse(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    CursorKeyHost host;
    Machine machine(host);
    Program p = makeProgram(machine);
    machine.setMode(1);
    machine.mouse.setInstalled(on);
    setUpPointer(p);
    p.interact.timePos = on ? Int{128 * 30 + 2} : Int{0};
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
BENCHMARK(KeysWithTheClockAndMouse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
