// Big pictures and layers through the whole program: the view moved with Ctrl-Home and a
// cursor key writes the tiles of the old view and shows the new one; a new layer shows
// the old one as its overlay until l switches it off.
#include <gtest/gtest.h>

#include "run_app.h"

namespace korv::e2e {
namespace {

using Bytes = std::vector<uint8_t>;

fs::path layersDir(const std::string& name) {
    fs::path dir = programHome("layers-" + name);
    fs::create_directories(dir / "home" / "B");
    return dir;
}

// The drawing area flooded with colour 2 and kept.
const std::string flood = "F5 P 2 Enter 1 Enter y ";

TEST(Layers, CtrlHomeDownWritesTheViewAndShowsTheNextTileRow) {
    fs::path dir = layersDir("move");
    const Bytes video = videoAfter(dir, flood + "Ctrl-Home Down");
    // The four tiles of the old view, each the quarter's image array of colour 2 (every
    // pixel 10 in binary): FD, segment 0, offset 0, length 3844, width 320, height 96.
    Bytes tile{0xFD, 0, 0, 0, 0, 0x04, 0x0F, 0x40, 0x01, 0x60, 0x00};
    tile.insert(tile.end(), 3840, 0xAA);
    tile.push_back(0x1A);
    for (const char* name : {"VTIL.000", "VTIL.010", "VTIL.001", "VTIL.011"})
        EXPECT_EQ(readBytes(dir / "home" / "B" / name), tile) << name;
    // Row 1 of the big picture is on top now; row 2 has no tiles yet.
    EXPECT_EQ(modeOnePixel(video, 5, 5), 2);
    EXPECT_EQ(modeOnePixel(video, 300, 90), 2);
    EXPECT_EQ(modeOnePixel(video, 5, 100), 0);
    EXPECT_EQ(modeOnePixel(video, 300, 190), 0);
}

TEST(Layers, ANewLayerShowsTheOldOneAsOverlayUntilLSwitchesItOff) {
    fs::path dir = layersDir("new");
    const Bytes shown = videoAfter(dir, flood + "Ctrl-L");
    EXPECT_EQ(modeOnePixel(shown, 100, 100), 2);
    EXPECT_TRUE(fs::exists(dir / "home" / "B" / "VTIL.000"));
    fs::path dir2 = layersDir("new-off");
    const Bytes off = videoAfter(dir2, flood + "Ctrl-L l");
    EXPECT_EQ(modeOnePixel(off, 100, 100), 0);
}

// After Ctrl-L layer 1 is visible (V) under the new active layer 2.  The list left with
// its default at once changes nothing; layer 1 hidden in the list composes an empty
// overlay.
TEST(Layers, TheListHidesALayerFromTheOverlay) {
    fs::path dir = layersDir("list");
    EXPECT_EQ(modeOnePixel(videoAfter(dir, flood + "Ctrl-L L Enter"), 100, 100), 2);
    fs::path dir2 = layersDir("list-hide");
    EXPECT_EQ(modeOnePixel(videoAfter(dir2, flood + "Ctrl-L L 1 Enter h Enter Enter"), 100, 100),
              0);
    // Layer 1 made active again: its tiles are in the view, no overlay over them.
    fs::path dir3 = layersDir("list-active");
    const Bytes back = videoAfter(dir3, flood + "Ctrl-L L 1 Enter a Enter Enter l");
    EXPECT_EQ(modeOnePixel(back, 100, 100), 2);
}

}  // namespace
}  // namespace korv::e2e
