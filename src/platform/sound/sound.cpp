#include "sound/sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korv {

namespace {

// Clock ticks of the timer: 1193180 / 65536 a second.
constexpr double ticksPerSecond = 1193180.0 / 65536.0;
// Samples are handed over in pieces, so a tone of an hour needs no buffer of an hour.
constexpr size_t chunkSamples = 4096;

// The square wave at sample i, starting high at phase 0.  A frequency at or above half
// the sample rate cannot be represented and is silent (as SOUND 32767 is meant to be).
int16_t squareSample(double frequency, size_t i, int rate, int16_t amplitude) {
    if (frequency <= 0 || frequency * 2 >= rate) return 0;
    auto halfPeriods = static_cast<long long>(std::floor(i * 2.0 * frequency / rate));
    return (halfPeriods % 2 == 0) ? amplitude : static_cast<int16_t>(-amplitude);
}

}  // namespace

void Sound::beep() {
    if (state_.background) waitUntilAtMost(backgroundNotes);
    queueTone(Tone{800, 0.25});
    waitUntilAtMost(backgroundNotes + 1);
}

void Sound::sound(double frequency, double ticks) {
    if (!(ticks >= 0 && ticks <= 65535)) errors_.raise(err::illegalFunctionCall);
    if (ticks == 0) {
        stop();
        return;
    }
    double f = std::round(frequency);
    if (!(f >= -32768 && f <= 32767)) errors_.raise(err::overflow);
    if (f < 37) errors_.raise(err::illegalFunctionCall);
    if (state_.background) waitUntilAtMost(backgroundNotes);
    queueTone(Tone{f == 32767 ? 0 : f, ticks / ticksPerSecond});
    waitAfterQueueing();
}

void Sound::play(std::string_view music, const MusicVariables& variables) {
    parseMusic(music, state_, variables, errors_, [this](const Tone& tone) {
        if (state_.background) waitUntilAtMost(backgroundNotes);
        queueTone(tone);
    });
    waitAfterQueueing();
}

size_t Sound::entriesQueued() {
    retirePlayed();
    return entries_.size();
}

void Sound::queueTone(const Tone& tone) {
    auto total = static_cast<size_t>(std::llround(tone.seconds * sampleRate));
    if (total == 0) return;
    std::vector<int16_t> chunk;
    for (size_t start = 0; start < total; start += chunkSamples) {
        size_t n = std::min(chunkSamples, total - start);
        chunk.resize(n);
        for (size_t i = 0; i < n; ++i) {
            chunk[i] = squareSample(tone.frequency, start + i, sampleRate, amplitude);
        }
        host_.playAudio(chunk.data(), n, sampleRate);
    }
    entries_.push_back(total);
    entrySamples_ += total;
}

// Entries whose samples the host has played leave the queue.
void Sound::retirePlayed() {
    size_t played = entrySamples_ - std::min(entrySamples_, host_.audioQueued());
    while (!entries_.empty() && entries_.front() <= played) {
        played -= entries_.front();
        entrySamples_ -= entries_.front();
        entries_.pop_front();
    }
}

void Sound::waitUntilAtMost(size_t entries) {
    retirePlayed();
    while (entries_.size() > entries) {
        host_.sleepMillis(waitStepMillis);
        retirePlayed();
    }
}

// In the foreground the statement ends once its last tone has started playing; in the
// background it goes on as soon as the queue has room.
void Sound::waitAfterQueueing() {
    waitUntilAtMost(state_.background ? backgroundNotes + 1 : 1);
}

void Sound::stop() {
    host_.stopAudio();
    entries_.clear();
    entrySamples_ = 0;
}

}  // namespace korv
