// The configuration file read by the whole program at start-up: the settings summary
// shows what the file holds, and a stored screen mode 2 is the mode the picture opens in.
// Texts are the shipped message file's; numbers print with a leading and a trailing
// blank; text cells are a character and an attribute, 160 bytes a row; in mode 2 a pixel
// x of row y is bit 7 - x mod 8 of byte (y / 2) x 80 + 2000h (y odd) + x / 8.
#include <gtest/gtest.h>

#include <fstream>

#include "run_app.h"
#include "support/screen_text.h"

namespace korv::e2e {
namespace {

std::string promptText(int n) {
    return shippedPromptText(n);
}

// A home whose start directory holds the shipped files, a help file and `config`.
fs::path homeWithConfig(const std::string& name, const std::string& config) {
    fs::path dir = freshDir("config-" + name);
    fs::path c = dir / "home" / "C";
    fs::create_directories(c);
    fs::copy(KORV_DATA_DIR, c, fs::copy_options::recursive);
    if (!fs::exists(c / "VANTORL.HLP")) writeText(c / "VANTORL.HLP", "");
    writeText(c / "VANTORL.CFG", config + "\r\n");
    return dir;
}

using testing::textRow;

TEST(ConfigFile, TheSummaryShowsTheStoredSettings) {
    fs::path dir =
        homeWithConfig("summary", "1,\"A:\\PICS\\\",25,\"A:\",0,.5,0,0,0,2,8,5,\"V\",5,0");
    AppRun r = runScript(dir, "");  // ends at the opening question
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    EXPECT_EQ(textRow(video, 3), promptText(108) + " C:");
    EXPECT_EQ(textRow(video, 4), promptText(109) + " A:\\PICS\\");
    EXPECT_EQ(textRow(video, 5), promptText(88) + "  25");
    EXPECT_EQ(textRow(video, 6), promptText(111) + " A:");
    EXPECT_EQ(textRow(video, 7), promptText(112) + "  .5");
}

TEST(ConfigFile, AStoredModeTwoOpensThePictureInIt) {
    fs::path dir = homeWithConfig("mode2", "2,\"B:\",10,\"B:\",0,2,0,0,0,2,8,5,\"V\",5,0");
    AppRun r = runScript(dir, "n\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<uint8_t> video = readBytes(dir / "video.bin");
    ASSERT_EQ(video.size(), 16384u);
    // The status text, read as 80 cells of the 640-pixel mode.
    EXPECT_NE(testing::bottomLine(video, 2).find(promptText(25)), std::string::npos)
        << testing::bottomLine(video, 2);
}

}  // namespace
}  // namespace korv::e2e
