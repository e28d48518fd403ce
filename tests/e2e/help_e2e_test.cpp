// The help viewer in the whole program with the shipped help file: a pinned text lets ?
// open the help, the pages on the text screen are the file's records with the colours of
// the highlighting rule (above 128 blue, "<...>" brown, the rest light grey), and Esc
// brings back the picture in the graphics mode.  The file is read here by a reader of
// its own; text cells are a character and an attribute, 160 bytes a row.
#include <gtest/gtest.h>

#include "run_app.h"

namespace korv::e2e {
namespace {

fs::path helpHome(const std::string& name) {
    fs::path dir = freshDir("help-" + name);
    fs::path c = dir / "home" / "C";
    fs::create_directories(c);
    fs::copy(KORV_DATA_DIR, c, fs::copy_options::recursive);
    writeStartConfig(c);
    return dir;
}

// Record n of the shipped help file (79 characters; lines end in CR LF).
std::string helpRecord(int n) {
    std::vector<uint8_t> bytes = readBytes(fs::path(KORV_DATA_DIR) / "VANTORL.HLP");
    return std::string(bytes.begin() + (n - 1) * 81, bytes.begin() + (n - 1) * 81 + 79);
}

// The first page of topic 0 starts after the record named by the first index cell.
int firstPageStart() {
    return std::stoi(helpRecord(1).substr(0, 3));
}

// Runs the opening answer, a pinned text and `keys`; the dump is the screen at the end.
std::vector<uint8_t> run(const std::string& name, const std::string& keys) {
    fs::path dir = helpHome(name);
    AppRun r = runScript(dir, "n P \"note\" Enter " + keys + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readBytes(dir / "video.bin");
}

TEST(HelpViewer, PagesOfTheHelpFileWithTheirColours) {
    struct Case {
        const char* keys;
        int pageStart;  // relative to the first page
    } cases[] = {{"?", 0}, {"? PgDn", 24}, {"? PgDn PgUp PgUp", 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> video = run("page", c.keys);
        ASSERT_EQ(video.size(), 16384u) << c.keys;
        for (int row = 1; row <= 24; ++row) {
            const std::string text = helpRecord(firstPageStart() + c.pageStart + row);
            bool inName = false;
            for (int col = 0; col < 79; ++col) {
                const auto ch = static_cast<uint8_t>(text[static_cast<size_t>(col)]);
                if (ch == '<') inName = true;
                const int want = inName ? 6 : ch > 128 ? 1 : 7;
                if (ch == '>') inName = false;
                const size_t at = static_cast<size_t>((row - 1) * 160 + 2 * col);
                ASSERT_EQ(video[at], ch) << c.keys << " row " << row << " col " << col + 1;
                ASSERT_EQ(video[at + 1], want) << c.keys << " row " << row << " col " << col + 1;
            }
        }
    }
}

TEST(HelpViewer, EscBringsBackThePictureInTheGraphicsMode) {
    std::vector<uint8_t> video = run("esc", "? PgDn Esc");
    ASSERT_EQ(video.size(), 16384u);
    // The empty picture with the dot cursor at (150, 100) in colour 3: bits 3-2 of byte
    // 37 of rows 100 and 101.
    for (int y = 0; y < 192; ++y)
        for (int b = 0; b < 80; ++b) {
            const size_t at = static_cast<size_t>((y / 2) * 80 + (y % 2) * 0x2000 + b);
            const int want = (b == 37 && (y == 100 || y == 101)) ? 0x0C : 0;
            ASSERT_EQ(video[at], want) << "row " << y << " byte " << b;
        }
}

}  // namespace
}  // namespace korv::e2e
