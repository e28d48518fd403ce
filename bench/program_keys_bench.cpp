// Per-key latency through the real main loop: a 20,000-key script of cursor moves (each
// key read, dispatched, the cursor redrawn with XOR and the coordinates shown), timed
// from the key's delivery to the loop's next wait; p50, p99 and max in microseconds.
// Also the keep's reference copy on its own, against a 16 KB memcpy in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/silent_host.h"
#include "bound.h"
#include "core/main_loop.h"
#include "core/program_root.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

constexpr int keysPerScript = 20000;

class TimedKeyHost : public SilentHost {
  public:
    int keysLeft = 0;
    std::vector<double> latencies;  // microseconds, one a key

    bool pump(InputSink& sink, bool wait) override {
        if (!wait) return true;
        auto now = std::chrono::steady_clock::now();
        if (pending_)
            latencies.push_back(std::chrono::duration<double, std::micro>(now - sent_).count());
        pending_ = false;
        if (keysLeft == 0) return false;
        static const std::string keys[] = {{'\0', 'M'}, {'\0', 'P'}, {'\0', 'K'}, {'\0', 'H'}};
        sink.keyPressed(keys[(keysLeft-- / 3) % 4]);
        pending_ = true;
        sent_ = std::chrono::steady_clock::now();
        return true;
    }

  private:
    bool pending_ = false;
    std::chrono::steady_clock::time_point sent_;
};

void PerKeyLatency(benchmark::State& state) {
    TimedKeyHost host;
    Machine machine(host);
    Program p = makeProgram(machine);
    machine.setMode(1);
    takeReferenceCopy(p);
    for (auto _ : state) {
        host.keysLeft = keysPerScript;
        try {
            mainLoop(p, Stage::lineRefresh);
        } catch (const HostQuit&) {
            // the script is used up
        }
    }
    auto& l = host.latencies;
    std::sort(l.begin(), l.end());
    if (l.empty()) return;
    state.counters["p50_us"] = l[l.size() / 2];
    state.counters["p99_us"] = l[l.size() * 99 / 100];
    state.counters["max_us"] = l.back();
}
BENCHMARK(PerKeyLatency)->Unit(benchmark::kMillisecond)->Iterations(3);

void KeepReferenceCopy(benchmark::State& state) {
    TimedKeyHost host;
    Machine machine(host);
    Program p = makeProgram(machine);
    machine.setMode(1);
    // The copy alone: the automatic backup that every tenth keep writes (to a drive this
    // bare program does not have) is measured with the sessions of program_script.
    p.backup.backupInterval = 0;
    auto once = [&] {
        takeReferenceCopy(p);
        benchmark::DoNotOptimize(machine.video.bytes.data());
    };
    for (auto _ : state) once();
    bench::reportAgainst(state, "x_memcpy", bench::memcpyNanos(), once);
}
BENCHMARK(KeepReferenceCopy);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
