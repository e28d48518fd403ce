// The F8 commands on a program over a scripted host: delete, rename, the directory
// listing, browsing, the backup keys and the reveal of Alt-F.
#include "files/file_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "program/key_reader.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::ProgramOnDisk;
namespace fs = std::filesystem;

const std::string enter = "\r", esc = "\x1b";
const std::string right = std::string("\0M", 2), endKey = std::string("\0O", 2);

struct FileMenu : ::testing::Test {
    ProgramOnDisk disk{"menu"};
    Program& p = disk.program;
    Machine& m = disk.machine;
    fs::path work = disk.mapWorkDrive();

    FileMenu() {
        p.start.currentPath = "C:\\";
        p.msg.fileExt[2] = "PIC";
        p.msg.extraText[2] = "VTIL";
        p.msg.extraText[3] = "BACKUP";
        p.screen.workMode = 2;
    }
    void type(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) disk.typeKeys({k});
    }
    std::optional<Stage> key(const std::string& k) {
        p.key.keyText = p.key.rawKey = k;
        decodeKey(p);
        return fileMenuKey(p);
    }
    void file(const std::string& name) const { std::ofstream(disk.drive / name) << "x"; }
};

TEST_F(FileMenu, DeleteAsksFirstAndANameWithoutExtensionMeansAll) {
    file("OLD.PIC");
    file("OLD.TXT");
    file("KEEP.TXT");
    type({enter});  // the offered letter is n
    EXPECT_EQ(key("k"), Stage::undo);
    EXPECT_TRUE(fs::exists(disk.drive / "OLD.PIC"));
    type({"y", "o", "l", "d", enter});
    EXPECT_EQ(key("k"), Stage::undo);
    EXPECT_FALSE(fs::exists(disk.drive / "OLD.PIC"));
    EXPECT_FALSE(fs::exists(disk.drive / "OLD.TXT"));
    EXPECT_TRUE(fs::exists(disk.drive / "KEEP.TXT"));
}

TEST_F(FileMenu, RenameTakesTheOldThenTheNewName) {
    file("A.TXT");
    type({"a", ".", "t", "x", "t", enter, "b", ".", "t", "x", "t", enter});
    EXPECT_EQ(key("K"), Stage::undo);
    EXPECT_FALSE(fs::exists(disk.drive / "A.TXT"));
    EXPECT_TRUE(fs::exists(disk.drive / "B.TXT"));
}

TEST_F(FileMenu, DirectoryListingWithEqualsMakesThePathCurrent) {
    fs::create_directories(disk.drive / "SUB");
    std::ofstream(disk.drive / "SUB" / "IN.PIC") << "x";
    type({"=", "c", ":", "\\", "s", "u", "b", enter, esc});
    EXPECT_THROW(key("d"), ContinueAt);
    EXPECT_EQ(p.start.currentPath, "C:\\SUB\\");
    EXPECT_EQ(m.dos.currentDirectory(2), "SUB");
    // The listing was on the screen while the question waited again: text row 1 lit.
    const std::vector<uint8_t>& shown = disk.host.frames.back();
    EXPECT_TRUE(
        std::any_of(shown.begin(), shown.begin() + 4 * 80, [](uint8_t b) { return b != 0; }));
    // A drive letter alone is made a drive.
    std::ofstream(work / "ON.B") << "x";
    type({"=", "b", enter, esc});
    EXPECT_THROW(key("d"), ContinueAt);
    EXPECT_EQ(p.start.currentPath, "B:");
}

TEST_F(FileMenu, BrowseStepsThroughThePicturesAndWraps) {
    // Three pictures, each with one pixel byte of its own.
    for (int i = 0; i < 3; ++i) {
        m.graphics.clear();
        m.video.bytes[static_cast<size_t>(i)] = 0xFF;
        p.start.fileName = std::string("P") + char('1' + i) + ".PIC";
        savePicture(p);
    }
    m.graphics.clear();
    // First entry, Right to the second, End to the last, Right wraps to the first.
    type({right, endKey, right, enter});
    std::vector<int> shown;
    EXPECT_EQ(key("O"), Stage::commandEnd);
    EXPECT_EQ(m.video.bytes[0], 0xFF);
    EXPECT_EQ(p.msg.lastFileName[2], "P1.PIC");
    EXPECT_EQ(p.picture.fileList, "P1.PIC      P2.PIC      P3.PIC      ");
    // The next browse starts at the picture chosen last; Esc ends it at undo.
    type({right, esc});
    EXPECT_EQ(key("O"), Stage::undo);
    EXPECT_EQ(m.video.bytes[1], 0xFF);
    EXPECT_EQ(p.picture.fileList, "");
}

TEST_F(FileMenu, BackupKeysLoadTheBackupsOfModesOneAndTwo) {
    m.video.bytes[7] = 0x42;
    p.screen.workMode = 1;
    immediateBackup(p);
    m.graphics.clear();
    p.backup.backupInterval = 4;
    // Ctrl-O switches the backups off until w: its open is left with Esc.
    type({esc});
    EXPECT_THROW(key("\x0f"), ContinueAt);
    EXPECT_EQ(p.backup.backupInterval, 0);
    EXPECT_EQ(key("w"), Stage::groupReset);
    EXPECT_EQ(m.video.bytes[7], 0x42);
    EXPECT_EQ(p.backup.backupInterval, 4);
    EXPECT_EQ(p.backup.backupCount, 2);    // 1, and the keeping of the copy counts
    EXPECT_THROW(key("W"), RuntimeError);  // no backup of work mode 2
}

TEST_F(FileMenu, BackupKeysKeepTheIntervalWhenBackupsWereNotSwitchedOff) {
    p.screen.workMode = 1;
    immediateBackup(p);
    p.backup.backupInterval = 5;
    EXPECT_EQ(key("w"), Stage::groupReset);
    EXPECT_EQ(p.backup.backupInterval, 5);
}

TEST_F(FileMenu, TypedNamesStayOnTheirDrive) {
    // ".." stops at the drive's root: the picture lands there, never above it.  (The dots
    // of ".." count as an extension, so none is added.)
    type({"c", ":", "\\", ".", ".", "\\", ".", ".", "\\", "o", "u", "t", enter, "y"});
    EXPECT_EQ(key("s"), Stage::undo);
    EXPECT_TRUE(fs::exists(disk.drive / "OUT"));
    EXPECT_FALSE(fs::exists(disk.drive.parent_path() / "OUT"));
}

TEST_F(FileMenu, SaveAndOpenNameThePictureAndClearItsUnsavedChanges) {
    // What the window shows in its title and asks about before closing.
    p.screen.workMode = 1;
    m.video.setPixel(5, 5, 1);
    takeReferenceCopy(p);
    EXPECT_TRUE(p.picture.unsavedChanges);
    type({"b", ":", "f", "i", "r", "s", "t", enter, "y"});
    EXPECT_EQ(key("s"), Stage::undo);
    EXPECT_FALSE(p.picture.unsavedChanges);
    EXPECT_EQ(p.picture.pictureFile, "B:FIRST.PIC");
    m.video.setPixel(9, 9, 2);
    takeReferenceCopy(p);
    EXPECT_TRUE(p.picture.unsavedChanges);
    type({"b", ":", "f", "i", "r", "s", "t", enter});
    EXPECT_EQ(key("o"), Stage::commandEnd);
    EXPECT_FALSE(p.picture.unsavedChanges);
    EXPECT_EQ(p.picture.pictureFile, "B:FIRST.PIC");
}

TEST_F(FileMenu, BlankWithRevealClearsThePictureAndItsLinks) {
    m.graphics.line({0, 0}, {319, 199}, 3, LineKind::filledBox);
    p.picture.linkTable = std::string(324, 'L');
    type({"2", enter});
    EXPECT_EQ(key(std::string("\0!", 2)), Stage::commandEnd);  // Alt-F
    for (int i = 0; i < 8000; ++i) ASSERT_EQ(m.video.bytes[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(p.picture.revealStyle, 2);
    EXPECT_EQ(p.picture.linkTable, std::string(324, ' '));
    EXPECT_EQ(p.images.blockImage[0], 0);
}

TEST_F(FileMenu, PrintKeysGoToThePrintingFamily) {
    // Ctrl-P is the printing family's rectangle print: the group closes and Enter in the
    // main loop prints.  A key of neither family brings the menu again.
    p.loop.commandGroup = 8;
    EXPECT_EQ(key(std::string(1, '\x10')), Stage::screenRefresh);
    EXPECT_EQ(p.loop.commandGroup, 0);
    EXPECT_EQ(p.loop.enterAction, 6);
    EXPECT_EQ(key("z"), std::nullopt);
}

}  // namespace
}  // namespace korv
