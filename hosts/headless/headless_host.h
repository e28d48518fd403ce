#pragma once
// The host for tests and batch runs: no window and no sound.  Keys come only from a key
// script, one group each time the program waits, so a script means the same at any
// speed; when the script has run out and the program waits again, the run ends.  The
// clock is deterministic: it starts at a given time and moves only when a waited key is
// typed (keyMillis each) and when the program sleeps.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/host.h"
#include "headless/key_script.h"
#include "keyboard/keyboard_state.h"

namespace korv {

class HeadlessHost : public Host {
  public:
    static constexpr int keyMillis = 250;

    HeadlessHost(std::vector<KeyGroup> script, int64_t startMillis);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Ends the process with status `watchdogStatus` and a line on standard error when the
    // program has not waited for a key for `seconds` of real time (it spins, or hangs).
    static constexpr int watchdogStatus = 4;
    void startWatchdog(int seconds);

    void present(const VideoMemory& video) override { ++framesPresented_; }
    bool pump(InputSink& sink, bool wait) override;
    void playAudio(const int16_t* samples, size_t count, int rate) override;
    size_t audioQueued() const override { return 0; }
    int64_t nowMillis() override { return clock_; }
    void sleepMillis(int ms) override;

    // Groups not typed yet.
    size_t groupsLeft() const { return script_.size() - next_; }
    uint64_t samplesDropped() const { return samplesDropped_; }
    uint64_t framesPresented() const { return framesPresented_; }
    // Whether the script moves or clicks a mouse (the run then has a mouse driver).
    bool usesMouse() const;
    // The joysticks the script names, at rest in their centre before the program starts.
    void plugDevices(InputSink& sink) const;

  private:
    std::vector<KeyGroup> script_;
    size_t next_ = 0;
    int64_t clock_;
    KeyboardState keyboard_;  // modifiers, locks and insert mode, as the BIOS keeps them
    uint64_t samplesDropped_ = 0;
    uint64_t framesPresented_ = 0;

    void type(const ScriptKey& key, InputSink& sink);

    struct Watchdog;
    std::unique_ptr<Watchdog> watchdog_;
};

}  // namespace korv
