// The command groups run headless: a rectangle armed with F2 r follows the cursor and is
// drawn when F2 is pressed again, as Enter would; a group without commands yet shows its
// menu, lets the user walk it and leave.  Expected pixels are worked out by hand.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "run_app.h"

namespace korv::e2e {
namespace {

// The drawing area's lit pixels (mode 1) after the opening answer "n" and `keys`.
Pixels litAfter(const std::string& name, const std::string& keys) {
    fs::path dir = freshDir("groups-" + name);
    fs::path c = dir / "home" / "C";
    fs::create_directories(c);
    fs::copy(KORV_DATA_DIR, c, fs::copy_options::recursive | fs::copy_options::skip_existing);
    if (!fs::exists(c / "VANTORL.HLP")) writeText(c / "VANTORL.HLP", "");
    writeStartConfig(c);
    AppRun r = runScript(dir, "n " + keys + "\n");
    EXPECT_EQ(r.exitCode, 0) << keys << ": " << r.output;
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    Pixels lit;
    if (v.size() != 16384) {
        ADD_FAILURE() << keys << ": no video dump";
        return lit;
    }
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t b = v[static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x / 4)];
            if ((b >> (6 - 2 * (x % 4))) & 3) lit.insert({x, y});
        }
    return lit;
}

TEST(Groups, TheGroupKeyAgainDrawsThePendingRectangle) {
    // The box (150,100)-(160,105) in colour 1; the dot cursor drawn with XOR at (160,105)
    // after the command leaves that corner lit (colour 2) and lights (160,106).
    Pixels box;
    for (int x = 150; x <= 160; ++x) box.insert({{x, 100}, {x, 105}});
    for (int y = 100; y <= 105; ++y) box.insert({{150, y}, {160, y}});
    box.insert({160, 106});
    for (const char* finish : {"F2", "Enter"}) {
        std::string keys = std::string("F2 r Right*10 Down*5 ") + finish + " y";
        EXPECT_EQ(litAfter(std::string("box-") + finish, keys), box) << finish;
    }
}

TEST(Groups, AGroupWithoutCommandsIsWalkedAndLeft) {
    // The menu of F8 walked with the cursor keys and left with Esc: the cursor keys then
    // move the cursor again, three steps right of its start at (150, 100).
    Pixels dot = {{153, 100}, {153, 101}};
    EXPECT_EQ(litAfter("walk", "F8 Down Right Down d Esc Right*3"), dot);
}

}  // namespace
}  // namespace korv::e2e
