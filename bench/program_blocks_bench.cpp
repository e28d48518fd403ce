// The block and text work a user repeats key by key: one move of a carried full-width
// block, a stamp run across the screen, and a 60-character line of font text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "blocks/font_file.h"
#include "core/program_root.h"
#include "machine/machine.h"
#include "quiet_host.h"
#include "store/block_image.h"
#include "store/reference_copy.h"
#include "text/font_text.h"
#include "ui/cursor.h"
#include "ui/preview.h"

namespace korv {
namespace {

// Times cursor moves that carry or stamp a captured block, and the setting of one line of font
// text. Each benchmark builds its own machine and program, draws a line pattern and takes the
// reference copy last, so that the copy is taken with the pattern on screen. The block benchmarks
// then capture a rectangle, choose a tool mode and drive the cursor through its target fields. The
// members are built in declaration order: host, machine, program.
struct Bench {
    QuietHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    Bench() {
        machine.setMode(1);
        p.units.coordinatesOff = 1;
        p.cursor.steadyMode = 1;
        for (int y = 0; y < 192; y += 3) machine.graphics.line({0, y}, {319, 191 - y}, 1 + y % 3);
        takeReferenceCopy(p);
    }
    // The rectangle (0, 0)-(319, rows - 1) as the current block.
    void captureWide(int rows) {
        p.cursor.anchorX = 0;
        p.cursor.anchorY = 0;
        p.cursor.blockRight = 319;
        // The bottom row is inclusive, so 64 rows give 63.
        p.cursor.blockBottom = static_cast<Real>(rows - 1);
        blockCapture(p);
    }
    void moveTo(int x, Real y) {
        p.cursor.targetX = static_cast<Int>(x);
        p.cursor.targetY = y;
        cursorMove(p);
    }
};

void CarryAFullWidthBlockOneStep(benchmark::State& state) {
    Bench b;
    b.captureWide(64);
    b.p.cursor.cursorX = 0;
    b.p.cursor.cursorY = 20;
    b.p.loop.toolMode = ToolMode::blockCursor;
    int y = 20;
    for (auto _ : state) {
        // The cursor starts at row 20, so the first pass goes to 21 and the next back to 20: every
        // pass is a real one-row move.
        y = y == 20 ? 21 : 20;
        b.moveTo(0, static_cast<Real>(y));
    }
}
BENCHMARK(CarryAFullWidthBlockOneStep);

void StampRunAcrossTheScreen(benchmark::State& state) {
    Bench b;
    b.p.cursor.anchorX = 0;
    b.p.cursor.anchorY = 0;
    b.p.cursor.blockRight = 15;
    b.p.cursor.blockBottom = 15;
    blockCapture(b.p);
    b.p.loop.toolMode = ToolMode::stamping;
    b.p.block.blockKey = 'S';
    for (auto _ : state) {
        // Setting the cursor directly puts it back at the left without a timed move; the loop then
        // makes 299 moves, to x = 1 up to 299.
        b.p.cursor.cursorX = 0;
        b.p.cursor.cursorY = 100;
        for (int x = 1; x < 300; ++x) b.moveTo(x, 100);
    }
}
BENCHMARK(StampRunAcrossTheScreen);

void SixtyCharactersOfFontText(benchmark::State& state) {
    Bench b;
    const std::filesystem::path data =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    b.machine.dos.mapDrive('C', data);
    b.machine.dos.selectDrive('C');
    b.p.start.fileName = "FONT.FNT";
    font::openFontFile(b.p, 1);
    const std::string text = "The quick brown fox jumps over the lazy dog, 0123456789 wow!";
    for (auto _ : state) {
        // The clear is inside the timed loop, so its cost is part of the figure.
        b.machine.graphics.clear();
        benchmark::DoNotOptimize(setFontLine(b.p, text));
    }
    b.machine.files.close(1);
}
BENCHMARK(SixtyCharactersOfFontText);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
