// Per-key latency of whole drawing sessions: the program started as a user starts it (its
// home with the shipped files and a configuration, the opening question) and driven by a
// key script through the real start-up and main loop.  Each key is timed from its
// delivery to the program's next wait for a key, and filed under what it did: the answer
// to the opening question, the Enter that completes a box or a circle, the keep ("y"), or
// any other key of the mixed script.  p50, p99 and max in microseconds for each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/startup.h"
#include "headless/headless_host.h"
#include "machine/machine.h"
#include "program/program.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One piece of a script: its tokens, and the label every key group in it is timed under.
struct Piece {
    std::string tokens;
    std::string label;
};

// A home whose drive C: holds the shipped files and a configuration, as a user's home
// after the first run: start-up takes its normal way and asks the opening question.
fs::path benchHome() {
    static const fs::path home = [] {
        fs::path dir =
            fs::temp_directory_path() / ("korv-bench-keys-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* d : {"A", "B", "C"}) fs::create_directories(dir / d);
        fs::copy(KORV_DATA_DIR, dir / "C", fs::copy_options::recursive);
        fs::copy_file(fs::path(KORV_DATA_DIR) / "PATTERNS.IMG", dir / "B" / "PATTERNS.IMG");
        std::ofstream(dir / "C" / "VANTORL.CFG", std::ios::binary)
            << "1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0\r\n";
        return dir;
    }();
    return home;
}

// The headless host, with each waited-for group timed from its delivery to the next wait.
// A key during which the automatic backup wrote the picture to disk is filed apart
// ("keep_backup"): that file save, not the keep, is what such a key waits for.
class TimingHost : public HeadlessHost {
  public:
    TimingHost(std::vector<KeyGroup> script, std::vector<const std::string*> labels,
               std::map<std::string, std::vector<double>>& latencies)
        : HeadlessHost(std::move(script), 0), labels_(std::move(labels)), latencies_(latencies) {}

    const LoopState* loop = nullptr;

    bool pump(InputSink& sink, bool wait) override {
        if (!wait) return HeadlessHost::pump(sink, wait);
        const auto now = Clock::now();
        if (sent_ >= 0) {
            std::string label = *labels_[static_cast<size_t>(sent_)];
            if (loop && loop->backupCount < backupCountBefore_) label += "_backup";
            latencies_[label].push_back(
                std::chrono::duration<double, std::micro>(now - sentAt_).count());
        }
        if (loop) backupCountBefore_ = loop->backupCount;
        sent_ = static_cast<int>(labels_.size() - groupsLeft());
        if (groupsLeft() == 0) sent_ = -1;
        const bool more = HeadlessHost::pump(sink, wait);
        sentAt_ = Clock::now();
        return more;
    }

  private:
    std::vector<const std::string*> labels_;  // one a group
    std::map<std::string, std::vector<double>>& latencies_;
    int sent_ = -1;
    Int backupCountBefore_ = 0;
    Clock::time_point sentAt_;
};

void runSession(const std::vector<Piece>& pieces, std::map<std::string, std::vector<double>>& out) {
    std::vector<KeyGroup> script;
    std::vector<const std::string*> labels;
    for (const Piece& p : pieces) {
        std::vector<KeyGroup> groups = parseKeyScript(p.tokens);
        for (auto& g : groups) {
            script.push_back(std::move(g));
            labels.push_back(&p.label);
        }
    }
    TimingHost host(std::move(script), std::move(labels), out);
    Machine machine(host);
    const fs::path home = benchHome();
    for (const char* d : {"A", "B", "C"}) machine.dos.mapDrive(d[0], home / d);
    machine.mouse.setInstalled(false);
    Program program(machine);
    host.loop = &program.loop;
    try {
        mainLoop(program, startUp(program));
    } catch (const HostQuit&) {
        // the script is used up
    }
}

// About 20,000 keys of drawing: cursor runs, boxes and circles completed and kept or
// dropped, a filled box, a few undos; the cursor wanders so the figures land all over.
std::vector<Piece> mixedSession() {
    std::vector<Piece> pieces{{"s", "opening"}};
    const std::string moves[] = {"Right*7 Down*3", "Left*11 Up*2", "Down*9", "Up*5 Right*13"};
    for (int round = 0; round < 250; ++round) {
        pieces.push_back({moves[round % 4], "cursor"});
        pieces.push_back({"F2 r Right*10 Down*5", "other"});
        pieces.push_back({"Enter", "boxEnter"});
        pieces.push_back({round % 5 == 4 ? "n" : "y", "keep"});
        pieces.push_back({"F3 c Right*20", "other"});
        pieces.push_back({"Enter", "circleEnter"});
        pieces.push_back({"y", "keep"});
        pieces.push_back({"F2 Alt-R Left*4 Up*3 Enter y", "other"});
        pieces.push_back({moves[(round + 2) % 4], "cursor"});
    }
    return pieces;
}

// The heavy commands, each under its own label so that no mixed figure hides one: the
// quarter turn of the drawing area (F1 Ctrl-R: the turn is the Ctrl-R), the pattern fill
// of the whole area (F5 Alt-P 6 Enter 3 Enter: the fill is the last Enter), the circle
// and its keep, with the cursor moved between them; every tenth keep also writes the
// automatic backup ("_backup").
std::vector<Piece> heavySession() {
    std::vector<Piece> pieces{{"s", "opening"}};
    for (int round = 0; round < 100; ++round) {
        pieces.push_back({"F1", "other"});
        pieces.push_back({"Ctrl-R", "quarterTurn"});
        pieces.push_back({"y", "keep"});
        pieces.push_back({"F5 Alt-P 6 Enter 3", "other"});
        pieces.push_back({"Enter", "patternFill"});
        pieces.push_back({"y", "keep"});
        pieces.push_back({"F3 c Right*30", "other"});
        pieces.push_back({"Enter", "circleEnter"});
        pieces.push_back({"y", "keep"});
        pieces.push_back({round % 2 ? "Right*9 Down*4" : "Left*9 Up*4", "cursor"});
    }
    return pieces;
}

void report(benchmark::State& state, std::map<std::string, std::vector<double>>& latencies);

void HeavyCommandLatency(benchmark::State& state) {
    const std::vector<Piece> pieces = heavySession();
    std::map<std::string, std::vector<double>> latencies;
    for (auto _ : state) runSession(pieces, latencies);
    report(state, latencies);
}
BENCHMARK(HeavyCommandLatency)->Unit(benchmark::kMillisecond)->Iterations(3);

void ScriptedSessionLatency(benchmark::State& state) {
    const std::vector<Piece> pieces = mixedSession();
    std::map<std::string, std::vector<double>> latencies;
    for (auto _ : state) runSession(pieces, latencies);
    report(state, latencies);
}
BENCHMARK(ScriptedSessionLatency)->Unit(benchmark::kMillisecond)->Iterations(3);

// p50, p99 and max of every label, and of all keys together.
void report(benchmark::State& state, std::map<std::string, std::vector<double>>& latencies) {
    std::vector<double> all;
    for (auto& [label, l] : latencies) {
        std::sort(l.begin(), l.end());
        all.insert(all.end(), l.begin(), l.end());
        state.counters[label + "_p50_us"] = l[l.size() / 2];
        state.counters[label + "_p99_us"] = l[l.size() * 99 / 100];
        state.counters[label + "_max_us"] = l.back();
    }
    std::sort(all.begin(), all.end());
    state.counters["keys"] =
        static_cast<double>(all.size()) / static_cast<double>(state.iterations());
    state.counters["all_p50_us"] = all[all.size() / 2];
    state.counters["all_p99_us"] = all[all.size() * 99 / 100];
}

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
