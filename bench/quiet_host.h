#pragma once
// A host for benchmarks of work that reads no key: it shows nothing, plays nothing and
// its clock stands still.
#include "base/host.h"

namespace korv {

class QuietHost : public Host {
  public:
    void present(const VideoMemory&) override {}
    bool pump(InputSink&, bool) override { return true; }
    void playAudio(const int16_t*, size_t, int) override {}
    size_t audioQueued() const override { return 0; }
    int64_t nowMillis() override { return 0; }
    void sleepMillis(int) override {}
};

}  // namespace korv
