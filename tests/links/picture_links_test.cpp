// Picture links on a program over a disk: the rectangle's edges, the once-only rule, the
// trail worked out by hand with its path entries, the mode-2 doubling, records that are
// not links, macro links with and without their file, the go-to-link command.
#include "links/picture_links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "macros/macro_files.h"
#include "program/file_names.h"
#include "store/picture_file.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::ProgramOnDisk;
namespace fs = std::filesystem;

// A link table record: type, left, top, right, bottom (16-bit little-endian), 8 name
// characters.
std::string record(int type, int left, int top, int right, int bottom, const std::string& name) {
    std::string r;
    for (int v : {type, left, top, right, bottom}) {
        r += static_cast<char>(v & 0xFF);
        r += static_cast<char>((v >> 8) & 0xFF);
    }
    return r + (name + std::string(8, ' ')).substr(0, 8);
}

// A table of blanks with link `n` (1-based) set.
std::string tableWith(int n, const std::string& rec) {
    std::string t(324, ' ');
    t.replace(static_cast<size_t>(18 * (n - 1)), 18, rec);
    return t;
}

struct Links : ::testing::Test {
    ProgramOnDisk disk{"links"};
    Program& p = disk.program;
    Machine& m = disk.machine;
    fs::path pics = disk.drive / "PICS";

    Links() {
        fs::create_directories(pics);
        m.setMode(1);
        p.start.startDrive = "C:";
        p.start.currentPath = "C:\\PICS\\";
        p.msg.fileExt[1] = "MAC";
        p.msg.fileExt[2] = "PIC";
        p.msg.fileExt[3] = "BLK";
        p.msg.fileExt[6] = "BLK";
        p.msg.fileExt[8] = "KEY";
        p.msg.promptText[125] = "#MENU";
        p.msg.promptText[126] = "#END";
        p.msg.promptText[127] = "#WAIT";
        // Pictures A, B, C, each of one byte value all over.
        picture("A.PIC", 0x11);
        picture("B.PIC", 0x22);
        picture("C.PIC", 0x33);
        // A is on the screen, opened by a link (its bare name remembered).
        p.start.fileName = "C:\\PICS\\A.PIC";
        resolveName(p);
        loadPicture(p);
        p.msg.lastFileName[2] = "A";
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(pics / name, std::ios::binary) << bytes;
    }
    void picture(const std::string& name, char fill) {
        write(name, std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, fill));
    }
    int shown() const { return m.video.bytes[0]; }
    void cursorAt(int x, Real y) {
        p.cursor.cursorX = static_cast<Int>(x);
        p.cursor.cursorY = y;
    }
};

TEST_F(Links, TheTrailLeadsFromAToBToCAndBackAgain) {
    p.picture.linkTable = tableWith(1, record(2, 10, 10, 20, 20, "B"));
    cursorAt(15, 15);
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(shown(), 0x22);
    // The first entry is A with the path that was current, ended by "|".
    EXPECT_EQ(p.names.linkTrail, "C:\\PICS\\A|");
    EXPECT_EQ(p.msg.lastFileName[2], "B");

    p.picture.linkTable = tableWith(3, record(2, 0, 100, 40, 120, "C"));
    cursorAt(39, 119);
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(shown(), 0x33);
    EXPECT_EQ(p.names.linkTrail, "C:\\PICS\\A|B|");

    EXPECT_EQ(linkTrailBack(p), Stage::keep);
    EXPECT_EQ(shown(), 0x22);
    EXPECT_EQ(p.names.linkTrail, "C:\\PICS\\A|");
    EXPECT_EQ(linkTrailBack(p), Stage::keep);
    EXPECT_EQ(shown(), 0x11);
    EXPECT_EQ(p.names.linkTrail, "");
    EXPECT_EQ(p.msg.lastFileName[2], "C:\\PICS\\A");
    // Nothing left to go back to.
    EXPECT_EQ(linkTrailBack(p), Stage::screenRefresh);
    EXPECT_EQ(shown(), 0x11);
}

TEST_F(Links, APathChangedOnTheWayIsRestoredGoingBack) {
    p.picture.linkTable = tableWith(1, record(2, 10, 10, 20, 20, "B"));
    cursorAt(15, 15);
    followLinkAtCursor(p);
    p.picture.linkTable = tableWith(1, record(2, 10, 10, 20, 20, "C"));
    followLinkAtCursor(p);
    // The set-up screen's path item changes currentPath through normalisePath.
    p.start.currentPath = normalisePath(p, "c:\\other");
    EXPECT_EQ(p.start.currentPath, "C:\\OTHER\\");
    EXPECT_EQ(p.names.linkTrail, "C:\\PICS\\A|B|=C:\\PICS\\|");
    // Back over the path entry: the path comes back, and B is found in it.
    EXPECT_EQ(linkTrailBack(p), Stage::keep);
    EXPECT_EQ(p.start.currentPath, "C:\\PICS\\");
    EXPECT_EQ(shown(), 0x22);
    EXPECT_EQ(p.names.linkTrail, "C:\\PICS\\A|");
}

TEST_F(Links, TheBottomCornersLeadHomeAndBack) {
    struct Case {
        int x, y, shows;  // the picture's byte afterwards; 0: Enter has no link meaning
    } cases[] = {{79, 182, 0x11},  {80, 182, 0},  {0, 191, 0x11},  {5, 181, 0},
                 {241, 182, 0x22}, {240, 182, 0}, {319, 191, 0x22}};
    for (const Case& c : cases) {
        p.start.fileName = "C:\\PICS\\C.PIC";
        resolveName(p);
        loadPicture(p);
        p.picture.linkTable = std::string(324, ' ');
        p.names.linkTrail = "C:\\PICS\\A|B|";
        cursorAt(c.x, static_cast<Real>(c.y));
        const std::optional<Stage> s = followLinkAtCursor(p);
        EXPECT_EQ(s.has_value(), c.shows != 0) << c.x << "," << c.y;
        EXPECT_EQ(shown(), c.shows != 0 ? c.shows : 0x33) << c.x << "," << c.y;
        if (c.shows == 0x11) {
            EXPECT_EQ(p.names.linkTrail, "");
        }
        if (c.shows == 0x22) {
            EXPECT_EQ(p.names.linkTrail, "C:\\PICS\\A|");
        }
    }
}

TEST_F(Links, TheRightColumnAndTheBottomRowAreOutside) {
    struct Case {
        int x, y;
        bool follows;
    } cases[] = {{10, 10, true},  {19, 19, true}, {20, 15, false},
                 {15, 20, false}, {9, 15, false}, {15, 9, false}};
    for (const Case& c : cases) {
        p.picture.linkTable = tableWith(5, record(2, 10, 10, 20, 20, "B"));
        p.tools.lastLink = -1;
        p.names.linkTrail.clear();
        cursorAt(c.x, c.y);
        EXPECT_EQ(followLinkAtCursor(p).has_value(), c.follows) << c.x << "," << c.y;
    }
}

TEST_F(Links, InModeTwoTheStoredColumnsAreDoubled) {
    m.setMode(2);
    p.screen.screenMode = 2;
    p.screen.screenWidth = 640;
    struct Case {
        int x;
        bool follows;
    } cases[] = {{19, false}, {20, true}, {39, true}, {40, false}};
    for (const Case& c : cases) {
        p.picture.linkTable = tableWith(1, record(2, 10, 10, 20, 20, "B"));
        p.tools.lastLink = -1;
        p.names.linkTrail.clear();
        cursorAt(c.x, 15);
        EXPECT_EQ(followLinkAtCursor(p).has_value(), c.follows) << c.x;
    }
}

TEST_F(Links, ABlockLinkPutsTheBlockOnceUntilTheStateIsReset) {
    // A block 8 bits (4 pixels) wide and 2 rows high, every pixel colour 3.
    write("DOT.BLK", std::string("\xFD\0\0\0\0\x06\0\x08\0\x02\0\xFF\xFF", 13));
    m.graphics.clear();
    p.picture.linkTable = tableWith(2, record(3, 30, 40, 50, 60, "DOT"));
    cursorAt(49, 59);
    auto block = [&] {
        int lit = 0;
        for (int y = 40; y <= 41; ++y)
            for (int x = 30; x <= 33; ++x) lit += m.graphics.point(x, y) == 3;
        return lit;
    };
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(block(), 8);
    EXPECT_EQ(m.graphics.point(34, 40), 0);
    EXPECT_EQ(m.graphics.point(30, 42), 0);
    // The same link again: not followed, Enter goes on with its other meanings.
    m.graphics.line({30, 40}, {33, 41}, 0, LineKind::filledBox);
    EXPECT_FALSE(followLinkAtCursor(p).has_value());
    EXPECT_EQ(block(), 0);
    // After the command state is reset it is followed again.
    p.tools.lastLink = -1;
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(block(), 8);
}

TEST_F(Links, RecordsThatAreNotLinksAreNotFollowed) {
    // A foreign picture's bytes: types outside 0..3; a deleted link (type 0, no name).
    std::string t;
    for (int i = 0; i < 324; ++i) t += static_cast<char>(0x41 + i % 50);
    t.replace(0, 18, record(7, 0, 0, 300, 190, "B"));
    t.replace(18, 18, record(-1, 0, 0, 300, 190, "B"));
    t.replace(36, 18, record(0, 0, 0, 300, 190, ""));
    p.picture.linkTable = t;
    cursorAt(150, 100);
    EXPECT_FALSE(followLinkAtCursor(p).has_value());
    EXPECT_EQ(shown(), 0x11);
    EXPECT_EQ(p.names.linkTrail, "");  // nothing was inside, so no trail was begun
    // Columns that double beyond the integer range in mode 2 are no error either.
    m.setMode(2);
    p.screen.screenMode = 2;
    p.screen.screenWidth = 640;
    p.picture.linkTable = tableWith(1, record(2, 20000, 0, 30000, 190, "B"));
    EXPECT_FALSE(followLinkAtCursor(p).has_value());
    p.picture.linkTable = tableWith(1, record(2, -30000, 0, 30000, 190, "B"));
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(shown(), 0x22);
    // A table cut short by a foreign file reads as blanks beyond its end.
    p.picture.linkTable = "xy";
    EXPECT_FALSE(followLinkAtCursor(p).has_value());
}

TEST_F(Links, AMissingPictureRaisesFileNotFoundAndLeavesTheTrail) {
    p.picture.linkTable = tableWith(1, record(2, 10, 10, 20, 20, "GONE"));
    cursorAt(15, 15);
    try {
        followLinkAtCursor(p);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::fileNotFound);
    }
    EXPECT_EQ(p.names.linkTrail, "");
    EXPECT_EQ(shown(), 0x11);
}

TEST_F(Links, AMacroLinkPlaysItsFileFromTheLinksCorner) {
    write("GO.MAC", "from file|1\r\n#END|1\r\n");
    p.picture.linkTable = tableWith(1, record(1, 10, 10, 20, 20, "GO"));
    cursorAt(15, 15);
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(p.cursor.cursorX, 10);
    EXPECT_EQ(p.cursor.cursorY, 10);
    ASSERT_GE(p.loop.playbackState, 1);
    readMacroItem(p);
    EXPECT_EQ(p.key.keyText, "from file");
}

TEST_F(Links, AMacroLinkWithoutItsFileFindsTheSectionInThePicturesKeyTable) {
    // A.KEY: the first 128 characters are skipped, so the early label is not seen.
    std::string early = ":GO.MAC\r\nearly|1\r\n#END|1\r\n";
    std::string table =
        early + std::string(128 - early.size(), 'x') + "\r\n:go.mac\r\nlate|1\r\n#END|1\r\n";
    write("A.KEY", table);
    p.msg.lastFileName[2] = "C:\\PICS\\A.PIC";
    p.picture.linkTable = tableWith(1, record(1, 10, 10, 20, 20, "GO"));
    cursorAt(15, 15);
    EXPECT_EQ(followLinkAtCursor(p), Stage::keep);
    EXPECT_EQ(p.macro.macroFromTable, 1);
    ASSERT_GE(p.loop.playbackState, 1);
    readMacroItem(p);
    EXPECT_EQ(p.key.keyText, "late");
}

TEST_F(Links, ADefinitionInModeTwoStoresFourColourColumns) {
    m.setMode(2);
    p.screen.screenMode = 2;
    p.screen.screenWidth = 640;
    p.msg.lastFileName[3] = "KEPT";
    // The corners (81, 30.6) and (41, 10.4): normalised, halved and rounded.
    p.cursor.anchorX = 81;
    p.cursor.anchorY = 30.6f;
    cursorAt(41, 10.4f);
    p.links.linkNo = 18;
    disk.typeKeys({"\r", "3", "\r", "d", "o", "t", "\r"});
    EXPECT_EQ(defineLink(p), Stage::undo);
    EXPECT_EQ(p.picture.linkTable.substr(17 * 18), record(3, 20, 10, 40, 31, "DOT"));
    EXPECT_EQ(p.picture.linkTable.substr(0, 17 * 18), std::string(17 * 18, ' '));
    EXPECT_EQ(p.links.linkNo, 1);  // after 18 comes 1
    EXPECT_EQ(p.links.linkType, 3);
    EXPECT_EQ(p.picture.linkChanged, 1);
    EXPECT_EQ(p.msg.lastFileName[3], "KEPT");  // the kind's remembered name stays
    EXPECT_EQ(p.loop.enterAction, 0);
}

TEST_F(Links, GoToLinkSendsTheCursorToTheTopLeftCorner) {
    p.picture.linkTable = tableWith(4, record(2, 33, 44, 60, 70, "B"));
    disk.typeKeys({"4", "\r"});
    goToLink(p);
    EXPECT_EQ(p.cursor.cursorX, 33);
    EXPECT_EQ(p.cursor.cursorY, 44);
    EXPECT_EQ(p.links.linkNo, 4);
    // In mode 2 the column is doubled.
    m.setMode(2);
    p.screen.screenMode = 2;
    p.screen.screenWidth = 640;
    disk.typeKeys({"\r"});  // the proposed number, 4
    goToLink(p);
    EXPECT_EQ(p.cursor.cursorX, 66);
    EXPECT_EQ(p.cursor.cursorY, 44);
    // A foreign corner far outside: the cursor stays on the screen, no overflow.
    p.picture.linkTable = tableWith(4, record(2, 30000, 44, 30001, 70, "B"));
    disk.typeKeys({"\r"});
    goToLink(p);
    EXPECT_GE(p.cursor.cursorX, 0);
    EXPECT_LT(p.cursor.cursorX, 640);
}

}  // namespace
}  // namespace korv
