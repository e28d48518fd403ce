// The drawing tools that work over the whole picture: a flood fill of the drawing area,
// a pattern fill of it, and a spline through the most control points it takes.
#include <benchmark/benchmark.h>

#include "core/program_root.h"
#include "machine/machine.h"
#include "quiet_host.h"
#include "store/reference_copy.h"
#include "tools/curves.h"
#include "tools/fills.h"

namespace korv {
namespace {

// Each run starts from the empty reference picture, as a fill after a cancelled preview
// does.
struct Bench {
    QuietHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    Bench() {
        machine.setMode(1);
        p.cursor.cursorX = 160;
        p.cursor.cursorY = 100;
        takeReferenceCopy(p);
    }
};

void FloodFillOfTheDrawingArea(benchmark::State& state) {
    Bench b;
    b.p.fill.borderColour = 2;
    b.p.fill.fillColour = 1;
    for (auto _ : state) {
        b.p.loop.toolMode =
            ToolMode::rectangle;  // a tool was active: the fill first puts the empty picture back
        floodFillAtCursor(b.p);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    }
}
BENCHMARK(FloodFillOfTheDrawingArea)->Unit(benchmark::kMicrosecond);

void PatternFillOfTheDrawingArea(benchmark::State& state) {
    Bench b;
    b.p.fill.borderColour = 2;
    for (auto _ : state) {
        b.p.loop.toolMode = ToolMode::rectangle;
        b.p.fill.patternNumber = 6;
        b.p.fill.patternMode = 1;
        patternFillAtCursor(b.p);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    }
}
BENCHMARK(PatternFillOfTheDrawingArea)->Unit(benchmark::kMicrosecond);

void SplineThroughTheMostPoints(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < maxSplinePoints; ++i) {
        b.p.figure.pointX[static_cast<size_t>(i)] = static_cast<Int>(10 + 9 * i);
        b.p.figure.pointY[static_cast<size_t>(i)] = static_cast<Int>(i % 2 ? 40 : 150);
    }
    for (auto _ : state) {
        b.p.tools.curvePointCount = static_cast<Int>(maxSplinePoints);
        drawSpline(b.p);
        benchmark::DoNotOptimize(b.machine.video.bytes.data());
    }
}
BENCHMARK(SplineThroughTheMostPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
