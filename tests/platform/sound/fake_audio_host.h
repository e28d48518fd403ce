#pragma once
// A host that keeps every sample it is given and plays its queue only while the
// platform sleeps, at the real rate, so waiting rules can be checked in virtual time.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/host.h"

namespace korv::testing {

class FakeAudioHost : public Host {
  public:
    std::vector<int16_t> samples;
    int rate = 0;
    size_t queued = 0;
    int sleptMillis = 0;
    int longestSleep = 0;
    bool stopped = false;

    void present(const VideoMemory&) override {}
    bool pump(InputSink&, bool) override { return true; }
    void playAudio(const int16_t* s, size_t count, int r) override {
        samples.insert(samples.end(), s, s + count);
        rate = r;
        queued += count;
    }
    size_t audioQueued() const override { return queued; }
    void stopAudio() override {
        stopped = true;
        queued = 0;
    }
    int64_t nowMillis() override { return sleptMillis; }
    void sleepMillis(int ms) override {
        sleptMillis += ms;
        longestSleep = std::max(longestSleep, ms);
        size_t drained = static_cast<size_t>(ms) * 44100 / 1000;
        queued -= std::min(queued, drained);
    }
};

}  // namespace korv::testing
