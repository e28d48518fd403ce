// Big pictures and layers on a program over a scripted host: tile files worked out by
// hand (header, the quarter's image array, the end mark), the view moved with and
// without the map, the layer list's answers, compose, new layer and the layer jump.
#include "layers/layers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "layers/big_picture.h"
#include "program/key_reader.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "support/program_on_disk.h"
#include "ui/overlays.h"

namespace korv {
namespace {

using testing::ProgramOnDisk;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string enter = "\r", esc = "\x1b";
const std::string down = std::string("\0P", 2), up = std::string("\0H", 2),
                  left = std::string("\0K", 2), pgDn = std::string("\0Q", 2),
                  ctrlHome = std::string("\0w", 2), altJ = std::string("\0$", 2),
                  altL = std::string("\0&", 2);

// A tile file as the memory-image save writes one: 0xFD, segment 0, offset 0, length
// 3844 (04 0F), the image array (width 320 = 40 01, height 96 = 60 00, 3840 bytes of
// rows), the end mark 1A.
Bytes tileFile(const Bytes& rows) {
    Bytes f{0xFD, 0, 0, 0, 0, 0x04, 0x0F, 0x40, 0x01, 0x60, 0x00};
    Bytes data(3840, 0);
    std::copy(rows.begin(), rows.end(), data.begin());
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(0x1A);
    return f;
}

struct Layers : ::testing::Test {
    ProgramOnDisk disk{"layers"};
    Program& p = disk.program;
    Machine& m = disk.machine;
    fs::path work = disk.mapWorkDrive();

    Layers() {
        p.msg.extraText[2] = "TILE";
        p.msg.promptText[121] = "E";
        p.screen.workMode = 1;
        p.backup.backupInterval = 0;
        p.images.screenBuffer.assign(7683, 0);
        p.images.screenBuffer[0] = 640;
        p.images.screenBuffer[1] = 192;
        restoreReferenceCopy(p);  // gives the quarters their size
    }
    void type(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) disk.typeKeys({k});
    }
    void key(const std::string& k) {
        p.key.keyText = p.key.rawKey = k;
        decodeKey(p);
    }
    void layerKey(const std::string& k) {
        key(k);
        layerCommand(p);
    }
    void map(const std::vector<std::string>& keys) {
        type(keys);
        key(ctrlHome);
        bigPictureMap(p);
    }
    void writeTile(const std::string& name, const Bytes& rows) {
        const Bytes f = tileFile(rows);
        std::ofstream(work / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    }
    Bytes read(const std::string& name) { return testing::readFileBytes(work / name); }
    size_t tileCount() {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(work)) ++n;
        return n;
    }
    std::string& states() { return p.picture.layerStates; }
};

TEST_F(Layers, TileNamesCarryLayerColumnAndRow) {
    EXPECT_EQ(tileName(p, 1, 10, 3), "TILE.0A3");
    EXPECT_EQ(tileName(p, 10, 15, 0), "TILE.9F0");
    EXPECT_EQ(tileName(p, 11, 0, 14), "TILE.a0E");
    EXPECT_EQ(tileName(p, 12, 1, 2), "TILE.b12");
    EXPECT_EQ(tileName(p, 64, 0, 0), std::string("TILE.") + char(64 + 86) + "00");
}

TEST_F(Layers, WritingTheViewGivesOneFilePerInkedQuarter) {
    p.screen.viewRow = 3;
    p.screen.viewColumn = 10;
    p.screen.activeLayer = 12;
    // Quarter 1 (top right: column 11, row 3): first row byte 0 is 0xC0, the last row's
    // last byte 0x03; the other three quarters are colour 0.
    p.images.quarterBuffer[1][2] = static_cast<int16_t>(0x00C0);
    p.images.quarterBuffer[1][1921] = static_cast<int16_t>(0x0300);
    p.images.tilesChanged = 1;
    writeViewTiles(p);
    EXPECT_EQ(p.images.tilesChanged, 0);
    EXPECT_EQ(tileCount(), 1u);
    Bytes rows(3840, 0);
    rows[0] = 0xC0;
    rows[3839] = 0x03;
    EXPECT_EQ(read("TILE.BB3"), tileFile(rows));
    EXPECT_EQ(read("TILE.BB3").size(), 3852u);  // names are upper-cased on the drive
}

TEST_F(Layers, FourEmptyQuartersWriteNothingAndAnUnchangedViewIsNotWritten) {
    p.images.tilesChanged = 1;
    writeViewTiles(p);
    EXPECT_EQ(tileCount(), 0u);
    p.images.quarterBuffer[0][5] = 7;
    writeViewTiles(p);  // not kept since the last write
    EXPECT_EQ(tileCount(), 0u);
}

TEST_F(Layers, AnErasedQuarterKeepsItsOldTile) {
    writeTile("TILE.000", {0xFF});
    p.images.tilesChanged = 1;  // quarter 0 all colour 0 now
    writeViewTiles(p);
    EXPECT_EQ(read("TILE.000")[11], 0xFF);
}

TEST_F(Layers, LoadingTheViewReadsTilesAndEmptiesMissingOnes) {
    writeTile("TILE.012", {0x12, 0x34});        // quarter 0 of the view at row 2, column 1
    writeTile("TILE.023", {0x00, 0x00, 0x56});  // quarter 3
    p.images.quarterBuffer[1][10] = 99;         // a missing tile leaves no trace of the old one
    p.units.unitScale = 2;
    p.units.userOriginX = 1;
    p.cursor.aspect = 0.5f;
    loadViewTiles(p, 1, 2, 1);
    EXPECT_EQ(p.screen.viewRow, 2);
    EXPECT_EQ(p.screen.viewColumn, 1);
    EXPECT_EQ(p.picture.bigPictureOn, 1);
    EXPECT_EQ(p.images.quarterBuffer[0][0], 320);
    EXPECT_EQ(p.images.quarterBuffer[0][1], 96);
    EXPECT_EQ(p.images.quarterBuffer[0][2], 0x3412);
    EXPECT_EQ(p.images.quarterBuffer[1][10], 0);
    EXPECT_EQ(p.images.quarterBuffer[3][3], 0x0056);
    // originY = 96 x 2 x 0.5 / 2; originX = 160 x 1 / 2 + 1.
    EXPECT_FLOAT_EQ(p.units.originY[1], 48);
    EXPECT_FLOAT_EQ(p.units.originX[1], 81);
    // The screen shows the tiles at the next restore.
    restoreReferenceCopy(p);
    EXPECT_EQ(m.graphics.point(0, 0), 0);  // byte 0x12: pixels 0, 1, 0, 2
    EXPECT_EQ(m.graphics.point(1, 0), 1);
    EXPECT_EQ(m.graphics.point(3, 0), 2);
}

TEST_F(Layers, ATileOfTheWrongSizeIsRefusedAndTheQuarterKept) {
    Bytes shortTile{0xFD, 0, 0, 0, 0, 0x0A, 0x00, 0x40, 0x01, 0x60, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    std::ofstream(work / "TILE.000", std::ios::binary)
        .write(reinterpret_cast<const char*>(shortTile.data()),
               static_cast<std::streamsize>(shortTile.size()));
    p.images.quarterBuffer[0][2] = 77;
    EXPECT_THROW(loadViewTiles(p, 1, 0, 0), RuntimeError);
    EXPECT_EQ(p.images.quarterBuffer[0][0], 320);
    EXPECT_EQ(p.images.quarterBuffer[0][2], 77);
    // Longer than a quarter: refused too.
    Bytes longTile = tileFile({});
    longTile[5] = 0x10;  // length 4100
    longTile.resize(4200, 0);
    std::ofstream(work / "TILE.000", std::ios::binary)
        .write(reinterpret_cast<const char*>(longTile.data()),
               static_cast<std::streamsize>(longTile.size()));
    EXPECT_THROW(loadViewTiles(p, 1, 0, 0), RuntimeError);
}

TEST_F(Layers, WithoutTheMapDownMovesTheViewOneRowAndEnds) {
    p.images.quarterBuffer[0][2] = 0x00C0;
    p.images.tilesChanged = 1;
    writeTile("TILE.001", {0x40});  // quarter 2 of the old view is quarter 0 of the new
    map({down});
    EXPECT_EQ(p.screen.viewRow, 1);
    EXPECT_EQ(p.screen.viewColumn, 0);
    EXPECT_EQ(p.picture.extentRow, 1);
    EXPECT_TRUE(fs::exists(work / "TILE.000"));  // the old view written first
    EXPECT_EQ(p.images.quarterBuffer[0][2], 0x0040);
}

TEST_F(Layers, MapMovesAndWraps) {
    struct Case {
        std::vector<std::string> keys;
        int row, column;
    };
    const std::vector<Case> cases{
        {{"?", down, down, enter}, 2, 0},
        {{"?", pgDn, pgDn, pgDn, pgDn, pgDn, pgDn, pgDn, enter}, 14, 0},
        {{"?", pgDn, pgDn, pgDn, pgDn, pgDn, pgDn, pgDn, pgDn, enter}, 0, 2},
        {{"?", left, enter}, 0, 0},
        {{up}, 14, 0},                        // row 14 of column -2, which becomes column 0
        {{"?", down, "x", down, esc}, 0, 0},  // Esc: the view stays
    };
    for (const Case& c : cases) {
        p.screen.viewRow = p.screen.viewColumn = 0;
        map(c.keys);
        EXPECT_EQ(p.screen.viewRow, c.row) << c.keys.size();
        EXPECT_EQ(p.screen.viewColumn, c.column) << c.keys.size();
    }
}

TEST_F(Layers, CtrlHomeInTheMapLoadsTheOriginWithoutWriting) {
    p.screen.viewRow = 4;
    p.screen.viewColumn = 6;
    p.images.quarterBuffer[0][2] = 1;
    p.images.tilesChanged = 1;
    writeTile("TILE.000", {0x33});
    map({ctrlHome});
    EXPECT_EQ(p.screen.viewRow, 0);
    EXPECT_EQ(p.screen.viewColumn, 0);
    EXPECT_EQ(tileCount(), 1u);  // nothing of the old view written
    EXPECT_EQ(p.images.quarterBuffer[0][2], 0x33);
}

TEST_F(Layers, GoingToTheViewItselfWritesAndLoadsNothing) {
    p.images.quarterBuffer[0][2] = 5;
    p.images.tilesChanged = 1;
    map({"?", down, up, enter});
    EXPECT_EQ(tileCount(), 0u);
    EXPECT_EQ(p.images.tilesChanged, 1);
    EXPECT_EQ(p.images.quarterBuffer[0][2], 5);
    EXPECT_EQ(p.picture.bigPictureOn, 0);
}

TEST_F(Layers, CtrlHomeOutsideWorkModeOneOnlySwitchesBack) {
    p.screen.workMode = 3;
    key(ctrlHome);
    bigPictureMap(p);
    EXPECT_EQ(p.screen.workMode, 1);
}

TEST_F(Layers, LittleLTogglesAndAltLSwitchesOff) {
    layerKey("l");
    EXPECT_EQ(p.screen.layersOn, 1);
    layerKey("l");
    EXPECT_EQ(p.screen.layersOn, 0);
    layerKey(altL);
    EXPECT_EQ(p.screen.layersOn, 0);
    layerKey("l");
    layerKey(altL);
    EXPECT_EQ(p.screen.layersOn, 0);
}

TEST_F(Layers, ListAnswers) {
    struct Case {
        int active;
        std::vector<std::string> keys;
        int activeAfter;
        std::string statesAfter;  // the first six positions
    };
    const std::vector<Case> cases{
        {1, {"3", enter, "a", enter}, 3, "VVHAHH"},              // layer 3 given A
        {5, {"5", enter, "h", enter}, 6, "VHHHHH"},              // active 5 hidden: 6 active
        {1, {"0", enter, "w", enter}, 1, "WAHHHH"},              // entry 0 sets the overlay action
        {1, {"2", enter, "q", enter, "v", enter}, 1, "VAVHHH"},  // q is asked again
    };
    for (const Case& c : cases) {
        p.start.layerFirstLetter = "V";
        states() = "V" + std::string(64, 'H');
        states()[static_cast<size_t>(c.active)] = 'A';
        p.screen.activeLayer = static_cast<Int>(c.active);
        type(c.keys);
        type({enter});  // the default ends the list
        layerKey("L");
        EXPECT_EQ(p.screen.activeLayer, c.activeAfter);
        EXPECT_EQ(states().substr(0, 6), c.statesAfter);
        EXPECT_EQ(p.screen.layersOn, 1);
    }
    EXPECT_EQ(p.start.layerFirstLetter, "V");
    // Entry 0 given W: the overlay letter becomes W.
    states() = "VA" + std::string(63, 'H');
    p.screen.activeLayer = 1;
    type({"0", enter, "w", enter, enter});
    layerKey("L");
    EXPECT_EQ(p.start.layerFirstLetter, "W");
}

TEST_F(Layers, ActiveLayer64GivenVMakesLayer1Active) {
    states() = "V" + std::string(63, 'H') + "A";
    p.screen.activeLayer = 64;
    type({"64", enter, "v", enter, enter});
    layerKey("L");
    EXPECT_EQ(p.screen.activeLayer, 1);
    EXPECT_EQ(states()[1], 'A');
    EXPECT_EQ(states()[64], 'V');
}

TEST_F(Layers, AllLayersGetTheLetterWhenTheyHaveTiles) {
    writeTile("TILE.100", {1});  // layer 2
    writeTile("TILE.a55", {1});  // layer 11
    writeTile("TILE.000", {1});  // layer 1, the active one
    p.screen.activeLayer = 1;
    type({"a", enter, "v", enter, enter});
    layerKey("L");
    std::string expected = "VAV" + std::string(8, 'H') + "V" + std::string(53, 'H');
    EXPECT_EQ(states(), expected);
}

TEST_F(Layers, TheActiveLetterForTheOverlayEntryIsRefused) {
    type({"0", enter, "a", enter, enter});
    layerKey("L");
    EXPECT_EQ(p.screen.activeLayer, 1);
    EXPECT_EQ(states().substr(0, 3), "VAH");
}

// Layer 2 (V) then layer 3 (W or V) over a cleared screen, quarter 0's first byte.
TEST_F(Layers, ComposeCombinesTheVisibleLayersPixelByPixel) {
    writeTile("TILE.100", {0xC0});  // layer 2: pixel 0 colour 3
    writeTile("TILE.200", {0x50});  // layer 3: pixels 0 and 1 colour 1
    writeTile("TILE.000", {0x0C});  // the active layer 1: not in the overlay
    states() = "VAVW" + std::string(61, 'H');
    composeLayers(p, 0, 0, false);
    // 0xC0 OR 0x50 = 0xD0: pixels 3, 1, 0, 0.
    EXPECT_EQ(m.graphics.point(0, 0), 3);
    EXPECT_EQ(m.graphics.point(1, 0), 1);
    EXPECT_EQ(m.graphics.point(2, 0), 0);
    EXPECT_EQ(p.images.screenBuffer[2] & 0xFF, 0xD0);
    // The active layer's tiles are in the quarters again.
    EXPECT_EQ(p.images.quarterBuffer[0][2], 0x0C);
    states()[3] = 'V';  // 0xC0 XOR 0x50 = 0x90: pixels 2, 1, 0, 0
    composeLayers(p, 0, 0, false);
    EXPECT_EQ(m.graphics.point(0, 0), 2);
    EXPECT_EQ(m.graphics.point(1, 0), 1);
    EXPECT_EQ(p.images.screenBuffer[2] & 0xFF, 0x90);
}

TEST_F(Layers, TheOverlaysStageLaysTheOverlayOverTheScreen) {
    p.images.screenBuffer[2] = 0x0050;  // pixels 0 and 1 colour 1
    m.graphics.pset({0, 0}, 2);
    p.screen.layersOn = 1;
    p.start.layerFirstLetter = "W";
    overlayDisplay(p);
    EXPECT_EQ(p.loop.overlayShown, 1);
    EXPECT_EQ(m.graphics.point(0, 0), 3);  // 2 OR 1
    p.start.layerFirstLetter = "V";
    overlayDisplay(p);
    EXPECT_EQ(m.graphics.point(0, 0), 2);  // 3 XOR 1
    EXPECT_EQ(m.graphics.point(1, 0), 0);
}

TEST_F(Layers, NewLayerTakesTheLowestHiddenOne) {
    m.graphics.pset({5, 5}, 3);
    takeReferenceCopy(p);
    states() = "VAHA" + std::string(61, 'H');  // layer 3 in use as well (odd, but taken)
    states()[3] = 'V';
    p.screen.activeLayer = 1;
    layerKey(std::string(1, '\x0c'));
    EXPECT_EQ(p.screen.layersOn, 1);
    EXPECT_EQ(p.screen.activeLayer, 2);
    EXPECT_EQ(states().substr(0, 5), "VVAVH");
    EXPECT_TRUE(fs::exists(work / "TILE.000"));  // the old layer written
    // The overlay now holds the old layer's picture; the new layer's quarters are empty.
    m.graphics.clear();
    m.graphics.put({0, 0}, p.images.screenBuffer, PutAction::pset);
    EXPECT_EQ(m.graphics.point(5, 5), 3);
    EXPECT_EQ(p.images.quarterBuffer[0][2 + 5 * 20 + 1], 0);
}

TEST_F(Layers, NewLayerWithAllLayersInUseChangesNothing) {
    states() = "VA" + std::string(63, 'V');
    layerKey(std::string(1, '\x0c'));
    EXPECT_EQ(p.screen.activeLayer, 1);
    EXPECT_EQ(states(), "VA" + std::string(63, 'V'));
}

TEST_F(Layers, JumpToInkOfTheActiveLayerOnlyMovesTheCursor) {
    p.cursor.cursorX = 100;
    p.cursor.cursorY = 50;
    m.graphics.pset({103, 50}, 2);
    takeReferenceCopy(p);
    layerKey(altJ);
    EXPECT_EQ(p.cursor.cursorX, 103);
    EXPECT_FLOAT_EQ(p.cursor.cursorY, 50);
    EXPECT_EQ(p.screen.activeLayer, 1);
    EXPECT_EQ(states().substr(0, 3), "VAH");
}

TEST_F(Layers, JumpFindsTheLayerOfTheInk) {
    // Layer 3 has colour 3 at (8, 0): byte 2 of the first row, pixel 0.
    writeTile("TILE.200", {0, 0, 0xC0});
    states() = "VAHV" + std::string(61, 'H');
    composeLayers(p, 0, 0, false);  // the overlay: layer 3
    p.cursor.cursorX = 4;
    p.cursor.cursorY = 2;
    layerKey(altJ);
    EXPECT_EQ(p.cursor.cursorX, 8);
    EXPECT_FLOAT_EQ(p.cursor.cursorY, 0);
    EXPECT_EQ(p.screen.activeLayer, 3);
    EXPECT_EQ(states().substr(0, 4), "VVHA");
    EXPECT_EQ(p.images.quarterBuffer[0][3], 0x00C0);
}

TEST_F(Layers, NoInkAnywhereChangesNoLayer) {
    layerKey(altJ);
    EXPECT_EQ(p.screen.activeLayer, 1);
    EXPECT_EQ(states().substr(0, 3), "VAH");
}

TEST_F(Layers, TheWayOutWritesAChangedBigPicture) {
    p.images.quarterBuffer[3][2] = 1;
    p.images.tilesChanged = 1;
    saveChangedLayers(p);  // a plain picture never was a big one: nothing
    EXPECT_EQ(tileCount(), 0u);
    p.picture.bigPictureOn = 1;
    saveChangedLayers(p);
    EXPECT_TRUE(fs::exists(work / "TILE.011"));
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

// The tile name of every layer at column 4, row 6 as the drive shows it: digits for
// layers 1..10, the upper-cased letters for 11..36, then the characters of codes 123..150,
// except that layer 38 ("|") and layer 41 (code 127), which no file name may hold, are
// "!" and "#".
std::string driveTileName(int layer) {
    char c;
    if (layer <= 10)
        c = static_cast<char>('0' + layer - 1);
    else if (layer <= 36)
        c = static_cast<char>('A' + layer - 11);
    else if (layer == 38)
        c = '!';
    else if (layer == 41)
        c = '#';
    else
        c = static_cast<char>(layer + 86);
    return std::string("TILE.") + c + "46";
}

// Ink on all 64 layers, saved as a big picture, the work drive emptied, the picture
// opened again: every layer's tile comes back under its own name with its own bytes.
TEST_F(Layers, EveryLayersTilesSurviveASaveAndOpen) {
    for (int layer = 1; layer <= 64; ++layer) {
        p.screen.activeLayer = static_cast<Int>(layer);
        loadViewTiles(p, layer, 6, 4);
        p.images.quarterBuffer[0][2] = static_cast<int16_t>(layer);
        p.images.quarterBuffer[0][1921] = static_cast<int16_t>(0x100 * layer);
        p.images.tilesChanged = 1;
        writeViewTiles(p);
    }
    ASSERT_EQ(tileCount(), 64u);
    for (int layer = 1; layer <= 64; ++layer) {
        Bytes rows(3840, 0);
        rows[0] = static_cast<uint8_t>(layer);
        rows[3839] = static_cast<uint8_t>(layer);
        EXPECT_EQ(read(driveTileName(layer)), tileFile(rows)) << layer;
    }
    p.screen.activeLayer = 1;
    p.screen.viewRow = p.screen.viewColumn = 0;
    p.picture.bigPictureOn = 1;
    p.msg.extraText[3] = "BACKUP";
    p.start.fileName = "C:ALL.PIC";
    savePicture(p);
    fs::remove_all(work);
    fs::create_directories(work);
    p.start.fileName = "C:ALL.PIC";
    loadPicture(p);
    ASSERT_EQ(tileCount(), 64u);
    for (int layer = 1; layer <= 64; ++layer) {
        ASSERT_TRUE(fs::exists(work / driveTileName(layer))) << layer;
        loadViewTiles(p, layer, 6, 4);
        EXPECT_EQ(p.images.quarterBuffer[0][2], layer) << layer;
        EXPECT_EQ(p.images.quarterBuffer[0][1921], 0x100 * layer) << layer;
        EXPECT_EQ(p.images.quarterBuffer[1][2], 0) << layer;
    }
    // Every layer with tiles is listed as shown again.
    for (int layer = 2; layer <= 64; ++layer) EXPECT_NE(states()[static_cast<size_t>(layer)], 'H');
}

// The saved big picture's tile blocks, from record 130 on: layer by layer, in each layer
// row by row and in each row column by column, whatever order the drive lists the files
// in; each block is the tile's name in a record of blanks and the tile file's first 31
// records; the four tiles of the active layer's view are not among them (the image holds
// them); and a file that only looks like a tile (no hex digits) is not carried.
TEST_F(Layers, ASavedBigPictureCarriesItsTilesInLayerRowColumnOrder) {
    struct Tile {
        const char* name;
        uint8_t mark;
    };
    // Written in an order of their own; the name is TILE.<layer><column><row>.
    const Tile tiles[] = {{"TILE.130", 4}, {"TILE.015", 3}, {"TILE.090", 1},
                          {"TILE.005", 2}, {"TILE.000", 9}, {"TILE.01G", 8}};
    for (const Tile& t : tiles) {
        Bytes rows(3840, 0);
        rows[0] = t.mark;
        writeTile(t.name, rows);
    }
    p.screen.activeLayer = 1;
    p.screen.viewRow = p.screen.viewColumn = 0;  // TILE.000 is in the view
    p.picture.bigPictureOn = 1;
    p.start.fileName = "C:ORDER.PIC";
    savePicture(p);
    const Bytes file = testing::readFileBytes(disk.drive / "ORDER.PIC");
    const size_t first = 129 * 128, block = 32 * 128;
    ASSERT_EQ(file.size(), first + 4 * block);
    const std::pair<const char*, uint8_t> expected[] = {
        {"TILE.090", 1}, {"TILE.005", 2}, {"TILE.015", 3}, {"TILE.130", 4}};
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = first + i * block;
        std::string name(expected[i].first);
        name.resize(128, ' ');
        EXPECT_EQ(std::string(file.begin() + static_cast<long>(at),
                              file.begin() + static_cast<long>(at + 128)),
                  name)
            << i;
        Bytes rows(3840, 0);
        rows[0] = expected[i].second;
        Bytes tile = tileFile(rows);
        tile.resize(31 * 128, 0);  // a 3852-byte tile file, padded to 31 records
        EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at + 128),
                        file.begin() + static_cast<long>(at + block)),
                  tile)
            << i;
    }
}

// ---- the program killed in the middle of its writes --------------------------------

// Runs `work` over and over in a child process and kills it (SIGKILL) at a different
// moment each round, after its first two complete runs (a view move there and back has
// written every tile once); `check` then looks at the drive.
template <typename Work, typename Check>
void killDuring(Work work, Check check) {
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            try {
                for (long i = 0;; ++i) {
                    work(i);
                    if (i == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(3);
                }
            } catch (...) {
                ::_exit(2);
            }
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child failed before its first run";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(200 + 397 * round % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        check();
    }
}

// Every tile is whole: a tile file's length, its header, and all of its 1920 data words
// the same (each run writes a quarter filled with one value).
void expectWholeTiles(const fs::path& work, size_t expected) {
    size_t tiles = 0;
    for (const auto& e : fs::directory_iterator(work)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.') continue;  // a temporary file of a save cut short
        ++tiles;
        const Bytes b = testing::readFileBytes(e.path());
        ASSERT_EQ(b.size(), 3852u) << name;
        ASSERT_EQ(Bytes(b.begin(), b.begin() + 11),
                  (Bytes{0xFD, 0, 0, 0, 0, 0x04, 0x0F, 0x40, 0x01, 0x60, 0x00}))
            << name;
        for (size_t i = 11; i < 11 + 3840; ++i) ASSERT_EQ(b[i], b[11]) << name << " byte " << i;
        ASSERT_NE(b[11], 0) << name;
    }
    EXPECT_EQ(tiles, expected);
}

void fillQuarters(Program& p, long i) {
    const auto v = static_cast<int16_t>(0x0101 * (1 + i % 200));
    for (auto& q : p.images.quarterBuffer) std::fill(q.begin() + 2, q.begin() + 2 + 1920, v);
    p.images.tilesChanged = 1;
}

TEST_F(Layers, AViewMoveCutShortLeavesEveryTileWhole) {
    killDuring(
        [&](long i) {
            fillQuarters(p, i);
            moveView(p, i % 2 == 0 ? 2 : 0, 0);
        },
        [&] { expectWholeTiles(work, 8); });
}

TEST_F(Layers, ASaveCutShortLeavesThePictureAndItsTilesWhole) {
    for (int row : {0, 2}) {
        fillQuarters(p, row);
        moveView(p, row, 0);
    }
    fillQuarters(p, 7);
    moveView(p, 4, 0);  // view (4, 0): the tiles of rows 0..3 go into the picture
    p.picture.bigPictureOn = 1;
    p.msg.extraText[3] = "BACKUP";
    const fs::path picture = disk.drive / "BIG.PIC";
    killDuring(
        [&](long i) {
            std::fill(m.video.bytes.begin(), m.video.bytes.end(),
                      static_cast<uint8_t>(1 + i % 200));
            p.start.fileName = "C:BIG.PIC";
            savePicture(p);
        },
        [&] {
            expectWholeTiles(work, 8);
            // The picture: the image (all one byte but the settings blocks), the filler,
            // and the eight tiles outside the view, each a name record and 31 records.
            const Bytes f = testing::readFileBytes(picture);
            ASSERT_EQ(f.size(), 16512u + 8 * 32 * 128);
            ASSERT_EQ(f[0], 0xFD);
            EXPECT_EQ(f[7], f[7 + 1000]);
            EXPECT_EQ(f[7], f[7 + 9000]);
            for (size_t t = 0; t < 8; ++t) {
                const size_t at = 16512 + t * 32 * 128;
                EXPECT_EQ(std::string(f.begin() + static_cast<long>(at),
                                      f.begin() + static_cast<long>(at) + 5),
                          "TILE.");
                EXPECT_EQ(f[at + 128], 0xFD);
                EXPECT_EQ(f[at + 128 + 11], f[at + 128 + 11 + 3839]);
            }
        });
}

}  // namespace
}  // namespace korv
