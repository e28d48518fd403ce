#pragma once
// A host for machine tests: each pump hands over the next scripted batch of key texts
// (waiting pumps and polls have batches of their own) and records what it was asked.
#include <deque>
#include <string>
#include <vector>

#include "base/host.h"

namespace korv::testing {

struct FakeHost : Host {
    std::deque<std::vector<std::string>> onWait;  // a batch per waiting pump; none left: quit
    std::deque<std::vector<std::string>> onPoll;  // a batch per poll; none left: nothing
    bool quitOnPoll = false;
    int64_t clock = 0;
    std::vector<std::string> calls;  // "present", "wait", "poll"
    std::vector<int16_t> audio;

    void present(const VideoMemory&) override { calls.push_back("present"); }
    bool pump(InputSink& sink, bool wait) override {
        calls.push_back(wait ? "wait" : "poll");
        auto& batches = wait ? onWait : onPoll;
        if (batches.empty()) return !wait && !quitOnPoll;
        for (const std::string& k : batches.front()) sink.keyPressed(k);
        batches.pop_front();
        return true;
    }
    void playAudio(const int16_t* s, size_t n, int) override {
        audio.insert(audio.end(), s, s + n);
    }
    size_t audioQueued() const override { return 0; }
    int64_t nowMillis() override { return clock; }
    void sleepMillis(int ms) override { clock += ms; }
};

}  // namespace korv::testing
