// Big pictures and layers: moving the view (four tile writes and four tile loads) and
// composing 64 visible layers that each have the four tiles of the view.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "support/program_on_disk.h"
#include "layers/big_picture.h"
#include "layers/layers.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

struct BigPicture {
    testing::ProgramOnDisk disk{"bench-layers"};
    Program& p = disk.program;
    BigPicture() {
        fs::create_directories(disk.drive / "work");
        disk.machine.dos.mapDrive('B', disk.drive / "work");
        disk.machine.setMode(1);
        p.start.startDrive = "C:";
        p.start.dataPath = "B:";
        p.msg.extraText[2] = "VTIL";
        p.screen.workMode = 1;
        p.loop.backupInterval = 0;
        p.loop.playbackState = 2;
        disk.machine.graphics.line({0, 0}, {319, 191}, 2, LineKind::filledBox);
        takeReferenceCopy(p);
    }
};

void MoveView(benchmark::State& state) {
    BigPicture s;
    int row = 0;
    for (auto _ : state) {
        s.p.images.tilesChanged = 1;
        row = row == 0 ? 1 : 0;
        moveView(s.p, row, 0);
    }
}
BENCHMARK(MoveView)->Unit(benchmark::kMillisecond);

void ComposeSixtyFourLayers(benchmark::State& state) {
    BigPicture s;
    // Every layer gets the view's four tiles (layers 38 and 41 cannot be named: they
    // stay hidden).
    for (int n = 1; n <= 64; ++n) {
        if (n == 38 || n == 41) continue;
        s.p.screen.activeLayer = static_cast<Int>(n);
        s.p.images.tilesChanged = 1;
        writeViewTiles(s.p);
    }
    s.p.screen.activeLayer = 1;
    std::string states = "VA" + std::string(63, 'V');
    states[38] = states[41] = 'H';
    for (auto _ : state) {
        s.p.picture.layerStates = states;
        composeLayers(s.p, 0, 0, false);
    }
}
BENCHMARK(ComposeSixtyFourLayers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
