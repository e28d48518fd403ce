// Looking up names on a drive whose folder holds 50,000 files: a name that is there as
// DOS spells it, one there in another spelling, and one that is not there at all (what a
// save under a new name or the start-up's look for an optional file does).  None of them
// may cost a read of the whole folder once the folder has been seen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

constexpr int filesInFolder = 50000;

fs::path bigFolder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("korv-bench-dos-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        for (int i = 0; i < filesInFolder; ++i) std::ofstream(d / ("F" + std::to_string(i) + ".X"));
        std::ofstream(d / "lower.pic");
        // A folder last changed a while ago, as a user's picture folder mostly is.
        const std::time_t past = std::time(nullptr) - 60;
        timespec times[2] = {{past, 0}, {past, 0}};
        ::utimensat(AT_FDCWD, d.c_str(), times, 0);
        return d;
    }();
    return dir;
}

void Lookup(benchmark::State& state, const char* name) {
    ErrorContext errors;
    Dos dos(errors);
    dos.mapDrive('C', bigFolder());
    dos.selectDrive('C');
    for (auto _ : state) {
        ResolvedName r = dos.resolve(name, NameUse::file);
        benchmark::DoNotOptimize(r.exists);
    }
}
BENCHMARK_CAPTURE(Lookup, ExactName, "F12345.X");
BENCHMARK_CAPTURE(Lookup, OtherSpelling, "LOWER.PIC");
BENCHMARK_CAPTURE(Lookup, MissingName, "NEW.PIC");

// The first look at the folder reads it once: the bound the lookups above are kept from.
void ReadTheFolderOnce(benchmark::State& state) {
    for (auto _ : state) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(bigFolder()))
            n += e.path().filename().string()[0] == 'F';
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(ReadTheFolderOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
