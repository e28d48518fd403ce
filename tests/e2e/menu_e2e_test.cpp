// The menus of the shipped message file in the running program: a group opened by its
// function key or its number shows its title and the offered entry on the bottom line, an entry
// chosen there runs as the main-loop key it names, and H switches on the overview box of the
// groups. Expected texts come from data/VANTORL.TXT, pixels from the font and the box geometry.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "run_app.h"
#include "support/screen_text.h"
#include "video/font.h"

namespace korv::e2e {
namespace {

fs::path menuDir(const std::string& name) {
    return programHome("menu-" + name);
}

// Mode 1 video memory after the opening question is answered "n" and `keys` typed.
struct Shown {
    std::vector<uint8_t> bytes;

    int pixel(int x, int y) const { return testing::cgaPixel(bytes, x, y); }
    std::string row25() const { return testing::bottomLine(bytes); }

    std::set<std::pair<int, int>> lit() const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixel(x, y)) s.insert({x, y});
        return s;
    }
};

Shown runKeys(const std::string& name, const std::string& keys) {
    fs::path dir = menuDir(name);
    AppRun r = runScript(dir, "n " + keys + "\n");
    EXPECT_EQ(r.exitCode, 0) << keys << ": " << r.output;
    Shown s;
    s.bytes = readBytes(dir / "video.bin");
    if (s.bytes.size() != 16384) {
        ADD_FAILURE() << keys << ": no video dump";
        s.bytes.assign(16384, 0);
    }
    return s;
}

TEST(MenuProgram, GroupShowsItsTitleAndTheOfferedEntry) {
    // By function key, or by number: Space asks it; Left from 0 wraps to 13, twice more 11.
    struct Case {
        const char* keys;
        std::string title, hint;
    } cases[] = {
        {"F2", "F2 Boxes", "F2 boxes, grids"},
        {"F2 Right", "F2 Boxes", "[r]  rectangle"},
        {"F2 Right Right F3", "F3 Curves", "F3 circle/curve"},  // another function key
        // Enter in the overview box: the cursor (94, 12) on text row 2 opens group 2.
        {"H Tab Left*7 Up*11 Enter", "F2 Boxes", "F2 boxes, grids"},
        {"Space Left Enter", "13 More", "13 more keys"},
        {"Space Left Left Left Enter", "11 Cursor", "11 cursor/marks"},
        {"Space Left Left Left Enter Right", "11 Cursor", "[m]  mark"},
        {"Space Left Left Left Enter Right Right", "11 Cursor", "[Sm] mark go to mark"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string row = runKeys("title" + std::to_string(n++), c.keys).row25();
        EXPECT_EQ(row.substr(0, 12), c.title + std::string(12 - c.title.size(), ' ')) << c.keys;
        EXPECT_EQ(row.substr(12, 27), c.hint + std::string(27 - c.hint.size(), ' ')) << c.keys;
    }
}

TEST(MenuProgram, ChosenEntryRunsAsTheKeyItNames) {
    // Group 11, row 5 "+ bigger step": eight Rights walk row 2 (plain, Shift, Alt), row 3
    // (plain, Alt), row 4 (plain, Shift) to it.  Enter gives "+", the step becomes 2 and
    // Right moves the dot cursor from column 150 to 152.
    Shown s = runKeys("plus", "Space Left Left Left Enter Right*8 Enter Right");
    std::set<std::pair<int, int>> want = {{152, 100}, {152, 101}};
    EXPECT_EQ(s.lit(), want);
}

TEST(MenuProgram, HShowsTheOverviewBoxOfTheGroups) {
    Shown s = runKeys("overview", "H");
    // Each group's first line at its text row, in the box's inverted copy 3 pixels lower
    // and to the right: lit glyph pixels are 0 there, the rest 3.
    const std::pair<int, std::string> rows[] = {
        {1, "F1 transforms"}, {2, "F2 boxes, grids"}, {3, "F3 circle/curv"}};
    for (const auto& [row, text] : rows)
        for (size_t c = 0; c < 14 && c < text.size(); ++c)
            for (int r = 0; r < 8; ++r)
                for (int i = 0; i < 8; ++i) {
                    const int x = 8 * static_cast<int>(c) + i + 3, y = 8 * (row - 1) + r + 3;
                    const bool on = glyph(static_cast<uint8_t>(text[c]))[r] & (0x80 >> i);
                    EXPECT_EQ(s.pixel(x, y), on ? 0 : 3) << text << " " << x << "," << y;
                }
    // The outer outline in colour 1 around it: w = 126 - 8, bottom 80 + 5.
    EXPECT_EQ(s.pixel(0, 0), 1);
    EXPECT_EQ(s.pixel(123, 85), 1);
    // H again takes the box away: only the dot cursor is left.
    std::set<std::pair<int, int>> want = {{150, 100}, {150, 101}};
    EXPECT_EQ(runKeys("overview-off", "H H").lit(), want);
}

}  // namespace
}  // namespace korv::e2e
