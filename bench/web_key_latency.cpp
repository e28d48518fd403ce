// The page's per-key latency run (Module.korvKeyLatency, which the browser test reports):
// the cursor keys of the native PerKeyLatency benchmark (program_keys_bench.cpp) through
// the main loop of a second program in the page.  Built into the page only.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/silent_host.h"
#include "core/main_loop.h"
#include "core/program_root.h"
#include "machine/machine.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

// Cursor keys typed one at a time, as the native benchmark types them.  The page's clock
// is too coarse to time one key (a tenth of a millisecond in a page that is not
// cross-origin isolated), so the keys are timed in groups of groupKeys, from the delivery
// of the group's first key to the wait after its last, and each group gives its mean.
class TimedKeyHost : public SilentHost {
  public:
    static constexpr int groupKeys = 100;
    int keysLeft = 0;
    std::vector<double> latencies;  // microseconds a key, one a group

    bool pump(InputSink& sink, bool wait) override {
        if (!wait) return true;
        // The clock is read only at the groups' ends: reading it costs a call out to the page.
        if (inGroup_ == groupKeys) {
            latencies.push_back((emscripten_get_now() - groupStart_) * 1000.0 / groupKeys);
            inGroup_ = 0;
        }
        if (keysLeft == 0) return false;
        static const std::string keys[] = {{'\0', 'M'}, {'\0', 'P'}, {'\0', 'K'}, {'\0', 'H'}};
        if (inGroup_ == 0) groupStart_ = emscripten_get_now();
        sink.keyPressed(keys[(keysLeft-- / 3) % 4]);
        ++inGroup_;
        return true;
    }

  private:
    int inGroup_ = 0;
    double groupStart_ = 0;
};

}  // namespace
}  // namespace korv

using namespace korv;

extern "C" {

// The per-key latency of `keys` cursor keys through the main loop of a second program:
// p50, p99 and the slowest of the groups' means, in microseconds, and the whole run's
// mean.
EMSCRIPTEN_KEEPALIVE const double* korv_key_latency(int keys) {
    static double out[4];
    const double start = emscripten_get_now();
    TimedKeyHost host;
    Machine machine(host);
    Program p = makeProgram(machine);
    machine.setMode(1);
    takeReferenceCopy(p);
    host.keysLeft = keys;
    try {
        mainLoop(p, Stage::lineRefresh);
    } catch (const HostQuit&) {
        // the keys are used up
    }
    out[3] = (emscripten_get_now() - start) * 1000.0 / std::max(keys, 1);
    auto& l = host.latencies;
    std::sort(l.begin(), l.end());
    if (l.empty()) return out;
    out[0] = l[l.size() / 2];
    out[1] = l[l.size() * 99 / 100];
    out[2] = l.back();
    return out;
}

}  // extern "C"
