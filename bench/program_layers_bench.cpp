// Big pictures and layers: moving the view (four tile writes and four tile loads), the
// save of a big picture that carries the tiles of 1, 8 or 32 layers, and composing 64
// visible layers that each have the four tiles of the view.
//
// The view move and the save are measured against doing their file work with plain
// read() and write() calls in the same run, interleaved with the program's own runs so
// that both meet the same disk.  `x_bound` is the program's time over that bound (the
// target is at most 2x):
// - a view move writes four tiles of 3852 bytes (open, write, close, no fsync: the move
//   does not wait for the disk) and reads the four tiles it loads (open, read, close);
// - a save reads the tile files it carries (open, read, close each) and writes the
//   picture file's bytes as a new file (create, one write, fsync, close): a save the user
//   asked for waits for the disk, and a save that keeps the old picture whole until the
//   new one is there writes a new file.
// `x_write_only` (a move over its four writes alone) and `x_inplace` (a save over one
// write and fsync of the same bytes over the old file, nothing read) are the cheapest any
// move or save could be, for comparison; `us_per_tile` shows whether a save grows with the
// tiles it writes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "layers/big_picture.h"
#include "layers/layers.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int tilesPerLayer = 8;  // two views of four tiles each

struct BigPicture {
    testing::ProgramOnDisk disk{"bench-layers"};
    Program& p = disk.program;
    fs::path work = disk.drive / "work";
    BigPicture() {
        fs::create_directories(work);
        disk.machine.dos.mapDrive('B', work);
        disk.machine.setMode(1);
        p.start.startDrive = "C:";
        p.start.dataPath = "B:";
        p.msg.extraText[2] = "VTIL";
        p.msg.extraText[3] = "BACKUP";
        p.screen.workMode = 1;
        p.backup.backupInterval = 0;
        p.loop.playbackState = 2;
        disk.machine.graphics.line({0, 0}, {319, 191}, 2, LineKind::filledBox);
        takeReferenceCopy(p);
    }
    // Layers 1..n get ink in the views at (2, 0) and (2, 2): eight tiles each.
    void inkLayers(int n) {
        for (int layer = 1; layer <= n; ++layer) {
            p.screen.activeLayer = static_cast<Int>(layer);
            for (int column : {0, 2}) {
                loadViewTiles(p, layer, 2, column);
                for (auto& q : p.images.quarterBuffer) q[5] = static_cast<int16_t>(layer);
                p.images.tilesChanged = 1;
                writeViewTiles(p);
            }
        }
        p.screen.activeLayer = 1;
        loadViewTiles(p, 1, 0, 0);
        p.picture.bigPictureOn = 1;
        settle();
    }
    // The work drive's folder left alone until its time is more than a second old, as it
    // is between a user's keys: only then does the drive keep the folder's name index
    // (a change in the same tick of the file system's clock would not show in the
    // folder's time).  From there the program's own writes keep the index current.
    void settle() {
        using namespace std::chrono_literals;
        const auto changed = fs::last_write_time(work);
        while (fs::file_time_type::clock::now() - changed < 2s) std::this_thread::sleep_for(50ms);
        loadViewTiles(p, 1, 0, 0);  // a look-up of a missing tile reads the folder once
    }
};

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One plain write of `bytes` to `path` opened with `flags` (and O_WRONLY): open, one
// write, fsync when `sync`, close.
void plainWrite(const fs::path& path, const std::vector<uint8_t>& bytes, int flags, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
}

// Each of `files` written over the file PLAINn of `dir`.  The files keep their length
// from run to run, so nothing is cut (a cut to length 0 would make ext4 start writing the
// file out at its close).
void plainWrites(const fs::path& dir, const std::vector<std::vector<uint8_t>>& files, bool sync) {
    for (size_t i = 0; i < files.size(); ++i)
        plainWrite(dir / ("PLAIN" + std::to_string(i)), files[i], O_CREAT, sync);
}

// A new file of `bytes` as a plain save makes it: create, one write, fsync, close.  The
// file of the previous run is removed before the clock starts.
void plainNewFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    plainWrite(path, bytes, O_CREAT | O_EXCL, true);
}

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plain read() of each of `paths`: open, read, close.
void plainReads(const std::vector<fs::path>& paths) {
    static uint8_t buffer[8192];
    for (const fs::path& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, buffer, sizeof buffer) <= 0) std::abort();
        ::close(fd);
    }
}

// `ours` over `bound`, and over `least` (the cheapest such work could be) when given.
void report(benchmark::State& state, double ours, double bound, double n, double tiles,
            const char* leastName = nullptr, double least = 0) {
    state.counters["us"] = 1e6 * ours / n;
    state.counters["bound_us"] = 1e6 * bound / n;
    state.counters["x_bound"] = ours / bound;
    if (leastName) state.counters[leastName] = ours / least;
    if (tiles > 0) state.counters["us_per_tile"] = 1e6 * ours / n / tiles;
}

void MoveView(benchmark::State& state) {
    BigPicture s;
    s.inkLayers(static_cast<int>(state.range(0)));
    const fs::path plain = s.disk.drive / "plain";
    fs::create_directories(plain);
    const std::vector<std::vector<uint8_t>> tiles(4, fileBytes(s.work / "VTIL.002"));
    std::vector<fs::path> loads;
    for (const char* name : {"VTIL.002", "VTIL.012", "VTIL.003", "VTIL.013"})
        loads.push_back(s.work / name);
    double ours = 0, bound = 0, reads = 0;
    int row = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.p.images.tilesChanged = 1;
        row = row == 0 ? 2 : 0;
        moveView(s.p, row, 0);
        const auto t1 = Clock::now();
        plainWrites(plain, tiles, false);
        const auto t2 = Clock::now();
        plainReads(loads);
        const auto t3 = Clock::now();
        ours += seconds(t0, t1);
        bound += seconds(t1, t2);
        reads += seconds(t2, t3);
    }
    report(state, ours, bound + reads, static_cast<double>(state.iterations()), 0, "x_write_only",
           bound);
}
BENCHMARK(MoveView)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void SaveBigPicture(benchmark::State& state) {
    BigPicture s;
    const int layers = static_cast<int>(state.range(0));
    s.inkLayers(layers);
    s.p.start.fileName = "C:BIG.PIC";
    savePicture(s.p);
    const fs::path plain = s.disk.drive / "plain";
    fs::create_directories(plain);
    const std::vector<uint8_t> picture = fileBytes(s.disk.drive / "BIG.PIC");
    // The tiles the save carries: every tile file but the four of the active layer's view
    // (layer 1, whose tiles are VTIL.0 and the column and row in hex).
    std::vector<std::string> view;
    for (int row : {0, 1})
        for (int column : {0, 1})
            view.push_back("VTIL.0" + std::to_string(s.p.screen.viewColumn + column) +
                           std::to_string(s.p.screen.viewRow + row));
    std::vector<fs::path> tiles;
    for (const auto& e : fs::directory_iterator(s.work)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("VTIL.") && std::find(view.begin(), view.end(), name) == view.end())
            tiles.push_back(e.path());
    }
    const fs::path newFile = plain / "NEW.PIC";
    double ours = 0, bound = 0, inPlace = 0;
    for (auto _ : state) {
        fs::remove(newFile);
        const auto t0 = Clock::now();
        s.p.start.fileName = "C:BIG.PIC";
        savePicture(s.p);
        const auto t1 = Clock::now();
        plainReads(tiles);
        plainNewFile(newFile, picture);
        const auto t2 = Clock::now();
        plainWrites(plain, {picture}, true);
        const auto t3 = Clock::now();
        ours += seconds(t0, t1);
        bound += seconds(t1, t2);
        inPlace += seconds(t2, t3);
    }
    report(state, ours, bound, static_cast<double>(state.iterations()),
           static_cast<double>(layers * tilesPerLayer), "x_inplace", inPlace);
}
BENCHMARK(SaveBigPicture)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void ComposeSixtyFourLayers(benchmark::State& state) {
    BigPicture s;
    // Every layer gets the view's four tiles.
    for (int n = 1; n <= 64; ++n) {
        s.p.screen.activeLayer = static_cast<Int>(n);
        s.p.images.tilesChanged = 1;
        writeViewTiles(s.p);
    }
    s.p.screen.activeLayer = 1;
    const std::string states = "VA" + std::string(63, 'V');
    for (auto _ : state) {
        s.p.picture.layerStates = states;
        composeLayers(s.p, 0, 0, false);
    }
}
BENCHMARK(ComposeSixtyFourLayers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korv

BENCHMARK_MAIN();
