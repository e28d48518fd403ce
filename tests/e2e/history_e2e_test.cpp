// The undo history through the whole program: Alt-- and Alt-= walk the kept results, the
// history comes back after a restart, a recorded macro with the keys plays back to the
// same picture, and the recovery picture of a closed window is offered at the next start.
#include <gtest/gtest.h>

#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

Pixels outline(int x0, int y0, int x1, int y1) {
    Pixels s;
    for (int x = x0; x <= x1; ++x) s.insert({{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; ++y) s.insert({{x0, y}, {x1, y}});
    return s;
}

// The dot cursor: two rows of XOR colour 3, lit over anything.
Pixels withCursor(Pixels under, int x, int y) {
    under.insert({{x, y}, {x, y + 1}});
    return under;
}

// Two boxes of the F2 group, kept: (150,100)-(160,105), then from its corner to (170,110).
const std::string twoBoxes = "F2 r Right*10 Down*5 Enter y F2 r Right*10 Down*5 Enter y ";
const Pixels first = outline(150, 100, 160, 105);
Pixels both() {
    Pixels s = first;
    s.merge(outline(160, 105, 170, 110));
    return s;
}

TEST(UndoHistory, AltMinusStepsBackAndAltEqualsForward) {
    struct Case {
        const char* keys;
        Pixels picture;
    };
    const Case cases[] = {
        {"Alt--", first},
        {"Alt-- Alt--", {}},
        {"Alt-- Alt-- Alt-- Alt--", {}},  // nothing before the empty picture: a beep
        {"Alt-- Alt-- Alt-=", first},
        {"Alt-- Alt-=", both()},
        // Esc after a step puts back the reference copy, which the step set too.
        {"Alt-- Esc Space", first},
    };
    int n = 0;
    for (const Case& c : cases) {
        fs::path dir = programHome("history-walk-" + std::to_string(n++));
        EXPECT_EQ(litPixels(videoAfter(dir, twoBoxes + c.keys)), withCursor(c.picture, 170, 110))
            << c.keys;
    }
}

TEST(UndoHistory, AKeepAfterStepsBackDropsTheStepsUndone) {
    fs::path dir = programHome("history-branch");
    // Back to the first box, a third box from (170,110) to (180,115); forward does nothing.
    const std::vector<uint8_t> v =
        videoAfter(dir, twoBoxes + "Alt-- F2 r Right*10 Down*5 Enter y Alt-= Alt-= Alt--");
    EXPECT_EQ(litPixels(v), withCursor(first, 180, 115));
}

TEST(UndoHistory, TheBottomLineSaysWhereTheWalkIs) {
    fs::path dir = programHome("history-line");
    AppRun r = runScript(dir, "n " + twoBoxes + "Alt--\n", "--screenshot shot.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The text is on the bottom line, rows 192..199; the picture rows above keep only the
    // first box and the cursor.
    const std::vector<uint8_t> v = readBytes(dir / "video.bin");
    Pixels area = litPixels(v);
    EXPECT_EQ(area, withCursor(first, 170, 110));
    int lit = 0;
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < 8 * 12; ++x) lit += modeOnePixel(v, x, y) != 0;
    EXPECT_GT(lit, 40);  // "undo 1 of 2" in the first twelve columns
}

TEST(UndoHistory, ARestartKeepsTheHistory) {
    fs::path dir = programHome("history-restart");
    ASSERT_EQ(runScript(dir, "n " + twoBoxes + "\n").exitCode, 0);
    EXPECT_TRUE(fs::exists(dir / "home" / "B" / "undo.history"));
    // The new start's empty picture is the newest step: two steps back, the first box.
    EXPECT_EQ(litPixels(videoAfter(dir, "Alt-- Alt--")), withCursor(first, 150, 100));
}

TEST(UndoHistory, ARecordedMacroWithTheKeysPlaysBackToTheSamePicture) {
    fs::path dir = programHome("history-macro");
    const std::vector<uint8_t> recorded =
        videoAfter(dir, "Alt-K c \"UNDO\" Enter " + twoBoxes + "Alt-- Alt-K e");
    const std::vector<uint8_t> file = readBytes(dir / "home" / "B" / "UNDO.MAC");
    const std::string text(file.begin(), file.end());
    EXPECT_NE(text.find(std::string{'\0', '\x82'} + "|1\r\n"), std::string::npos) << text;

    fs::path again = programHome("history-macro-replay");
    fs::create_directories(again / "home" / "B");
    fs::copy_file(dir / "home" / "B" / "UNDO.MAC", again / "home" / "B" / "UNDO.MAC");
    const std::vector<uint8_t> played = videoAfter(again, "Alt-K r \"UNDO\" Enter");
    EXPECT_EQ(litPixels(played), litPixels(recorded));
    EXPECT_EQ(litPixels(played), withCursor(first, 170, 110));
}

// A picture file as the closed window writes it: four pixels of colour 3 at (160..163, 100).
std::string recoveryPicture() {
    std::string b = std::string("\xFD\x00\xB8\x00\x00\x40\x00", 7);
    b[5] = 0x00;
    b[6] = 0x40;
    std::string video(16384, '\0');
    video[50 * 80 + 40] = '\xFF';
    return b + video;
}
const Pixels recovered = {{160, 100}, {161, 100}, {162, 100}, {163, 100}};

TEST(RecoveryPicture, IsOfferedOpenedAndRemovedOnceSaved) {
    fs::path dir = programHome("recovery-open");
    writeText(dir / "home" / "C" / "RECOVER.PIC", recoveryPicture());
    EXPECT_EQ(litPixels(videoAfter(dir, "y")), withCursor(recovered, 150, 100));
    EXPECT_TRUE(fs::exists(dir / "home" / "C" / "RECOVER.PIC"));  // not saved yet

    AppRun r = runScript(dir, "n y F8 s \"KEPT\" Enter y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "home" / "B" / "KEPT.PIC"));
    EXPECT_FALSE(fs::exists(dir / "home" / "C" / "RECOVER.PIC"));
}

TEST(RecoveryPicture, DeclinedIsRemovedAndTheStartIsEmpty) {
    fs::path dir = programHome("recovery-decline");
    writeText(dir / "home" / "C" / "RECOVER.PIC", recoveryPicture());
    EXPECT_EQ(litPixels(videoAfter(dir, "n")), withCursor({}, 150, 100));
    EXPECT_FALSE(fs::exists(dir / "home" / "C" / "RECOVER.PIC"));
}

TEST(RecoveryPicture, ACommandFileRunIsNotAsked) {
    fs::path dir = programHome("recovery-batch");
    writeText(dir / "home" / "C" / "RECOVER.PIC", recoveryPicture());
    fs::create_directories(dir / "home" / "B");
    writeText(dir / "home" / "B" / "NOTHING.MAC", "");
    AppRun r = runApp(dir, "--headless --home home --dump-video video.bin -- NOTHING");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(litPixels(readBytes(dir / "video.bin")).empty());
    EXPECT_TRUE(fs::exists(dir / "home" / "C" / "RECOVER.PIC"));
}

}  // namespace
}  // namespace korv::e2e
