#include "headless/headless_host.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "keyboard/key_flags.h"

namespace korv {

namespace {
int64_t realMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The real time of the last wait for a key, watched by a thread of its own.
struct HeadlessHost::Watchdog {
    std::atomic<int64_t> lastWait{realMillis()};
    std::atomic<size_t> groups{0};  // key groups typed by then
    std::atomic<bool> stop{false};
    std::thread thread;
};

HeadlessHost::HeadlessHost(std::vector<KeyGroup> script, int64_t startMillis)
    : script_(std::move(script)), clock_(startMillis) {}

HeadlessHost::~HeadlessHost() {
    if (!watchdog_) return;
    watchdog_->stop = true;
    watchdog_->thread.join();
}

void HeadlessHost::startWatchdog(int seconds) {
    if (watchdog_ || seconds <= 0) return;
    watchdog_ = std::make_unique<Watchdog>();
    Watchdog* w = watchdog_.get();
    w->thread = std::thread([w, seconds] {
        while (!w->stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (realMillis() - w->lastWait < seconds * 1000LL) continue;
            std::fprintf(stderr, "korvantelix: no key read for %d seconds (after %zu key groups)\n",
                         seconds, w->groups.load());
            std::fflush(stderr);
            ::_exit(watchdogStatus);
        }
    });
}

bool HeadlessHost::pump(InputSink& sink, bool wait) {
    if (!wait) return true;  // a poll that does not wait sees nothing
    if (watchdog_) {
        watchdog_->lastWait = realMillis();
        watchdog_->groups = next_;
    }
    if (next_ == script_.size()) return false;
    for (const ScriptKey& key : script_[next_++]) type(key, sink);
    clock_ += keyMillis;
    return true;
}

// The modifiers go down, the key is pressed, the modifiers come up again.  The flag
// byte the program sees shows the modifiers from the press until the next key is typed,
// as if the user let go just before pressing the next one.
void HeadlessHost::type(const ScriptKey& key, InputSink& sink) {
    using D = ScriptKey::Device;
    if (key.device != D::none && key.shift) {
        // Shift shows in the flag byte until the next key, as with a shifted key.
        keyboard_.modifier(ModifierKey::LeftShift, true);
        sink.keyFlagsChanged(keyboard_.flags());
        keyboard_.modifier(ModifierKey::LeftShift, false);
    }
    switch (key.device) {
        case D::mouseMove:
            return sink.mouseMoved(key.a, key.b);
        case D::mouseButtons:
            return sink.mouseButtons(key.a);
        case D::stick:
            return sink.stickMoved(key.a, key.b);
        case D::trigger:
            return sink.triggerChanged(key.a, key.b != 0);
        case D::none:
            break;
    }
    if (key.toggleLocks) {
        uint8_t locks =
            (keyboard_.flags() & (keyflag::numLock | keyflag::capsLock)) ^ key.toggleLocks;
        keyboard_.setLocks(locks & keyflag::numLock, locks & keyflag::capsLock, false);
        sink.keyFlagsChanged(keyboard_.flags());
        return;
    }
    const std::pair<bool, ModifierKey> mods[] = {{key.shift, ModifierKey::LeftShift},
                                                 {key.ctrl, ModifierKey::LeftCtrl},
                                                 {key.alt, ModifierKey::LeftAlt}};
    for (auto [held, m] : mods)
        if (held) keyboard_.modifier(m, true);
    std::string text = keyboard_.keyDown(key.key, key.unshifted);
    sink.keyFlagsChanged(keyboard_.flags());
    if (callsPrintScreen(key.key, keyboard_.modifiers())) sink.printScreenPressed();
    if (!text.empty()) sink.keyPressed(text);  // the BIOS throws some combinations away
    for (auto [held, m] : mods) {
        if (!held) continue;
        std::string composed = keyboard_.modifier(m, false);  // Alt + keypad digits
        if (!composed.empty()) sink.keyPressed(composed);
    }
}

bool HeadlessHost::usesMouse() const {
    for (const KeyGroup& g : script_)
        for (const ScriptKey& k : g)
            if (k.device == ScriptKey::Device::mouseMove ||
                k.device == ScriptKey::Device::mouseButtons)
                return true;
    return false;
}

void HeadlessHost::plugDevices(InputSink& sink) const {
    bool stick[2] = {false, false};
    for (const KeyGroup& g : script_)
        for (const ScriptKey& k : g)
            if (k.device == ScriptKey::Device::stick || k.device == ScriptKey::Device::trigger)
                stick[k.a / 2] = true;
    for (int axis = 0; axis < 4; ++axis)
        if (stick[axis / 2]) sink.stickMoved(axis, 128);
}

void HeadlessHost::playAudio(const int16_t* samples, size_t count, int rate) {
    samplesDropped_ += count;
}

void HeadlessHost::sleepMillis(int ms) {
    if (ms > 0) clock_ += ms;
}

}  // namespace korv
