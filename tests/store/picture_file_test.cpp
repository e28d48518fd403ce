// Picture files: the layout worked out by hand from the file format (header, 16384 bytes of
// video memory, the two settings blocks), round trips, faults, the reference
// interpreter's BSAVE and BLOAD, the backups and the reveal orders.
#include "store/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <set>

#include "files/reveal.h"
#include "program/locations.h"
#include "store/strip.h"
#include "support/pcbasic.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::Bytes;
using testing::ProgramOnDisk;
namespace fs = std::filesystem;

constexpr size_t highAt = 7 + 16192;  // file byte of high position 0
constexpr size_t lowAt = 7 + 8000;

struct PictureFile : ::testing::Test {
    ProgramOnDisk disk{"picture"};
    Program& p = disk.program;
    Machine& m = disk.machine;
    fs::path work = disk.mapWorkDrive();

    PictureFile() {
        p.msg.fileExt[2] = "PIC";
        p.msg.extraText[2] = "VTIL";
        p.msg.extraText[3] = "BACKUP";
        p.msg.promptText[106] = "#STRIP";
        p.screen.workMode = 2;
    }

    Bytes file(const std::string& name) { return testing::readFileBytes(disk.drive / name); }
    void writeBytes(const fs::path& path, const Bytes& b) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    Bytes video() { return {m.video.bytes.begin(), m.video.bytes.end()}; }
    void save(const std::string& name) {
        p.start.fileName = name;
        savePicture(p);
    }
    void load(const std::string& name) {
        p.start.fileName = name;
        loadPicture(p);
    }
    // A few pixels drawn, among them in the bottom strip.
    void drawSomething() {
        m.graphics.line({0, 0}, {319, 199}, 3, LineKind::none);
        m.graphics.line({10, 190}, {40, 199}, 2, LineKind::filledBox);
        saveStrip(p);  // as the main loop keeps it while the status line covers it
    }
};

std::string chars(const Bytes& b, size_t from, size_t n) {
    return std::string(b.begin() + static_cast<long>(from),
                       b.begin() + static_cast<long>(from + n));
}

TEST_F(PictureFile, SavedLayoutByteForByte) {
    drawSomething();
    p.units.unitLabel = "cm";
    p.units.unitScale = 0.5f;
    p.units.gridSize = 10;
    p.screen.backgroundColour = 3;
    p.screen.paletteNumber = 0;
    p.picture.timePos = 0x0102;
    p.picture.datePos = 0x0201;
    p.picture.linkTable = std::string(100, 'a') + std::string(62, 'b') + std::string(162, 'c');
    p.status.stripSaved = -1;
    const Bytes pixels = video();
    save("PIC.PIC");
    const Bytes f = file("PIC.PIC");
    ASSERT_EQ(f.size(), 7u + 16384 + 1);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 7), (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(f.back(), 0x1A);
    // The displayed bytes are the picture's.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 8000, f.begin() + 7));
    EXPECT_TRUE(std::equal(pixels.begin() + 8192, pixels.begin() + 16192, f.begin() + 7 + 8192));
    // High block: signature, version, label padded to 5, 0.5 and 10 as MBF singles, the
    // colours as words, then the first 162 link characters.
    EXPECT_EQ(chars(f, highAt + 1, 17), "KORVANTELIX1cm   ");
    EXPECT_EQ(Bytes(f.begin() + highAt + 18, f.begin() + highAt + 30),
              (Bytes{0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x20, 0x84, 3, 0, 0, 0}));
    EXPECT_EQ(chars(f, highAt + 30, 162), std::string(100, 'a') + std::string(62, 'b'));
    // Low block: not big (blanks), "T" and the two positions, "T" for the pinned strip,
    // blanks, the last 162 link characters.
    EXPECT_EQ(chars(f, lowAt + 1, 9), std::string(9, ' '));
    EXPECT_EQ(Bytes(f.begin() + lowAt + 10, f.begin() + lowAt + 16),
              (Bytes{'T', 0x02, 0x01, 0x01, 0x02, 'T'}));
    EXPECT_EQ(chars(f, lowAt + 16, 14), std::string(14, ' '));
    EXPECT_EQ(chars(f, lowAt + 30, 162), std::string(162, 'c'));
    // Video offsets 8000 and 16192 are not used.
    EXPECT_EQ(f[lowAt], pixels[8000]);
    EXPECT_EQ(f[highAt], pixels[16192]);
}

TEST_F(PictureFile, PlainPictureHasBlankLinksAndNoStripMark) {
    save("PLAIN.PIC");
    const Bytes f = file("PLAIN.PIC");
    EXPECT_EQ(chars(f, lowAt + 1, 9), std::string(9, ' '));
    EXPECT_EQ(chars(f, lowAt + 10, 5), std::string("T\0\0\0\0", 5));
    EXPECT_EQ(chars(f, lowAt + 15, 177), std::string(177, ' '));
    EXPECT_EQ(chars(f, highAt + 30, 162), std::string(162, ' '));
}

TEST_F(PictureFile, BigPictureFieldsAreWrittenInTheLowBlock) {
    p.picture.bigPictureOn = 1;
    p.screen.viewRow = 3;
    p.screen.viewColumn = 5;
    p.screen.activeLayer = 12;
    save("BIG.PIC");
    const Bytes f = file("BIG.PIC");
    EXPECT_EQ(Bytes(f.begin() + lowAt + 1, f.begin() + lowAt + 10),
              (Bytes{'V', 4, 6, 130, 0, 'L', 12, 0, 'V'}));
    EXPECT_EQ(f.size(), 16392u);  // work mode 2: no tile blocks
}

TEST_F(PictureFile, SaveThenLoadGivesEverythingBack) {
    drawSomething();
    p.units.unitLabel = "inch ";
    p.units.unitScale = 2.25f;
    p.units.gridSize = 7.5f;
    p.screen.backgroundColour = 9;
    p.screen.paletteNumber = 0;
    p.picture.timePos = 1234;
    p.picture.datePos = -2;
    std::string links(324, ' ');
    for (size_t i = 0; i < links.size(); ++i) links[i] = static_cast<char>(33 + i % 90);
    p.picture.linkTable = links;
    p.picture.bigPictureOn = 1;
    p.screen.activeLayer = 7;
    p.status.stripSaved = -1;
    save("ROUND.PIC");
    const Bytes saved = video();

    m.graphics.clear();
    p.units = UnitState{};
    p.screen.backgroundColour = 16;
    p.screen.paletteNumber = 1;
    p.picture = PictureState{};
    p.screen.activeLayer = 1;
    p.loop.pinnedText.clear();
    load("ROUND.PIC");
    EXPECT_EQ(video(), saved);
    EXPECT_EQ(p.units.unitLabel, "inch ");
    EXPECT_EQ(p.units.unitScale, 2.25f);
    EXPECT_EQ(p.units.gridSize, 7.5f);
    EXPECT_EQ(p.screen.backgroundColour, 9);
    EXPECT_EQ(p.screen.paletteNumber, 0);
    EXPECT_EQ(p.picture.timePos, 1234);
    EXPECT_EQ(p.picture.datePos, -2);
    EXPECT_EQ(p.picture.linkTable, links);
    EXPECT_EQ(p.screen.activeLayer, 7);
    EXPECT_EQ(p.loop.pinnedText, "#STRIP");
    // No tile files on the work drive: every layer state is H but the active layer's.
    EXPECT_EQ(p.picture.layerStates, "V" + std::string(6, 'H') + "A" + std::string(57, 'H'));
    // The bottom rows were kept as the strip: putting it back on a cleared strip restores it.
    m.graphics.line({0, 192}, {319, 199}, 0, LineKind::filledBox);
    putStripBack(p);
    EXPECT_EQ(video(), saved);
}

TEST_F(PictureFile, ForeignSignatureLoadsPixelsAndKeepsTheSettings) {
    save("MINE.PIC");
    Bytes f = file("MINE.PIC");
    f[highAt + 1] = 'X';
    f[7 + 5] = 0x77;            // a pixel byte
    f[highAt + 18 + 3] = 0x90;  // another scale in the settings
    writeBytes(disk.drive / "OTHER.PIC", f);
    p.units.unitScale = 3;
    p.units.unitLabel = "mm";
    load("OTHER.PIC");
    EXPECT_EQ(m.video.bytes[5], 0x77);
    EXPECT_EQ(p.units.unitScale, 3);
    EXPECT_EQ(p.units.unitLabel, "mm");
}

TEST_F(PictureFile, BadFilesLeaveTheScreenAsItWas) {
    drawSomething();
    const Bytes before = video();
    Bytes good(7 + 16384, 0x55);
    good[0] = 0xFD;
    good[5] = 0x00;
    good[6] = 0x40;
    Bytes notImage = good;
    notImage[0] = 0xFE;
    writeBytes(disk.drive / "NOTIMG.PIC", notImage);
    Bytes shortFile(good.begin(), good.begin() + 9000);
    writeBytes(disk.drive / "SHORT.PIC", shortFile);
    Bytes tooLong = good;
    tooLong[5] = 0x01;
    tooLong[6] = 0x41;  // 16641 bytes announced
    tooLong.resize(7 + 16641, 0x55);
    writeBytes(disk.drive / "LONG.PIC", tooLong);
    writeBytes(disk.drive / "EMPTY.PIC", {});

    for (const char* name : {"NOTIMG.PIC", "EMPTY.PIC"}) {
        const size_t samples = disk.host.audio.size();
        load(name);
        EXPECT_GT(disk.host.audio.size(), samples) << name << ": a beep";
        EXPECT_EQ(video(), before) << name;
    }
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"SHORT.PIC", err::badFileMode},
                 {"LONG.PIC", err::illegalFunctionCall},
                 {"NONE.PIC", err::fileNotFound}};
    for (const Case& c : cases) {
        try {
            load(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, c.code) << c.name;
        }
        EXPECT_EQ(video(), before) << c.name;
    }
}

TEST_F(PictureFile, AFailedSaveKeepsTheOldFileWhole) {
    drawSomething();
    save("KEEP.PIC");
    const Bytes old = file("KEEP.PIC");
    m.graphics.clear();
    m.dos.io().failNext(HostOp::write, ENOSPC);
    try {
        save("KEEP.PIC");
        FAIL() << "the save went through";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::diskFull);
    }
    EXPECT_EQ(file("KEEP.PIC"), old);
    for (const auto& e : fs::directory_iterator(disk.drive))
        EXPECT_TRUE(e.is_directory() || e.path().filename() == "KEEP.PIC" ||
                    e.path().filename() == "VANTORL.E11")  // the fixture's configuration
            << e.path();
}

TEST_F(PictureFile, BigPictureCarriesItsTilesAndUnpacksThem) {
    p.screen.workMode = 1;
    p.picture.bigPictureOn = 1;
    p.screen.viewRow = 2;
    p.screen.viewColumn = 4;
    Bytes tile(3851);
    for (size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<uint8_t>(i * 7);
    writeBytes(work / "VTIL.023", tile);  // layer 1, column 2, row 3
    writeBytes(work / "VTIL.053", tile);  // in the view: the image holds it
    save("BIGT.PIC");
    const Bytes f = file("BIGT.PIC");
    ASSERT_EQ(f.size(), 16512u + 32 * 128);
    EXPECT_EQ(chars(f, 16512, 128), "VTIL.023" + std::string(120, ' '));
    EXPECT_TRUE(std::equal(tile.begin(), tile.end(), f.begin() + 16512 + 128));

    fs::remove(work / "VTIL.023");
    fs::remove(work / "VTIL.053");
    p.picture.bigPictureOn = 0;
    p.screen.viewRow = p.screen.viewColumn = 0;
    load("C:BIGT.PIC");
    // The reset of the work drive inside the unpacking ends the big-picture state until
    // the view's tiles are loaded again; the view is the stored one.
    EXPECT_EQ(p.picture.bigPictureOn, 0);
    EXPECT_EQ(p.screen.viewRow, 2);
    EXPECT_EQ(p.screen.viewColumn, 4);
    EXPECT_EQ(p.picture.extentColumn, 1);
    EXPECT_EQ(p.picture.extentRow, 2);
    const Bytes back = testing::readFileBytes(work / "VTIL.023");
    ASSERT_EQ(back.size(), 31u * 128);
    EXPECT_TRUE(std::equal(tile.begin(), tile.end(), back.begin()));
    EXPECT_FALSE(fs::exists(work / "VTIL.053"));
    // The tiles are the active layer 1's: it is A, the layers without tiles are H.
    EXPECT_EQ(p.picture.layerStates, "VA" + std::string(63, 'H'));

    // In work mode 2 the tiles are ignored, the image still loads.
    fs::remove(work / "VTIL.023");
    p.screen.workMode = 2;
    load("C:BIGT.PIC");
    EXPECT_FALSE(fs::exists(work / "VTIL.023"));
}

TEST_F(PictureFile, StoredTileNamesNeverLeaveTheWorkDrive) {
    p.screen.workMode = 1;
    p.picture.bigPictureOn = 1;
    writeBytes(work / "VTIL.023", Bytes(3851, 1));
    save("EVIL.PIC");
    Bytes f = file("EVIL.PIC");
    const std::string evil = "VTIL\\..";
    std::copy(evil.begin(), evil.end(), f.begin() + 16512);
    writeBytes(disk.drive / "EVIL.PIC", f);
    fs::remove(work / "VTIL.023");
    load("C:EVIL.PIC");
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator{}), 0);
}

TEST_F(PictureFile, BackupEveryIntervalKeptCommands) {
    p.backup.backupInterval = 3;
    p.backup.backupCount = 0;
    automaticBackup(p);
    automaticBackup(p);
    EXPECT_FALSE(fs::exists(work / "BACKUP2.PIC"));
    EXPECT_EQ(p.backup.backupCount, 2);
    p.picture.bigPictureOn = 1;
    automaticBackup(p);
    EXPECT_EQ(p.backup.backupCount, 0);
    const Bytes f = testing::readFileBytes(work / "BACKUP2.PIC");
    ASSERT_EQ(f.size(), 16392u);
    EXPECT_EQ(f[lowAt + 1], ' ');  // a backup is never a big picture
    EXPECT_EQ(p.picture.bigPictureOn, 1);

    p.screen.workMode = 3;
    immediateBackup(p);
    EXPECT_TRUE(fs::exists(work / "BACKUP3.PIC"));
    p.backup.backupInterval = 0;
    fs::remove(work / "BACKUP3.PIC");
    for (int i = 0; i < 5; ++i) automaticBackup(p);
    EXPECT_FALSE(fs::exists(work / "BACKUP3.PIC"));
}

// ---- the backups written by the background writer -----------------------------------------

struct BackgroundBackup : PictureFile {
    BackgroundBackup() {
        p.backup.backupInterval = 1;
        m.dos.setBackgroundSaves(true);
    }
    ~BackgroundBackup() override { m.dos.setBackgroundSaves(false); }
    // The backup's bytes as the next file service sees them (it waits for the writer).
    Bytes backup() {
        m.dos.resolve("B:BACKUP2.PIC", NameUse::file);
        return testing::readFileBytes(work / "BACKUP2.PIC");
    }
};

TEST_F(BackgroundBackup, WritesThePictureFileByteForByte) {
    if (!BackgroundSaves::available()) GTEST_SKIP() << "no threads";
    drawSomething();
    automaticBackup(p);
    EXPECT_EQ(p.backup.backupCount, 0);
    const Bytes pixels = video();  // with the settings blocks the save wrote into it
    const Bytes f = backup();
    // The memory image: FD, segment B800, offset 0, length 4000 (hex), the 16384 bytes,
    // the end mark 1A.
    ASSERT_EQ(f.size(), 7u + 16384 + 1);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 7), (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), f.begin() + 7));
    EXPECT_EQ(f.back(), 0x1A);
    EXPECT_EQ(chars(f, highAt + 1, 12), "KORVANTELIX1");
    EXPECT_EQ(chars(f, lowAt + 1, 9), std::string(9, ' '));  // never a big picture
    EXPECT_NO_THROW(reportBackgroundSaves(p));
}

TEST_F(BackgroundBackup, ANewBackupIsWhatTheNextFileServiceReads) {
    if (!BackgroundSaves::available()) GTEST_SKIP() << "no threads";
    automaticBackup(p);
    m.graphics.line({0, 0}, {100, 100}, 3, LineKind::filledBox);
    const Bytes drawn = video();
    automaticBackup(p);
    // Opened at once, as the restore from the backup opens it: the new picture comes back.
    m.graphics.clear();
    load("B:BACKUP2.PIC");
    const Bytes back = video();
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.begin() + 7680, back.begin()));
    EXPECT_TRUE(std::equal(drawn.begin() + 8192, drawn.begin() + 8192 + 7680, back.begin() + 8192));
}

TEST_F(BackgroundBackup, AFailureIsReportedAtTheNextKeyAndKeepsTheOldBackup) {
    if (!BackgroundSaves::available()) GTEST_SKIP() << "no threads";
    struct Case {
        HostOp op;
        int errnoValue;
        int code;
    } cases[] = {
        {HostOp::create, EACCES, err::permissionDenied},
        {HostOp::write, ENOSPC, err::diskFull},
        {HostOp::write, EIO, err::deviceIoError},
        {HostOp::rename, EIO, err::deviceIoError},
    };
    automaticBackup(p);
    const Bytes old = backup();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        m.graphics.line({0, 0}, {50, 50}, 2, LineKind::filledBox);
        m.dos.io().failNext(c.op, c.errnoValue);
        m.errors.location = static_cast<int>(Location::pictureSave);
        automaticBackup(p);  // the key that made it goes on
        m.errors.location = 0;
        p.start.fileName = "OTHER";
        try {
            reportBackgroundSaves(p);
            ADD_FAILURE() << "the failure was not reported";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_EQ(e.location, static_cast<int>(Location::pictureSave));
            EXPECT_EQ(m.errors.hostErrno, c.errnoValue);
            EXPECT_EQ(p.start.fileName, "BACKUP2.PIC");  // the name the error screen shows
        }
        EXPECT_NO_THROW(reportBackgroundSaves(p));  // reported once
        EXPECT_EQ(backup(), old);
        for (const auto& e : fs::directory_iterator(work))
            EXPECT_FALSE(isSaveTemporary(e.path().filename().string())) << e.path();
    }
}

TEST_F(BackgroundBackup, ARealFailureOfTheWriterIsReportedToo) {
    if (!BackgroundSaves::available()) GTEST_SKIP() << "no threads";
    automaticBackup(p);
    const Bytes old = backup();
    // The target replaced by a folder: the writer's rename fails on its own thread.
    fs::rename(work / "BACKUP2.PIC", work / "KEPT.PIC");
    fs::create_directories(work / "BACKUP2.PIC" / "INSIDE");
    m.graphics.line({0, 0}, {50, 50}, 2, LineKind::filledBox);
    p.start.fileName = "B:BACKUP2.PIC";
    try {
        m.dos.saveInBackground(m.dos.resolve(p.start.fileName, NameUse::file), Bytes(10, 1),
                               {"B:BACKUP2.PIC", 0, false});
        reportBackgroundSaves(p);
        ADD_FAILURE() << "the failure was not reported";
    } catch (const RuntimeError&) {
    }
    EXPECT_TRUE(fs::is_directory(work / "BACKUP2.PIC" / "INSIDE"));
    EXPECT_EQ(testing::readFileBytes(work / "KEPT.PIC"), old);
}

TEST_F(BackgroundBackup, TheEndOfARunWaitsForTheWriter) {
    if (!BackgroundSaves::available()) GTEST_SKIP() << "no threads";
    drawSomething();
    automaticBackup(p);
    const Bytes pixels = video();
    endBackgroundSaves(p);
    EXPECT_FALSE(m.dos.backgroundSaves());
    const Bytes f = testing::readFileBytes(work / "BACKUP2.PIC");
    ASSERT_EQ(f.size(), 7u + 16384 + 1);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), f.begin() + 7));
}

TEST(Reveal, EachStyleVisitsTheBytesInItsOrder) {
    struct Case {
        int style;
        size_t count;
        std::vector<int> first, last;
    } cases[] = {
        {1, 16384, {0, 1301, 2602}, {(1301 * 16383) % 16384}},
        {2, 16384, {0, 8192, 1, 8193}, {8191, 16383}},
        {3, 16384, {8191, 16383, 8190}, {0, 8192}},
        // By byte columns while the offset is below 8191: 8191 and 16383 are left out.
        {4, 16382, {0, 8192, 80, 8272}, {8159, 16351}},
        {5, 16382, {79, 8271, 159}, {8160, 16352}},
    };
    for (const Case& c : cases) {
        const std::vector<int> order = revealOrder(c.style);
        ASSERT_EQ(order.size(), c.count) << c.style;
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), order.begin())) << c.style;
        EXPECT_TRUE(std::equal(c.last.begin(), c.last.end(),
                               order.end() - static_cast<long>(c.last.size())))
            << c.style;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), c.count) << c.style;
    }
}

// ---- the reference interpreter -------------------------------------------------------

TEST_F(PictureFile, PlainBsaveOfTheReferenceInterpreterLoads) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    auto out = testing::runPcbasic(
        "10 SCREEN 1\n20 LINE (5,5)-(100,60),2,BF\n30 CIRCLE (200,100),40,3\n"
        "40 DEF SEG=&HB800: BSAVE \"REF.PIC\",0,16384\n");
    ASSERT_TRUE(out.count("REF.PIC"));
    writeBytes(disk.drive / "REF.PIC", out["REF.PIC"]);
    p.units.unitScale = 4;
    load("REF.PIC");
    EXPECT_EQ(video(), testing::videoFromBsave(out["REF.PIC"]));
    EXPECT_EQ(p.units.unitScale, 4);  // no settings in it: the current ones stay
}

TEST_F(PictureFile, SavedPictureLoadsWithBloadInTheReferenceInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    drawSomething();
    save("OURS.PIC");
    auto out = testing::runPcbasic(
        "10 SCREEN 1\n20 DEF SEG=&HB800: BLOAD \"OURS.PIC\",0\n30 BSAVE \"BACK.PIC\",0,16384\n",
        {{"OURS.PIC", file("OURS.PIC")}});
    ASSERT_TRUE(out.count("BACK.PIC"));
    const Bytes back = testing::videoFromBsave(out["BACK.PIC"]);
    ASSERT_EQ(back.size(), 16384u);
    const Bytes ours = video();
    // The interpreter keeps only the displayed bytes of the card: the pixels are compared.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 8000, ours.begin()));
    EXPECT_TRUE(std::equal(back.begin() + 8192, back.begin() + 16192, ours.begin() + 8192));
}

}  // namespace
}  // namespace korv
