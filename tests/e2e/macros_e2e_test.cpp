// Macros through the whole program: a command file named on the command line plays as a
// batch job, a recording made with Alt-K holds the lines worked out here by hand and
// plays back to the same picture, and a missing command file is reported while the
// program goes on.
#include <gtest/gtest.h>

#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

const std::string f2{'\0', '<'}, right{'\0', 'M'}, down{'\0', 'P'}, left{'\0', 'K'},
    upKey{'\0', 'H'}, altR{'\0', '\x13'}, altK{'\0', '%'};

std::string line(const std::string& item, int count) {
    return item + "|" + std::to_string(count) + "\r\n";
}

Pixels outline(int x0, int y0, int x1, int y1) {
    Pixels s;
    for (int x = x0; x <= x1; ++x) s.insert({{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; ++y) s.insert({{x0, y}, {x1, y}});
    return s;
}

Pixels filled(int x0, int y0, int x1, int y1) {
    Pixels s;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) s.insert({x, y});
    return s;
}

// The box of the F2 group from the start cursor (150,100) ten steps right and five down.
const std::string boxKeys =
    line(f2, 1) + line("r", 1) + line(right, 10) + line(down, 5) + line("\r", 1) + line("y", 1);

// A home whose data drive B: holds `files` (the current path without a configuration).
fs::path homeWith(const std::string& name, const std::string& file, const std::string& text) {
    fs::path dir = programHome("macros-" + name);
    fs::create_directories(dir / "home" / "B");
    writeText(dir / "home" / "B" / file, text);
    return dir;
}

TEST(CommandFile, PlaysToItsEndAsABatchJob) {
    // The box, then twenty steps right to (180,105) and a filled box four left and three
    // up: (176,102)-(180,105).  At level 3 the cursor is not drawn.
    const std::string text = boxKeys + line(right, 20) + line(f2, 1) + line(altR, 1) +
                             line(left, 4) + line(upKey, 3) + line("\r", 1) + line("y", 1);
    fs::path dir = homeWith("batch", "BOXES.MAC", text);
    AppRun r = runApp(dir, "--headless --home home --dump-video video.bin -- BOXES");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Pixels expected = outline(150, 100, 160, 105);
    expected.merge(filled(176, 102, 180, 105));
    EXPECT_EQ(litPixels(readBytes(dir / "video.bin")), expected);
}

TEST(CommandFile, AMissingFileIsReportedAndTheProgramGoesOn) {
    fs::path dir = programHome("macros-missing");
    writeText(dir / "script.keys", "Enter F2 r Right*10 Down*5 Enter y");
    AppRun r = runApp(dir,
                      "--headless --keys script.keys --home home --dump-video video.bin "
                      "--screenshot error.png -- NOSUCH");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The error screen went with its key; the box drawn after it is there, with the dot
    // cursor (XOR colour 3, two rows) at its corner.
    Pixels expected = outline(150, 100, 160, 105);
    expected.insert({160, 106});
    EXPECT_EQ(litPixels(readBytes(dir / "video.bin")), expected);
}

TEST(Recording, AltKRecordsRunsAndPlaysThemBack) {
    fs::path dir = programHome("macros-record");
    AppRun r = runScript(dir, "n Alt-K c \"REC\" Enter F2 r Right*10 Down*5 Enter y Alt-K e");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The recording starts with the menu mode (printed as a number: blank, digit,
    // blank); the Alt-K and the e that end it are its last items; the file is closed
    // with its end-of-file byte.
    const std::string expected = "#MENU| 0 \r\n" + boxKeys + line(altK, 1) + line("e", 1) + "\x1a";
    std::vector<uint8_t> bytes = readBytes(dir / "home" / "B" / "REC.MAC");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    // Played from the macro menu (level 1): the same box, the cursor drawn at its corner.
    fs::path again = homeWith("replay", "REC.MAC", expected);
    std::vector<uint8_t> video = videoAfter(again, "Alt-K r \"REC\" Enter");
    Pixels box = outline(150, 100, 160, 105);
    box.insert({160, 106});
    EXPECT_EQ(litPixels(video), box);
}

TEST(Recording, InTheMainLoopTildeIsUpAndBarIsLeftButInAPromptTheyAreText) {
    // From (150,100) "~" goes up to (150,99) and "|" three times left to (147,99): the
    // box (147,99)-(150,100), the cursor's two XOR rows on its left column.  They are
    // recorded as the cursor keys; typed into the file-name prompt they stay text.
    fs::path dir = programHome("macros-tilde");
    AppRun r = runScript(dir, "n Alt-K c \"T~\" Enter F2 r ~ | | | Enter y Alt-K e");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    EXPECT_EQ(litPixels(video), outline(147, 99, 150, 100));
    EXPECT_EQ(modeOnePixel(video, 147, 99), 2);  // 1 XOR 3
    std::vector<uint8_t> bytes = readBytes(dir / "home" / "B" / "T~.MAC");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "#MENU| 0 \r\n" + line(f2, 1) + line("r", 1) + line(upKey, 1) + line(left, 3) +
                  line("\r", 1) + line("y", 1) + line(altK, 1) + line("e", 1) + "\x1a");
}

TEST(Recording, APromptAnswerIsOneItemAndAnEmptyOneToo) {
    // The line width asked twice: "12" typed key by key is one item; Enter on the empty
    // field is an item with empty text.
    fs::path dir = programHome("macros-answers");
    AppRun r = runScript(dir, "n Alt-K c \"NUM\" Enter w \"12\" Enter w Enter Alt-K e");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> bytes = readBytes(dir / "home" / "B" / "NUM.MAC");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "#MENU| 0 \r\n" + line("w", 1) + line("12", 1) + line("w", 1) + line("", 1) +
                  line(altK, 1) + line("e", 1) + "\x1a");
}

// The files a session left: the picture saved with its caption and the batch file of
// F8 Alt-E.
void expectSameFiles(const fs::path& recorded, const fs::path& played) {
    const std::vector<uint8_t> picture = readBytes(recorded / "home" / "B" / "PIC1.PIC");
    ASSERT_EQ(picture.size(), 16392u);
    EXPECT_EQ(readBytes(played / "home" / "B" / "PIC1.PIC"), picture);
    const std::vector<uint8_t> batch = readBytes(recorded / "home" / "C" / "VTDOS.BAT");
    const std::vector<uint8_t> replayed = readBytes(played / "home" / "C" / "VTDOS.BAT");
    // The batch file's last line starts the program again with its own command tail.
    const std::string commands = "DIR\r\n\r\nC:\r\nCD \r\nVT ";
    EXPECT_EQ(std::string(batch.begin(), batch.end()).substr(0, commands.size()), commands);
    EXPECT_EQ(std::string(replayed.begin(), replayed.end()).substr(0, commands.size()), commands);
}

TEST(Recording, CaptionsDosLinesAndMeasurementsAreRecordedAndPlayBack) {
    // Colour 2 everywhere, then in colour 2 the area of (150,100)-(180,125): 31 x 26 =
    // 806 pixels around the centre (165, 112.5), with the key its result waits for (z);
    // a save with the caption HELLO; F8 Alt-E with one command line and the empty end.
    fs::path dir = homeWith("typed", "PATTERNS.IMG", "");
    fs::copy_file(fs::path(KORV_DATA_DIR) / "PATTERNS.IMG", dir / "home" / "B" / "PATTERNS.IMG",
                  fs::copy_options::overwrite_existing);
    AppRun r = runScript(dir,
                         "n Alt-K c \"SESSION\" Enter F5 P 2 Enter 1 Enter y F10 F1 c Right*30 "
                         "Down*25 Enter z F8 s \"PIC1\" Enter c \"HELLO\" Enter F8 Alt-E \"DIR\" "
                         "Enter Enter");
    ASSERT_EQ(r.exitCode, 3) << r.output;
    const std::vector<uint8_t> bytes = readBytes(dir / "home" / "B" / "SESSION.MAC");
    const std::string macro(bytes.begin(), bytes.end());
    const std::string typed = line("Area: 806 Centre  165 112.5", 1) +
                              line(std::string{'\0', 'B'}, 1) + line("s", 1) + line("PIC1", 1) +
                              line("c", 1) + line("HELLO", 1) + line(std::string{'\0', 'B'}, 1) +
                              line(std::string{'\0', '\x12'}, 1) + line("DIR", 1) + line("", 1);
    EXPECT_NE(macro.find(line("\r", 1) + typed), std::string::npos) << macro;

    // Played as a command file from a fresh home: the keyboard gives only the key the
    // measurement waits for.
    fs::path again = homeWith("typed-again", "SESSION.MAC", macro);
    fs::copy_file(fs::path(KORV_DATA_DIR) / "PATTERNS.IMG", again / "home" / "B" / "PATTERNS.IMG");
    writeText(again / "wait.keys", "z\n");
    AppRun played = runApp(again, "--headless --keys wait.keys --home home -- SESSION");
    ASSERT_EQ(played.exitCode, 3) << played.output;
    expectSameFiles(dir, again);
}

TEST(CommandFile, AMeasurementWithoutItsResultItemLeavesTheNextItemAlone) {
    // A file written without the result item: the save that follows the measurement
    // still comes from the file (y: no caption).
    const std::string text = line(std::string{'\0', 'D'}, 1) + line(std::string{'\0', ';'}, 1) +
                             line("c", 1) + line(right, 30) + line(down, 25) + line("\r", 1) +
                             line(std::string{'\0', 'B'}, 1) + line("s", 1) + line("PIC2", 1) +
                             line("y", 1);
    fs::path dir = homeWith("no-result", "OLD.MAC", text);
    writeText(dir / "wait.keys", "z\n");
    AppRun r = runApp(dir, "--headless --keys wait.keys --home home -- OLD");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readBytes(dir / "home" / "B" / "PIC2.PIC").size(), 16392u);
}

TEST(CommandFile, BinaryGarbageEndsCleanly) {
    // Random bytes, and random items of keys and counts: every run ends at the end of
    // the file (or where the garbage asks for a live key), never in a crash.
    for (uint32_t seed : {1u, 7u, 42u}) {
        uint32_t x = seed;
        auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 16; };
        std::string text;
        const std::string keys[] = {f2, right, down, "r", "\r", "y", "n", "*", ">", "#MENU", "5"};
        for (int i = 0; i < 3000; ++i) {
            if (next() % 8 == 0) {
                for (uint32_t n = next() % 20; n > 0; --n) text += static_cast<char>(next() & 255);
            } else {
                text += keys[next() % std::size(keys)] + "|" +
                        std::to_string(int(next() % 40) - 3) + "\r\n";
            }
        }
        fs::path dir = homeWith("garbage" + std::to_string(seed), "JUNK.MAC", text);
        AppRun r = runApp(dir, "--headless --home home --dump-video video.bin -- JUNK");
        EXPECT_EQ(r.exitCode, 0) << seed << ": " << r.output;
        EXPECT_EQ(readBytes(dir / "video.bin").size(), 16384u) << seed;
    }
}

TEST(CommandFile, TheShippedDemoPlaysToItsEnd) {
    // A first run copies DEMO.MAC to the data drive.  It sets the aspect to 1.2 (round
    // circles at 4:3), draws the box (90,60)-(150,100) in colour 1, floods its inside
    // with colour 2, a circle of radius 25 round (220,70), 25 pixels to each side and
    // 25 / 1.2 = 20.8 rows up and down, and a pentagon; then it pins its closing line on
    // the bottom line and the program waits for a key, which the empty script ends.
    fs::path dir = freshDir("macros-demo");
    fs::create_directories(dir / "home" / "C");
    fs::copy(KORV_DATA_DIR, dir / "home" / "C", fs::copy_options::recursive);
    writeStartConfig(dir / "home" / "C");
    AppRun r = runApp(dir, "--headless --home home --dump-video video.bin -- DEMO");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    EXPECT_EQ(modeOnePixel(video, 90, 60), 1);
    EXPECT_EQ(modeOnePixel(video, 150, 100), 1);
    EXPECT_EQ(modeOnePixel(video, 100, 70), 2);
    EXPECT_EQ(modeOnePixel(video, 149, 99), 2);
    EXPECT_EQ(modeOnePixel(video, 245, 70), 1);  // the circle's rightmost point
    EXPECT_EQ(modeOnePixel(video, 195, 70), 1);  // and its leftmost
    EXPECT_EQ(modeOnePixel(video, 220, 70), 0);
    int top = -1, bottom = -1;  // the circle's rows in its centre column
    for (int y = 40; y <= 100; ++y) {
        if (modeOnePixel(video, 220, y) == 1) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    EXPECT_GE(top, 48);
    EXPECT_LE(top, 50);
    EXPECT_GE(bottom, 90);
    EXPECT_LE(bottom, 92);
    EXPECT_FALSE(litPixels(video, 1).empty());
    int closingLine = 0;  // lit pixels of the bottom text row, rows 192..199
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < 320; ++x) closingLine += modeOnePixel(video, x, y) != 0;
    EXPECT_GT(closingLine, 200);
}

}  // namespace
}  // namespace korv::e2e
