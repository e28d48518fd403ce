#pragma once
// BEEP, SOUND and PLAY: tones become square-wave samples handed to the host, with the
// music queue of the BASIC run time (foreground waits, background holds 32 notes).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "base/host.h"
#include "base/runtime_error.h"
#include "sound/music.h"

namespace korv {

class Sound {
  public:
    static constexpr int sampleRate = 44100;
    static constexpr int16_t amplitude = 8000;
    static constexpr size_t backgroundNotes = 32;  // waiting entries, besides the one playing
    static constexpr int waitStepMillis = 10;

    Sound(Host& host, ErrorContext& errors) : host_(host), errors_(errors) {}

    // 800 Hz for a quarter of a second.
    void beep();
    // SOUND frequency, duration: 37..32767 Hz for `ticks` clock ticks (18.2 a second),
    // 0..65535; duration 0 stops whatever is playing.  Other values are error 5.
    void sound(double frequency, double ticks);
    // PLAY: the music-string language; "X name;" and "=name;" take their values from
    // `variables`.  A bad string is error 5 (the notes before the fault still play).
    void play(std::string_view music, const MusicVariables& variables = {});

    const MusicState& musicState() const { return state_; }
    // Entries (tones and gaps) handed to the host and not yet finished.
    size_t entriesQueued();

  private:
    Host& host_;
    ErrorContext& errors_;
    MusicState state_;
    std::deque<size_t> entries_;  // sample counts, oldest first
    size_t entrySamples_ = 0;     // their sum

    void queueTone(const Tone& tone);
    void retirePlayed();
    void waitUntilAtMost(size_t entries);
    void waitAfterQueueing();
    void stop();
};

}  // namespace korv
