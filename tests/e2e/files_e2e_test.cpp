// The file menu in the program headless: a picture saved by a key script compared byte
// for byte with the file worked out here, opened again, and the way out to the operating
// system with its batch file.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_app.h"

namespace korv::e2e {
namespace {

using Bytes = std::vector<uint8_t>;

// Home with the shipped files on C: and an empty data drive B:.
fs::path filesDir(const std::string& name) {
    fs::path dir = programHome("files-" + name);
    fs::create_directories(dir / "home" / "B");
    return dir;
}

std::string chars(const Bytes& b, size_t from, size_t n) {
    return std::string(b.begin() + static_cast<long>(from),
                       b.begin() + static_cast<long>(from + n));
}

TEST(Files, SavedPictureIsTheVideoMemoryWithItsSettings) {
    fs::path dir = filesDir("save");
    // The whole drawing area flooded with colour 2, kept; then saved as B:FLOOD.PIC
    // without a caption.
    AppRun r = runScript(dir, "n F5 P 2 Enter 1 Enter y F8 s \"flood\" Enter y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes f = readBytes(dir / "home" / "B" / "FLOOD.PIC");
    ASSERT_EQ(f.size(), 16392u);
    Bytes want(16392, 0);
    want[0] = 0xFD;
    want[2] = 0xB8;
    want[6] = 0x40;
    want[16391] = 0x1A;
    // Rows 0..191 of colour 2 (every pixel 10 in binary), the bottom rows empty: row y
    // at 80 (y \ 2) + 8192 (y MOD 2).
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 80; ++c)
            want[static_cast<size_t>(7 + (y / 2) * 80 + (y % 2) * 8192 + c)] = 0xAA;
    for (size_t i = 0; i < 8000; ++i) EXPECT_EQ(f[7 + i], want[7 + i]) << "offset " << i;
    for (size_t i = 8192; i < 16192; ++i) EXPECT_EQ(f[7 + i], want[7 + i]) << "offset " << i;
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 7), Bytes(want.begin(), want.begin() + 7));
    EXPECT_EQ(f.back(), 0x1A);
    EXPECT_EQ(chars(f, 7 + 16193, 12), "KORVANTELIX1");
    // Unit scale 1 (pixels): 00 00 00 81; grid 5: 00 00 20 83.
    EXPECT_EQ(Bytes(f.begin() + 7 + 16192 + 18, f.begin() + 7 + 16192 + 26),
              (Bytes{0, 0, 0, 0x81, 0, 0, 0x20, 0x83}));
    EXPECT_EQ(chars(f, 7 + 16192 + 30, 162), std::string(162, ' '));
    EXPECT_EQ(chars(f, 7 + 8001, 9), std::string(9, ' '));
    EXPECT_EQ(chars(f, 7 + 8010, 5), std::string("T\0\0\0\0", 5));
    EXPECT_EQ(chars(f, 7 + 8030, 162), std::string(162, ' '));
}

TEST(Files, CaptionIsCentredOnTheBottomRowsOfTheSavedPicture) {
    fs::path dir = filesDir("caption");
    // A key other than Enter or y asks for the caption; "Hello" is 5 characters, so it
    // starts at column round((40 - 5) / 2) = 18: pixels 136..175.
    AppRun r = runScript(dir, "n F8 s \"cap\" Enter c \"Hello\" Enter\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes f = readBytes(dir / "home" / "B" / "CAP.PIC");
    ASSERT_EQ(f.size(), 16392u);
    const Bytes v(f.begin() + 7, f.begin() + 7 + 16384);
    int lit = 0, outside = 0;
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (modeOnePixel(v, x, y) != 0) {
                ++lit;
                if (x < 136 || x > 175) ++outside;
            }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(litPixels(v).empty());  // the drawing area stays empty
}

TEST(Files, OpenedPictureComesBackOnAClearedScreen) {
    fs::path dir = filesDir("open");
    AppRun r = runScript(
        dir, "n F5 P 2 Enter 1 Enter y F8 s \"flood\" Enter y F8 f y n F8 o \"flood\" Enter y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    Pixels two = litPixels(v, 2);
    // All of the drawing area but the two cursor pixels.
    EXPECT_GE(two.size(), 320u * 192 - 2);
}

TEST(Files, BrowseShowsThePicturesOneByOne) {
    fs::path dir = filesDir("browse");
    // P1 all colour 2, P2 all colour 1; a new picture; the browser's first entry is P1,
    // Right shows P2, Left P1 again, Left wraps to P2, Enter keeps it.
    AppRun r = runScript(dir,
                         "n F5 P 2 Enter 1 Enter y F8 s \"p1\" Enter y "
                         "F5 P 1 Enter 3 Enter y F8 s \"p2\" Enter y F8 f y n "
                         "F8 O Right Left Left Enter y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_GE(litPixels(v, 1).size(), 320u * 192 - 2);
}

TEST(Files, LeavingForDosWritesTheBatchFileAndEndsWithItsCode) {
    fs::path dir = filesDir("dos");
    AppRun r = runScript(dir, "n F8 Alt-E Esc \"dir\" Enter Enter\n");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    const Bytes b = readBytes(dir / "home" / "C" / "VTDOS.BAT");
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text.substr(0, text.find('\x1a')), "dir\r\n\r\nC:\r\nCD \r\nVT /W\r\n");
    // With no command tail a backup is written first, which "/W" opens on the way back.
    EXPECT_TRUE(fs::exists(dir / "home" / "B" / "BACKUP1.PIC"));
}

TEST(Files, AnEndRightAfterTheBackupKeyLeavesTheWholeNewBackup) {
    fs::path dir = filesDir("backup-end");
    writeText(dir / "home" / "B" / "BACKUP1.PIC", "an older backup\r\n");
    // The tenth keep writes the backup in the background, and the script ends with it.
    std::string keys = "n";
    for (int i = 0; i < 10; ++i) keys += " F2 r Right*2 Enter y";
    AppRun r = runScript(dir, keys + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes f = readBytes(dir / "home" / "B" / "BACKUP1.PIC");
    // A whole memory image of the video memory: FD, segment B800, offset 0, length 4000
    // (hex), the 16384 bytes and the end mark 1A.
    ASSERT_EQ(f.size(), 7u + 16384 + 1);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 7), (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(f.back(), 0x1A);
    EXPECT_TRUE(std::any_of(f.begin() + 7, f.begin() + 7 + 7680, [](uint8_t b) { return b != 0; }));
    for (const auto& e : fs::directory_iterator(dir / "home" / "B"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".korv-save-")) << e.path();
}

}  // namespace
}  // namespace korv::e2e
