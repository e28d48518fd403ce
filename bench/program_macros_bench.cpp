// Playback as the batch engine: a command file of 10,000 items (boxes drawn with the F2
// group, their keep questions answered, cursor moves between them) played through the
// main loop at the command-file level, on a host that has no keys: the run ends when the
// macro has ended and the loop asks the keyboard.  Compare with the live keys per second
// of bench_program.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/main_loop.h"
#include "macros/macro_files.h"
#include "store/reference_copy.h"
#include "core/program_root.h"

namespace korv {
namespace {

constexpr int itemsPerRun = 10000;

class NoKeysHost : public Host {
  public:
    void present(const VideoMemory&) override {}
    bool pump(InputSink&, bool wait) override { return !wait; }
    void playAudio(const int16_t*, size_t, int) override {}
    size_t audioQueued() const override { return 0; }
    int64_t nowMillis() override { return 0; }
    void sleepMillis(int) override {}
};

std::string line(const std::string& item, int count = 1) {
    return item + "|" + std::to_string(count) + "\r\n";
}

// Ten items a figure: a box of 6 x 4 from the cursor, kept, then the cursor on by a few
// steps (wrapping at the screen's edges).
std::string commandFile() {
    const std::string f2{'\0', '<'}, right{'\0', 'M'}, down{'\0', 'P'}, left{'\0', 'K'};
    std::string text;
    for (int i = 0; i < itemsPerRun / 10; ++i)
        text += line(f2) + line("r") + line(right, 6) + line(down, 4) + line("\r") + line("y") +
                line(right, 3) + line(down) + line(left) + line(right, 2);
    return text;
}

void CommandFilePlayback(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path drive = fs::temp_directory_path() / ("korv-bench-" + std::to_string(::getpid()));
    fs::create_directories(drive);
    std::ofstream(drive / "BATCH.MAC", std::ios::binary) << commandFile();
    NoKeysHost host;
    Machine machine(host);
    Program p = makeProgram(machine);
    machine.dos.mapDrive('C', drive);
    machine.dos.selectDrive('C');
    p.msg.promptText[125] = "#MENU";
    p.msg.promptText[126] = "#END";
    p.msg.promptText[127] = "#WAIT";
    p.menu.menuLevel = 0;
    machine.setMode(1);
    takeReferenceCopy(p);
    for (auto _ : state) {
        p.start.fileName = "BATCH.MAC";
        startPlayback(p);
        p.loop.playbackState = 3;
        try {
            mainLoop(p, Stage::lineRefresh);
        } catch (const HostQuit&) {
            // the macro has ended and the keyboard has nothing
        }
        benchmark::DoNotOptimize(machine.video.bytes.data());
    }
    state.counters["items"] = benchmark::Counter(
        static_cast<double>(itemsPerRun) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    fs::remove_all(drive);
}
BENCHMARK(CommandFilePlayback)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
