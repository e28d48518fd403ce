// Expected key texts are the BIOS table's (INKEY$ values), written out by hand.
#include "headless/headless_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace korv {
namespace {

using namespace std::string_literals;

struct Recorder : InputSink {
    std::vector<std::string> keys;
    std::vector<int> flags;
    void keyPressed(const std::string& t) override { keys.push_back(t); }
    void keyFlagsChanged(uint8_t f) override { flags.push_back(f); }
    void mouseMoved(int, int) override {}
    void mouseButtons(int) override {}
    void stickMoved(int, int) override {}
    void triggerChanged(int, bool) override {}
    int printScreens = 0;
    void printScreenPressed() override { ++printScreens; }
};

std::string ext(int scan) {
    return "\0"s + static_cast<char>(scan);
}

HeadlessHost hostFor(const std::string& script, int64_t start = 0) {
    return HeadlessHost(parseKeyScript(script), start);
}

// Every key of a one-key script, as the BIOS delivers it.
TEST(HeadlessHost, KeysArriveAsBiosTexts) {
    struct Case {
        const char* script;
        std::string text;
    } cases[] = {
        {"Enter", "\r"},
        {"Ctrl-Enter", "\n"},
        {"Esc", "\x1b"},
        {"Backspace", "\b"},
        {"Tab", "\t"},
        {"Shift-Tab", ext(15)},
        {"Alt-M", ext(50)},
        {"Alt-m", ext(50)},
        {"Ctrl-a", "\x01"},
        {"Shift-F3", ext(86)},
        {"F10", ext(68)},
        {"Alt-F1", ext(104)},
        {"Ctrl-PgDn", ext(118)},
        {"Up", ext(72)},
        {"Shift-Up", "8"},
        {"Home", ext(71)},
        {"A", "A"},
        {"+", "+"},
        {"Space", " "},
        {"Ctrl-Home", ext(119)},
        {"Del", ext(83)},
    };
    for (const auto& c : cases) {
        HeadlessHost host = hostFor(c.script);
        Recorder sink;
        ASSERT_TRUE(host.pump(sink, true)) << c.script;
        EXPECT_EQ(sink.keys, std::vector<std::string>{c.text}) << c.script;
    }
}

// Print Screen calls the print-screen service and stores no key; with Ctrl it is 0;114.
TEST(HeadlessHost, PrintScreenCallsTheServiceInsteadOfAKey) {
    HeadlessHost host = hostFor("PrintScreen Ctrl-PrintScreen");
    Recorder sink;
    ASSERT_TRUE(host.pump(sink, true));
    EXPECT_EQ(sink.printScreens, 1);
    EXPECT_TRUE(sink.keys.empty());
    ASSERT_TRUE(host.pump(sink, true));
    EXPECT_EQ(sink.printScreens, 1);
    EXPECT_EQ(sink.keys, std::vector<std::string>{ext(114)});
}

TEST(HeadlessHost, OneGroupPerWaitAndNothingForAPoll) {
    HeadlessHost host = hostFor("a [b c] \"de\"");
    Recorder sink;
    EXPECT_TRUE(host.pump(sink, false));
    EXPECT_TRUE(sink.keys.empty());
    std::vector<std::vector<std::string>> seen;
    while (host.pump(sink, true)) {
        seen.push_back(sink.keys);
        sink.keys.clear();
    }
    std::vector<std::vector<std::string>> expected = {{"a"}, {"b", "c"}, {"d"}, {"e"}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(host.pump(sink, true));  // stays ended
    EXPECT_TRUE(host.pump(sink, false));
}

TEST(HeadlessHost, ClockMovesOnlyWithWaitedKeysAndSleep) {
    HeadlessHost host = hostFor("a b", 1000);
    Recorder sink;
    host.pump(sink, false);
    EXPECT_EQ(host.nowMillis(), 1000);
    host.pump(sink, true);
    EXPECT_EQ(host.nowMillis(), 1000 + HeadlessHost::keyMillis);
    host.sleepMillis(40);
    EXPECT_EQ(host.nowMillis(), 1040 + HeadlessHost::keyMillis);
    host.pump(sink, true);
    EXPECT_FALSE(host.pump(sink, true));  // the script ran out: no time for a key
    EXPECT_EQ(host.nowMillis(), 1040 + 2 * HeadlessHost::keyMillis);
}

TEST(HeadlessHost, FlagByteFollowsModifiersLocksAndInsert) {
    HeadlessHost host = hostFor("Shift-F3 a CapsLock A NumLock Ins Up CapsLock");
    Recorder sink;
    while (host.pump(sink, true)) {
    }
    // Shift-F3: left Shift (02h); a: none; Caps Lock on (40h); A under Caps Lock gives
    // "a"; Num Lock on (20h); Ins toggles insert (80h) but under Num Lock it is the
    // digit 0, so nothing toggles; Up under Num Lock is "8"; Caps Lock off.
    std::vector<int> flags = {0x02, 0x00, 0x40, 0x42, 0x60, 0x60, 0x60, 0x20};
    EXPECT_EQ(sink.flags, flags);
    std::vector<std::string> keys = {ext(86), "a", "a", "0", "8"};
    EXPECT_EQ(sink.keys, keys);
}

TEST(HeadlessHost, InsTogglesInsertMode) {
    HeadlessHost host = hostFor("Ins Ins");
    Recorder sink;
    while (host.pump(sink, true)) {
    }
    EXPECT_EQ(sink.flags, (std::vector<int>{0x80, 0x00}));
}

TEST(HeadlessHost, AudioIsCountedAndDropped) {
    HeadlessHost host = hostFor("");
    int16_t samples[100] = {};
    host.playAudio(samples, 100, 44100);
    host.playAudio(samples, 50, 44100);
    EXPECT_EQ(host.samplesDropped(), 150u);
    EXPECT_EQ(host.audioQueued(), 0u);
}

// The watchdog ends a run whose program has stopped waiting for keys, and only that.
TEST(HeadlessHostDeathTest, WatchdogEndsARunThatStopsReadingKeys) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessHost h = hostFor("a b");
            h.startWatchdog(1);
            for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(100));  // spins
        },
        ::testing::ExitedWithCode(HeadlessHost::watchdogStatus), "no key read for 1 seconds");
}

TEST(HeadlessHost, WatchdogLeavesARunThatKeepsWaitingAlone) {
    HeadlessHost h = hostFor("a*20");
    h.startWatchdog(1);
    Recorder r;
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_TRUE(h.pump(r, true));
    }
    EXPECT_EQ(r.keys.size(), 8u);
}

}  // namespace
}  // namespace korv
