// Picture files: saving and loading one picture with its settings, and a browse of a
// directory of 500 pictures (the file list built, the first picture shown, Esc).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "files/file_menu.h"
#include "program/key_reader.h"
#include "store/picture_file.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

// Times picture saves, loads and a directory browse on a disk-backed program. The constructor
// makes the work directory before mapping drive B to it, then sets the paths and draws a diagonal
// line as the picture. Each benchmark sets the file name or key state that the program's routines
// read before it calls them.
struct Pictures {
    testing::ProgramOnDisk disk{"bench-files"};
    Program& p = disk.program;
    Pictures() {
        fs::create_directories(disk.drive / "work");
        disk.machine.dos.mapDrive('B', disk.drive / "work");
        disk.machine.setMode(1);
        p.start.startDrive = "C:";
        p.start.dataPath = "B:";
        p.start.currentPath = "C:\\";
        p.msg.fileExt[2] = "PIC";
        p.msg.extraText[2] = "VTIL";
        p.screen.workMode = 2;
        disk.machine.graphics.line({0, 0}, {319, 199}, 2);
    }
};

void SavePicture(benchmark::State& state) {
    Pictures s;
    for (auto _ : state) {
        s.p.start.fileName = "BENCH.PIC";
        savePicture(s.p);
    }
}
BENCHMARK(SavePicture)->Unit(benchmark::kMillisecond);

void LoadPicture(benchmark::State& state) {
    Pictures s;
    s.p.start.fileName = "BENCH.PIC";
    // Saved once before the timing, so every pass has a file to load.
    savePicture(s.p);
    for (auto _ : state) {
        s.p.start.fileName = "C:BENCH.PIC";
        loadPicture(s.p);
    }
}
BENCHMARK(LoadPicture)->Unit(benchmark::kMillisecond);

void BrowseFiveHundredPictures(benchmark::State& state) {
    Pictures s;
    s.p.start.fileName = "P000.PIC";
    savePicture(s.p);
    // P000.PIC is already there, so copies 1 to 499 bring the directory to 500; the zero-padded
    // names stay the same length, as in P007.PIC.
    for (int i = 1; i < 500; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%03d.PIC", i);
        fs::copy_file(s.disk.drive / "P000.PIC", s.disk.drive / name);
    }
    for (auto _ : state) {
        // Esc is queued before the menu key is handled, so the browse finds it waiting and can end
        // without a user.
        s.disk.typeKeys({"\x1b"});
        s.p.key.keyText = s.p.key.rawKey = "O";
        decodeKey(s.p);
        benchmark::DoNotOptimize(fileMenuKey(s.p));
    }
}
BENCHMARK(BrowseFiveHundredPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
