// Playback of a command file as the program plays one: `korvantelix --headless -- BATCH`
// runs the command file BATCH.MAC of the data drive as a batch job.  The benchmark does
// the same in its own process: the headless host (no window, sound samples dropped, the
// same starting clock), the drives of a home that the program itself prepared, the
// command tail, the real start-up and main loop, until the macro has ended and the host
// has no keys left.  It also runs the program itself on the same home and the same file,
// timed from its start to its end, and on a command file of one item; the difference is
// the playback.  `x_headless` is the benchmark's playback over the program's: the two
// measure the same thing when it is near 1.
//
// The command file: 10,000 items, boxes drawn with the F2 group, their keep questions
// answered, cursor moves between them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/clock_text.h"
#include "core/program_root.h"
#include "headless/headless_host.h"
#include "machine/machine.h"
#include "program/program.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int itemsPerRun = 10000;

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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double runBinary(const fs::path& home, const std::string& tail) {
    const auto t0 = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(KORV_PROGRAM, KORV_PROGRAM, "--headless", "--home", home.c_str(), "--",
                tail.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The run of `korvantelix --headless --home HOME -- TAIL` in this process.
double runHere(const fs::path& home, const std::string& tail) {
    const auto t0 = Clock::now();
    HeadlessHost host({}, *parseClock("01-01-1990 12:00:00"));
    Machine machine(host);
    for (char letter : {'A', 'B', 'C'})
        if (!machine.dos.mapDrive(letter, home / std::string(1, letter))) std::abort();
    machine.mouse.setInstalled(host.usesMouse());
    host.plugDevices(machine);
    machine.commandTail = tail;
    Program program = makeProgram(machine);
    runProgram(program);  // until the macro has ended and the host has no keys
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void CommandFilePlayback(benchmark::State& state) {
    const fs::path home =
        fs::temp_directory_path() / ("korv-bench-batch-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "B");
    std::ofstream(home / "B" / "BATCH.MAC", std::ios::binary) << commandFile();
    std::ofstream(home / "B" / "ONE.MAC", std::ios::binary) << line("\r");
    runBinary(home, "ONE");  // the program prepares its home as at a first run
    // ... and a configuration, so that no run is a first run with its set-up screen.  It
    // has no automatic backup (its third value, 0): with one, every tenth keep replaces
    // the backup file, and on a shared machine the disk's queue then decides the figure.
    std::ofstream(home / "C" / "VANTORL.CFG", std::ios::binary)
        << "1,\"B:\",0,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0\r\n";
    // Medians of the runs, each pair taken back to back so that both meet the same load
    // of a shared machine.
    std::vector<double> here, program;
    for (auto _ : state) {
        here.push_back(runHere(home, "BATCH") - runHere(home, "ONE"));
        program.push_back(runBinary(home, "BATCH") - runBinary(home, "ONE"));
    }
    const double h = median(here), g = median(program);
    state.counters["playback_ms"] = 1e3 * h;
    state.counters["headless_ms"] = 1e3 * g;
    state.counters["x_headless"] = h / g;
    state.counters["items_per_s"] = static_cast<double>(itemsPerRun) / h;
    fs::remove_all(home);
}
BENCHMARK(CommandFilePlayback)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
