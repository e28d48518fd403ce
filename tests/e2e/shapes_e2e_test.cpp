// The shapes of the F6 group run headless: recording with the cursor and Enter, the
// finish, the shape file and the brush freehand, checked in the dumped video memory
// against pixels worked out by hand and in the file the run leaves.
#include <gtest/gtest.h>

#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

// "$ 1" and "+ -": aspect 1 and one row per vertical step; the cursor starts at (150, 100).
const std::string squarePixels = "$ \"1\" Enter + - ";

void addRow(Pixels& s, int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) s.insert({x, y});
}

// The dot cursor's two pixels at (x, y) are left out of both sides.
Pixels withoutCursor(Pixels s, int x, int y) {
    s.erase({x, y});
    s.erase({x, y + 1});
    return s;
}

TEST(Shapes, LinesRecordedWithEnterAreDrawnAgainWhenFinished) {
    fs::path dir = programHome("shapes-lines");
    auto video = videoAfter(dir, squarePixels + "F6 l Right*40 Enter Down*30 Enter F6 e y");
    Pixels want;
    addRow(want, 150, 190, 100);
    for (int y = 100; y <= 130; ++y) want.insert({190, y});
    EXPECT_EQ(withoutCursor(litPixels(video), 190, 130), withoutCursor(want, 190, 130));
}

TEST(Shapes, TheShapeFileHoldsTheCountScaleAspectAndEveryPoint) {
    fs::path dir = programHome("shapes-file");
    videoAfter(dir, squarePixels + "F6 l Right*40 Enter Down*30 Enter F6 E \"TRI\" Enter y");
    std::vector<uint8_t> bytes = readBytes(dir / "home" / "B" / "TRI.SHP");
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(0, 7), "4,1,1\r\n");
    // Points 0..4, then the empty line and the end-of-file byte.
    size_t lines = 0;
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) ++lines;
    EXPECT_EQ(lines, 1u + 5u + 1u);
    // The first drawn point: column 150 in colour 1 (the start-up colour) as a dot,
    // 150 + 1024 + 8192, then row 100 in the next print zone.
    EXPECT_NE(text.find("\n 9366 " + std::string(8, ' ') + " 100 \r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "\r\n\x1a");
}

TEST(Shapes, TheBrushDrawsWhileItMovesAndNotWhilePaused) {
    fs::path dir = programHome("shapes-brush");
    auto video =
        videoAfter(dir, squarePixels + "F6 c Right*10 Space Right*10 Enter Right*10 Enter y");
    Pixels want;
    addRow(want, 150, 160, 100);
    addRow(want, 170, 180, 100);
    EXPECT_EQ(withoutCursor(litPixels(video), 180, 100), withoutCursor(want, 180, 100));
}

TEST(Shapes, BackspaceTakesTheLastPointAway) {
    fs::path dir = programHome("shapes-backspace");
    auto video =
        videoAfter(dir, squarePixels + "F6 l Right*40 Enter Down*30 Enter Backspace F6 e y");
    Pixels want;
    addRow(want, 150, 190, 100);
    EXPECT_EQ(withoutCursor(litPixels(video), 190, 100), withoutCursor(want, 190, 100));
}

// A shape file of a dot at (10, 10) and a line to (50, 10) in colour 1, read with o and
// stamped a quarter turn clockwise at the cursor (150, 100): the line runs down to row 140.
TEST(Shapes, AShapeReadFromItsFileIsStampedTurned) {
    fs::path dir = programHome("shapes-read");
    fs::create_directories(dir / "home" / "B");
    writeText(dir / "home" / "B" / "BAR.SHP",
              "3,1,1\r\n 0 , 0\r\n 0 , 0\r\n 9226 , 10\r\n 1074 , 10\r\n\r\n");
    auto video = videoAfter(dir, squarePixels + "F6 o \"BAR\" Enter \"90\" Enter \"1\" Enter p y");
    Pixels want;
    for (int y = 100; y <= 140; ++y) want.insert({150, y});
    EXPECT_EQ(withoutCursor(litPixels(video), 150, 100), withoutCursor(want, 150, 100));
}

}  // namespace
}  // namespace korv::e2e
