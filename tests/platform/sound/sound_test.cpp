// Samples handed to the host: counts from duration x 44100, pitch from the number of
// sign changes (a square wave of f Hz changes sign 2f times a second), and the waiting
// rules of the foreground and background music queue in the fake host's virtual time.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include "fake_audio_host.h"

namespace korv {
namespace {

using testing::FakeAudioHost;

int signChanges(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i] > 0) != (s[i - 1] > 0);
    return n;
}

struct Rig {
    FakeAudioHost host;
    ErrorContext errors;
    Sound sound{host, errors};
};

TEST(Sound, BeepIs800HzForAQuarterSecond) {
    Rig r;
    r.sound.beep();
    EXPECT_EQ(r.host.rate, 44100);
    ASSERT_EQ(r.host.samples.size(), 11025u);
    // Half periods floor(i x 1600 / 44100) run 0..399 over the 11025 samples.
    EXPECT_EQ(signChanges(r.host.samples, 0, 11025), 399);
    EXPECT_EQ(r.host.sleptMillis, 0);  // a beep does not wait for itself
}

TEST(Sound, SoundDurationInClockTicks) {
    Rig r;
    r.sound.sound(1000, 91);  // 91 x 65536 / 1193180 = 4.998206 s = 220420.9 samples
    ASSERT_EQ(r.host.samples.size(), 220421u);
    EXPECT_EQ(signChanges(r.host.samples, 0, 44100), 1999);  // first second: 2000 half periods
}

TEST(Sound, NoteWithGapAndPitch) {
    Rig r;
    r.sound.play("O2 A");  // MN: 0.4375 s of 440 Hz, then 0.0625 s of silence
    ASSERT_EQ(r.host.samples.size(), 22050u);
    const size_t sounding = 19294;                             // round(0.4375 x 44100 = 19293.75)
    EXPECT_EQ(signChanges(r.host.samples, 0, sounding), 384);  // floor(19293 x 880 / 44100)
    EXPECT_NE(r.host.samples[sounding - 1], 0);
    for (size_t i = sounding; i < 22050; ++i) ASSERT_EQ(r.host.samples[i], 0) << i;
}

TEST(Sound, FrequencyTooHighForTheRateIsSilent) {
    Rig r;
    r.sound.sound(32767, 2);
    ASSERT_FALSE(r.host.samples.empty());
    for (int16_t s : r.host.samples) ASSERT_EQ(s, 0);
}

TEST(Sound, SoundArgumentErrors) {
    struct Case {
        double f, ticks;
        int code;
    } cases[] = {
        {36, 1, err::illegalFunctionCall},   {36.4, 1, err::illegalFunctionCall},
        {440, -1, err::illegalFunctionCall}, {440, 65536, err::illegalFunctionCall},
        {32768, 1, err::overflow},
    };
    for (const auto& c : cases) {
        Rig r;
        r.errors.location = 7;
        try {
            r.sound.sound(c.f, c.ticks);
            ADD_FAILURE() << c.f << " " << c.ticks;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, c.code) << c.f << " " << c.ticks;
            EXPECT_EQ(e.location, 7);
        }
        EXPECT_TRUE(r.host.samples.empty());
    }
    Rig r;
    r.sound.sound(36.5, 1);  // rounds to 37
    EXPECT_FALSE(r.host.samples.empty());
}

TEST(Sound, DurationZeroStops) {
    Rig r;
    r.sound.play("MB L1 CDEF");
    EXPECT_GT(r.sound.entriesQueued(), 0u);
    r.sound.sound(5, 0);  // the frequency is not checked when stopping
    EXPECT_TRUE(r.host.stopped);
    EXPECT_EQ(r.sound.entriesQueued(), 0u);
}

TEST(Sound, ForegroundWaitsUntilTheLastToneStarts) {
    Rig r;
    r.sound.play("ML CDE");  // three 0.5 s tones; returns when the third begins
    EXPECT_EQ(r.host.samples.size(), 3u * 22050);
    EXPECT_EQ(r.host.sleptMillis, 1000);
    EXPECT_LE(r.host.longestSleep, Sound::waitStepMillis);
    EXPECT_EQ(r.sound.entriesQueued(), 1u);
}

TEST(Sound, BackgroundQueueHolds32WaitingAndOnePlaying) {
    Rig r;
    // ML L64: 0.03125 s = 1378 samples a note, more than the 441 one 10 ms step plays,
    // so steps retire one note at a time.  Notes 34..40 each wait for one note to end:
    // 7 x 1378 = 9646 samples, that is 22 steps of 441.
    r.sound.play("MB ML L64 " + std::string(40, 'C'));
    EXPECT_EQ(r.sound.entriesQueued(), 33u);
    EXPECT_EQ(r.host.sleptMillis, 220);
    EXPECT_TRUE(r.sound.musicState().background);
}

TEST(Sound, BackgroundGapsCountAsNotes) {
    Rig legato;
    legato.sound.play("MB ML L64 " + std::string(20, 'C'));  // 20 entries: room for all
    EXPECT_EQ(legato.host.sleptMillis, 0);
    EXPECT_EQ(legato.sound.entriesQueued(), 20u);

    Rig normal;
    normal.sound.play("MB MN L64 " + std::string(20, 'C'));  // 40 entries with the gaps
    EXPECT_GT(normal.host.sleptMillis, 0);
    EXPECT_LE(normal.sound.entriesQueued(), 33u);
}

}  // namespace
}  // namespace korv
