// Start-up of the whole program headless: what a fresh home shows, the opening question
// once a help file is there, the command tail, print screen and the screenshot.  Texts are
// taken from the shipped message file by a reader of its own here; screens are laid out
// by hand: text cells of a character and an attribute, 160 bytes a row; graphics row y at
// (y / 2) x 80 plus 2000h for odd rows, a mode-1 pixel x in the two bits at
// 6 - 2 (x mod 4) of byte x / 4.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <fstream>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

const std::string banner = "KORVANTELIX   Version 3.75";

// The lines of the shipped message file.
std::vector<std::string> messageLines() {
    std::ifstream in(std::string(KORV_DATA_DIR) + "/VANTORL.TXT", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string promptText(int n) {
    return shippedPromptText(n);
}

// A home whose start directory holds the shipped data files, and a help file when asked:
// without one the program stops after its first screen.
fs::path homeDir(const std::string& name, bool withHelp) {
    fs::path dir = freshDir("start-" + name);
    fs::path c = dir / "home" / "C";
    fs::create_directories(c);
    fs::copy(KORV_DATA_DIR, c, fs::copy_options::recursive);
    if (withHelp) {
        if (!fs::exists(c / "VANTORL.HLP")) writeText(c / "VANTORL.HLP", "");
        writeStartConfig(c);
    } else {
        fs::remove(c / "VANTORL.HLP");
    }
    return dir;
}

using testing::textRow;

bool drawingAreaEmpty(const std::vector<uint8_t>& video) {
    for (int y = 0; y < 192; ++y)
        for (int b = 0; b < 80; ++b)
            if (video[(y / 2) * 80 + (y % 2) * 0x2000 + b]) return false;
    return true;
}

TEST(StartUp, FreshHomeShowsTheBannerAndTheMissingHelpText) {
    // A start directory without the help file (the shipped one removed): the program
    // ends with the next key (or when the script has none).
    for (const char* script : {"Esc", ""}) {
        fs::path dir = homeDir("fresh", false);
        AppRun r = runScript(dir, script);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::vector<uint8_t> video = readBytes(dir / "video.bin");
        ASSERT_EQ(video.size(), 16384u);
        EXPECT_EQ(textRow(video, 1), banner);
        EXPECT_EQ(textRow(video, 2), messageLines().back());
        EXPECT_EQ(textRow(video, 3), "");
    }
}

TEST(StartUp, WithTheHelpFileTheOpeningQuestionWaits) {
    fs::path dir = homeDir("question", true);
    AppRun r = runScript(dir, "");  // the run ends at the first key awaited
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    EXPECT_EQ(textRow(video, 1), banner);
    EXPECT_EQ(textRow(video, 2), "");
    EXPECT_EQ(textRow(video, 3), promptText(108) + " C:");
    EXPECT_EQ(textRow(video, 4), promptText(109) + " B:");
    EXPECT_EQ(textRow(video, 5), promptText(88) + "  10");
    EXPECT_EQ(textRow(video, 6), promptText(111) + " B:");
    EXPECT_EQ(textRow(video, 7), promptText(112) + "  1");
    EXPECT_EQ(textRow(video, 25), promptText(24) + " <syn> [s]");
}

TEST(StartUp, AnsweringTheQuestionSetsTheGraphicsMode) {
    fs::path dir = homeDir("answer", true);
    AppRun r = runScript(dir, "n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    // The dot cursor at (150, 100), two rows high, in colour 3: bits 3-2 of byte 4037.
    for (int y = 0; y < 192; ++y)
        for (int b = 0; b < 80; ++b) {
            int at = (y / 2) * 80 + (y % 2) * 0x2000 + b;
            int want = (b == 37 && (y == 100 || y == 101)) ? 0x0C : 0;
            ASSERT_EQ(video[at], want) << "row " << y << " byte " << b;
        }
}

TEST(StartUp, ChosenUnitsReachTheCoordinates) {
    // 64 units across 320 pixels: 5 pixels a unit, named "mm".  After one step right the
    // cursor is at (151, 100): 30.2 and 20 units, 1 pixel (0.2 units) from the mark at
    // the start position, at 0 degrees.  The width is 64 units, STR gives " 64", so the
    // coordinate pattern is "###.##"; the distance takes one digit more and the unit.
    fs::path dir = homeDir("units", true);
    AppRun r = runScript(dir, "y \"64\" Enter \"mm\" Enter Right");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    EXPECT_EQ(testing::bottomLine(video).substr(0, 28), " 30.20 20.00  0.200mm   0.00");
}

TEST(StartUp, CommandTailStartsWithoutTheQuestion) {
    // "/W" and a command file both set the graphics mode at once; the command file plays
    // fast, so the cursor is not drawn, and "/W" starts past the cursor drawing.  The
    // command file gets the macro extension; without a configuration file the current
    // path is empty, so it is looked for in the start directory.
    for (const char* tail : {"/W", "QUIET"}) {
        fs::path dir = homeDir("tail", false);
        writeText(dir / "home" / "C" / "QUIET.MAC", "");
        AppRun r = runScript(dir, "", std::string("-- ") + tail);
        ASSERT_EQ(r.exitCode, 0) << tail << ": " << r.output;
        std::vector<uint8_t> video = readBytes(dir / "video.bin");
        ASSERT_EQ(video.size(), 16384u);
        EXPECT_NE(textRow(video, 1), banner) << tail;
        EXPECT_TRUE(drawingAreaEmpty(video)) << tail;
    }
    // In small letters it is a command file's name, not the switch: there is no such
    // file, and the error screen says so.
    fs::path dir = homeDir("small", false);
    AppRun r = runScript(dir, "", "-- /w");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(drawingAreaEmpty(readBytes(dir / "video.bin")));
}

// Print screen reads the 80-column text screen back as characters: a line end (LF CR)
// first, then each row followed by LF CR, blank cells as blanks.
TEST(StartUp, PrintScreenOfTheFirstScreen) {
    fs::path dir = homeDir("print", false);
    AppRun r = runScript(dir, "PrintScreen Esc", "--printer lpt.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> printed = readBytes(dir / "lpt.txt");
    auto row = [](const std::string& s) { return s + std::string(80 - s.size(), ' ') + "\n\r"; };
    std::string expected = "\n\r" + row(banner) + row(messageLines().back()) + row("");
    ASSERT_GE(printed.size(), expected.size());
    EXPECT_EQ(std::string(printed.begin(), printed.begin() + expected.size()), expected);
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
    }
};

Png readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    p.width = image.width;
    p.height = image.height;
    return p;
}

// The screenshot is the 640 x 200 picture with every row doubled; a mode-1 pixel is two
// dots wide.  Background 16 selects the high-intensity set of palette 1, whose colour 3
// is white (FFFFFFh).
TEST(StartUp, ScreenshotShowsTheCursorInThePaletteColour) {
    fs::path dir = homeDir("shot", true);
    AppRun r = runScript(dir, "n", "--screenshot shot.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Png png = readPng(dir / "shot.png");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 400);
    for (int y : {200, 201, 202, 203})
        for (int x : {300, 301}) EXPECT_EQ(png.at(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(png.at(299, 200), 0u);
    EXPECT_EQ(png.at(302, 200), 0u);
    EXPECT_EQ(png.at(300, 204), 0u);
}

// A monitor look changes the screenshot only: green phosphor 33FF33h for white, the
// scanline rows at half (19 7F 19); video memory is the plain run's.  The window
// settings file does not reach a headless run's screenshot.
TEST(StartUp, MonitorLookShowsInTheScreenshotOnly) {
    fs::path dir = homeDir("look", true);
    fs::create_directories(dir / "xdg" / "korvantelix");
    writeText(dir / "xdg" / "korvantelix" / "window.conf", "monitor = amber\nscanlines = on\n");
    const std::string env = "XDG_CONFIG_HOME='" + (dir / "xdg").string() + "'";
    writeText(dir / "script.keys", "n");
    AppRun r = runApp(dir,
                      "--headless --keys script.keys --home home --dump-video plain.bin "
                      "--screenshot plain.png",
                      env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = runApp(dir,
               "--headless --keys script.keys --home home --dump-video green.bin "
               "--screenshot green.png --monitor green --scanlines",
               env);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readBytes(dir / "plain.bin"), readBytes(dir / "green.bin"));
    Png plain = readPng(dir / "plain.png"), green = readPng(dir / "green.png");
    ASSERT_EQ(green.height, 400);
    EXPECT_EQ(plain.at(300, 200), 0xFFFFFFu);
    EXPECT_EQ(green.at(300, 200), 0x33FF33u);
    EXPECT_EQ(green.at(300, 201), 0x197F19u);
    EXPECT_EQ(green.at(299, 200), 0u);
    EXPECT_EQ(runApp(dir, "--monitor blue").exitCode, 2);
}

}  // namespace
}  // namespace korv::e2e
