// Picture links in the program headless: a link defined on a picture, saved with it when
// it is followed, followed back along the trail; a link to a missing picture; the link
// numbers proposed in turn.  Expected bytes are worked out here from the record layout:
// type, left, top, right, bottom as 16-bit little-endian words, then 8 name characters.
#include <gtest/gtest.h>

#include "run_app.h"

namespace korv::e2e {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t header = 7;  // the memory image's header before video memory

fs::path linksDir(const std::string& name) {
    fs::path dir = programHome("links-" + name);
    fs::create_directories(dir / "home" / "B");
    return dir;
}

// A picture file of video memory whose rows 0..99 are colour 1 in columns 0..159.
void writeTopLeftPicture(const fs::path& file) {
    Bytes f(header + 16384, 0);
    f[0] = 0xFD;
    f[2] = 0xB8;
    f[6] = 0x40;
    for (int y = 0; y < 100; ++y)
        for (int c = 0; c < 40; ++c)
            f[header + static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + c)] = 0x55;
    f.push_back(0x1A);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

// Character k (1-based) of the link table in a picture file: 1..162 at positions
// 30..191 of the high block (16193..), 163..324 at positions 30..191 of the low block.
size_t linkChar(int k) {
    return header + (k <= 162 ? 16193 + 29 + static_cast<size_t>(k - 1)
                              : 8001 + 29 + static_cast<size_t>(k - 163));
}

std::string record(const Bytes& f, int n) {
    std::string r;
    for (int k = 18 * n - 17; k <= 18 * n; ++k) r += static_cast<char>(f[linkChar(k)]);
    return r;
}

std::string rec(int type, int left, int top, int right, int bottom, const std::string& name) {
    std::string r;
    for (int v : {type, left, top, right, bottom}) {
        r += static_cast<char>(v & 0xFF);
        r += static_cast<char>((v >> 8) & 0xFF);
    }
    return r + (name + std::string(8, ' ')).substr(0, 8);
}

// The pixels of rows 0..lastRow that differ from `colour` inside the
// rectangle (0,0)-(right,bottom) or from `outside` elsewhere, leaving out the cursor's
// neighbourhood.
int wrongPixels(const Bytes& v, int right, int bottom, int colour, int outside, int cx, int cy,
                int lastRow = 191) {
    int wrong = 0;
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x < 320; ++x) {
            if (std::abs(x - cx) <= 4 && std::abs(y - cy) <= 4) continue;
            const int want = x <= right && y <= bottom ? colour : outside;
            if (modeOnePixel(v, x, y) != want) ++wrong;
        }
    return wrong;
}

// Picture A: the drawing area flooded with colour 2, saved as B:PICA.PIC; then the
// macro menu's t at the cursor (150, 100) and Enter at (160, 110) define link 1 of type 2
// (the defaults) to PICB.  The cursor goes back to (155, 105), inside the link.  (The
// opening question's answer comes first.)
const std::string defineOnA =
    "F5 P 2 Enter 1 Enter y F8 s \"pica\" Enter y Alt-K t Right*10 Down*10 Enter Enter "
    "Enter \"picb\" Enter Left*5 Up*5 ";

TEST(Links, DefinedLinkIsSavedWithThePictureFollowedAndFollowedBack) {
    fs::path dir = linksDir("follow");
    writeTopLeftPicture(dir / "home" / "B" / "PICB.PIC");
    // Enter follows the link: A is saved with its new link, B comes on the screen.
    const Bytes onB = videoAfter(dir, defineOnA + "Enter");
    EXPECT_EQ(wrongPixels(onB, 159, 99, 1, 0, 155, 105, 183), 0);
    const Bytes a = readBytes(dir / "home" / "B" / "PICA.PIC");
    ASSERT_EQ(a.size(), 16392u);
    EXPECT_EQ(record(a, 1), rec(2, 150, 100, 160, 110, "PICB"));
    for (int n = 2; n <= 18; ++n) EXPECT_EQ(record(a, n), std::string(18, ' ')) << n;
    // The saved picture is the flood without the cursor, the list or the rubber band.
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(a[header + static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + c)], 0xAA)
                << y;
    // The trail is shown by HOME at the left of text row 24 (rows 184..191), BACK at the
    // right, both in B's empty bottom rows.
    int home = 0, back = 0;
    for (int y = 184; y < 192; ++y)
        for (int x = 0; x < 320; ++x)
            if (modeOnePixel(onB, x, y) != 0) {
                if (x < 40) ++home;
                if (x >= 280) ++back;
            }
    EXPECT_GT(home, 10);
    EXPECT_GT(back, 10);

    // Backspace: back to A, loaded from its file; the trail is empty again, so the labels
    // are gone and row 184..191 show the flood.
    fs::path again = linksDir("back");
    writeTopLeftPicture(again / "home" / "B" / "PICB.PIC");
    const Bytes onA = videoAfter(again, defineOnA + "Enter Backspace");
    EXPECT_EQ(wrongPixels(onA, 319, 191, 2, 2, 155, 105), 0);
    // Backspace without a trail does nothing more.
    fs::path twice = linksDir("twice");
    writeTopLeftPicture(twice / "home" / "B" / "PICB.PIC");
    const Bytes still = videoAfter(twice, defineOnA + "Enter Backspace Backspace");
    EXPECT_EQ(wrongPixels(still, 319, 191, 2, 2, 155, 105), 0);
    // And Enter in the saved link leads to B again.
    fs::path round = linksDir("round");
    writeTopLeftPicture(round / "home" / "B" / "PICB.PIC");
    const Bytes onBAgain = videoAfter(round, defineOnA + "Enter Backspace Enter");
    EXPECT_EQ(wrongPixels(onBAgain, 159, 99, 1, 0, 155, 105, 183), 0);
}

TEST(Links, APictureWithoutANameIsAskedForOneBeforeTheLinkIsFollowed) {
    fs::path dir = linksDir("unnamed");
    writeTopLeftPicture(dir / "home" / "B" / "PICB.PIC");
    // A box drawn on the new picture, never saved; the link from (150, 100) to
    // (160, 110) is followed at once, and the name the save asks for is "pica".  The
    // cursor then moves on to (175, 105) on B.
    const Bytes v = videoAfter(dir,
                               "F2 r Right*4 Down*4 Enter y Alt-K t Right*6 Down*6 Enter Enter "
                               "Enter \"picb\" Enter Left*5 Up*5 Enter \"pica\" Enter Right*20");
    EXPECT_EQ(wrongPixels(v, 159, 99, 1, 0, 175, 105, 183), 0);  // no cursor left behind
    const Bytes a = readBytes(dir / "home" / "B" / "PICA.PIC");
    ASSERT_EQ(a.size(), 16392u);
    EXPECT_EQ(record(a, 1), rec(2, 154, 104, 160, 110, "PICB"));
    // The box (150, 100)-(154, 104) in the drawing colour (1 at start) is in the saved picture.
    const Bytes image(a.begin() + header, a.begin() + header + 16384);
    EXPECT_EQ(modeOnePixel(image, 150, 100), 1);
    EXPECT_EQ(modeOnePixel(image, 154, 104), 1);
    EXPECT_EQ(modeOnePixel(image, 152, 102), 0);
}

TEST(Links, TheHomeCornerLeadsToTheFirstPicture) {
    fs::path dir = linksDir("home");
    writeTopLeftPicture(dir / "home" / "B" / "PICB.PIC");
    // From B the cursor goes to (5, 185): below row 182 and left of column 80.
    const Bytes v = videoAfter(dir, defineOnA + "Enter Left*150 Down*80 Enter");
    EXPECT_EQ(wrongPixels(v, 319, 191, 2, 2, 5, 185), 0);
}

TEST(Links, LinkToAMissingPictureShowsTheErrorAndStaysOnThePicture) {
    fs::path dir = linksDir("missing");
    AppRun r = runScript(
        dir,
        "n F5 P 2 Enter 1 Enter y F8 s \"pica\" Enter y Alt-K t Right*10 Down*10 Enter Enter "
        "Enter \"nothere\" Enter Left*5 Up*5 Enter Space\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    // A is still on the screen, and no trail (no HOME, no BACK) leads back to it.
    EXPECT_EQ(wrongPixels(v, 319, 191, 2, 2, 155, 105), 0);
    // The link was saved with A before the follow failed.
    const Bytes a = readBytes(dir / "home" / "B" / "PICA.PIC");
    ASSERT_EQ(a.size(), 16392u);
    EXPECT_EQ(record(a, 1), rec(2, 150, 100, 160, 110, "NOTHERE"));
}

TEST(Links, AfterLinkEighteenLinkOneIsProposed) {
    fs::path dir = linksDir("numbers");
    // Link 18 of type 3 from (150, 100) to (154, 104); then, from (154, 104) to (158, 108),
    // the proposed number (1) with type 0, which asks no name.  Saved as B:PICL.PIC.
    AppRun r = runScript(dir,
                         "n Alt-K t Right*4 Down*4 Enter \"18\" Enter 3 Enter \"blkx\" Enter "
                         "Alt-K t Right*4 Down*4 Enter Enter 0 Enter F8 s \"picl\" Enter y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes f = readBytes(dir / "home" / "B" / "PICL.PIC");
    ASSERT_EQ(f.size(), 16392u);
    EXPECT_EQ(record(f, 18), rec(3, 150, 100, 154, 104, "BLKX"));
    EXPECT_EQ(record(f, 1), rec(0, 154, 104, 158, 108, ""));
    for (int n = 2; n <= 17; ++n) EXPECT_EQ(record(f, n), std::string(18, ' ')) << n;
}

TEST(Links, TheShippedLinksDemoPlaysToItsEnd) {
    // LINKS draws the box (150,100)-(190,130) and saves it as LNKB; on a new picture the
    // box (90,50)-(110,70), saved as LNKA, becomes link 1 to LNKB; Enter inside it
    // follows the link (LNKA saved again with the link) and Backspace comes back: LNKA is
    // on the screen at the end, in the main loop, with the demo's line on the bottom.
    fs::path dir = freshDir("links-demo");
    fs::create_directories(dir / "home" / "C");
    fs::copy(KORV_DATA_DIR, dir / "home" / "C", fs::copy_options::recursive);
    writeStartConfig(dir / "home" / "C");
    AppRun r = runApp(dir, "--headless --home home --dump-video video.bin -- LINKS");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(modeOnePixel(v, 90, 50), 1);
    EXPECT_EQ(modeOnePixel(v, 110, 70), 1);
    EXPECT_EQ(modeOnePixel(v, 150, 100), 0);
    EXPECT_EQ(modeOnePixel(v, 190, 130), 0);
    int closingLine = 0;  // lit pixels of the bottom text row, rows 192..199
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < 320; ++x) closingLine += modeOnePixel(v, x, y) != 0;
    EXPECT_GT(closingLine, 200);
    // Back in the main loop: Enter in the box follows the link again.
    writeText(dir / "again.keys", "Enter\n");
    r = runApp(dir, "--headless --home home --keys again.keys --dump-video video.bin -- LINKS");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Bytes b = readBytes(dir / "video.bin");
    ASSERT_EQ(b.size(), 16384u);
    EXPECT_EQ(modeOnePixel(b, 150, 100), 1);
    EXPECT_EQ(modeOnePixel(b, 90, 50), 0);
    const Bytes a = readBytes(dir / "home" / "B" / "LNKA.PIC");
    ASSERT_EQ(a.size(), 16392u);
    EXPECT_EQ(record(a, 1), rec(2, 90, 50, 110, 70, "LNKB"));
    const Bytes image(a.begin() + header, a.begin() + header + 16384);
    EXPECT_EQ(modeOnePixel(image, 90, 50), 1);
    EXPECT_EQ(modeOnePixel(image, 110, 70), 1);
    EXPECT_EQ(modeOnePixel(image, 150, 100), 0);
}

}  // namespace
}  // namespace korv::e2e
