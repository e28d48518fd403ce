#pragma once
// A host that shows nothing and plays nothing, whose clock moves only when the program
// sleeps: the base of the hosts that feed keys from code (benchmarks, the page's latency
// run), which add only their pump().
#include <cstdint>

#include "base/host.h"

namespace korv {

class SilentHost : public Host {
  public:
    void present(const VideoMemory&) override {}
    void playAudio(const int16_t*, size_t, int) override {}
    size_t audioQueued() const override { return 0; }
    int64_t nowMillis() override { return clock_; }
    void sleepMillis(int ms) override { clock_ += ms; }

  protected:
    int64_t clock_ = 0;
};

}  // namespace korv
