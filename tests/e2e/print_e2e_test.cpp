// Printing through the whole program, the bytes taken from the printer file (--printer).
// Expected streams are worked out here from the picture drawn: a filled box
// (146,97)-(150,100) in colour 1 on an empty four-colour screen, whose video byte for
// pixel (x, y) is (y \ 2) x 80 + 2000h (y odd) + x \ 4, bits 6 - 2 (x mod 4).  The dot
// stream of printer type 1: Esc "%C060" Esc "%9", the line spacing, 3; then for each
// video column from 79 down to 0 two lines (low four bits, then high four bits of the
// column's bytes in screen-row order, each byte 128 + the half sent `repeat` times,
// the line ended by 3, 10); then 3, 2, 12, CR, LF.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

const std::string drawBox = "n F2 Alt-R Left*4 Up*3 Enter y ";

std::string configLine(int printerType, int repeat = 2, int spacing = 8) {
    return "1,\"B:\",10,\"B:\",0,1," + std::to_string(printerType) + ",0,0," +
           std::to_string(repeat) + "," + std::to_string(spacing) + ",5,\"V\",5,0\r\n";
}

fs::path printHome(const std::string& name, int printerType) {
    fs::path dir = programHome("print-" + name);
    writeText(dir / "home" / "C" / "VANTORL.CFG", configLine(printerType));
    return dir;
}

// The screen with the box: 16,384 bytes.
std::array<uint8_t, 16384> boxVideo() {
    std::array<uint8_t, 16384> v{};
    for (int y = 97; y <= 100; ++y)
        for (int x = 146; x <= 150; ++x)
            v[static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x / 4)] |=
                static_cast<uint8_t>(1 << (6 - 2 * (x % 4)));
    return v;
}

int boxColour(int x, int y) {
    return x >= 146 && x <= 150 && y >= 97 && y <= 100 ? 1 : 0;
}

std::string printed(const fs::path& dir) {
    std::vector<uint8_t> b = readBytes(dir / "printer.out");
    return std::string(b.begin(), b.end());
}

TEST(Printing, DotGraphicsOfPrinterTypeOneSendsTheVideoColumns) {
    fs::path dir = printHome("dots", 1);
    AppRun r = runScript(dir, drawBox + "F8 p y y Space\n", "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto v = boxVideo();
    std::string want = std::string("\x1b%C060\x1b%9") + '\x08' + '\x03';
    for (int m = 0; m < 160; ++m) {
        const int c = 79 - m / 2;
        for (int y = 0; y < 200; ++y) {
            const int b = v[static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + c)];
            want += std::string(2, static_cast<char>(128 + (m % 2 ? b >> 4 : b & 15)));
        }
        want += "\x03\x0a";
    }
    want += "\x03\x02\x0c\x0d\x0a";
    const std::string got = printed(dir);
    ASSERT_EQ(got.size(), 11u + 160u * 402u + 5u);
    EXPECT_EQ(got, want);
    // Video column 79 is empty: the first two lines are 400 bytes of 128.
    EXPECT_EQ(got.substr(11, 400), std::string(400, static_cast<char>(128)));
}

// Width and height from a PNG's header chunk (bytes 16..23, big-endian).
std::pair<int, int> pngSize(const fs::path& png) {
    std::vector<uint8_t> b = readBytes(png);
    if (b.size() < 24) return {0, 0};
    auto word = [&](size_t at) {
        return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    };
    return {word(16), word(20)};
}

int pageCount(const fs::path& pages) {
    int n = 0;
    for (char name[32];
         std::snprintf(name, sizeof name, "page-%03d.png", n + 1), fs::exists(pages / name);)
        ++n;
    return n;
}

TEST(Printing, ThePrintoutIsLaidOutOnPagesOfPaper) {
    // A dot print: one page of letter paper at 144 dots an inch; the bytes are kept as
    // they were sent, beside the pages.
    fs::path dots = printHome("pages-dots", 1);
    AppRun r = runScript(dots, drawBox + "F8 p y y Space\n", "--printer-pages pages");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readBytes(dots / "pages" / "printer.bin").size(), 11u + 160u * 402u + 5u);
    EXPECT_EQ(pngSize(dots / "pages" / "page-001.png"), std::make_pair(1224, 1584));
    EXPECT_EQ(pageCount(dots / "pages"), 1);
    // A character print of the screen with the shipped table's record 1 (pitch 17.1 for
    // 120 characters a line), 61 lines of 1/6 inch a page: the box's columns 150..146 are
    // lines 170..174 of the first band, on its third page; the sheets after it stay blank
    // and do not come out.
    fs::path chars = printHome("pages-chars", 1);
    r = runScript(chars, drawBox + "F8 P Enter Enter Space\n", "--printer-pages pages");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(pageCount(chars / "pages"), 3);
}

// The pixels of an 8-bit grey PNG page (as the program writes them: RGB) as 0..255 grey.
std::vector<uint8_t> pngGrey(const fs::path& path, int& w, int& h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> out;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    img.format = PNG_FORMAT_GRAY;
    out.resize(PNG_IMAGE_SIZE(img));
    png_image_finish_read(&img, nullptr, out.data(), 0, nullptr);
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    return out;
}

// A binary PGM (P5, maxval 255), as pdftoppm -gray writes it.
std::vector<uint8_t> pgm(const fs::path& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
    if (magic != "P5" || maxval != 255 || !in) px.clear();
    return px;
}

TEST(Printing, ThePagesComeAsAPdfOfVectorDotsToo) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    fs::path dir = printHome("pages-pdf", 1);
    // A filled box of 41 x 31 pixels, so that most dots touch others.
    AppRun r = runScript(dir, "n F2 Alt-R Left*40 Up*30 Enter y F8 p y y Space\n",
                         "--printer-pages pages");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const fs::path pdf = dir / "pages" / "pages.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    // Page 1 rendered at the PNG pages' 144 dots an inch: letter paper, 1224 x 1584.
    const std::string render = "pdftoppm -gray -r 144 -f 1 -l 1 '" + pdf.string() + "' '" +
                               (dir / "render").string() + "'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    fs::path rendered;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".pgm") rendered = e.path();
    int pw = 0, ph = 0, qw = 0, qh = 0;
    const std::vector<uint8_t> page = pngGrey(dir / "pages" / "page-001.png", pw, ph);
    const std::vector<uint8_t> drawn = pgm(rendered, qw, qh);
    ASSERT_EQ(std::make_pair(pw, ph), std::make_pair(1224, 1584));
    ASSERT_EQ(std::make_pair(qw, qh), std::make_pair(1224, 1584));
    // The same dots in the same places: nearly every inked pixel of the PNG page has ink
    // in the PDF, and nearly no paper pixel is dark there.  The PDF's dots are smoothed at
    // their rims (dots that only touch leave light grey between them, where the PNG page
    // fills the pixel), so ink there is anything not near white.
    long ink = 0, inkDark = 0, paperDark = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const bool isInk = page[i] < 128;
        ink += isInk;
        inkDark += isInk && drawn[i] < 224;
        paperDark += !isInk && drawn[i] < 128;
    }
    // The box is 41 x 31 pixels, each a few of the printout's dots: thousands of pixels.
    EXPECT_GT(ink, 10000);
    EXPECT_GT(inkDark, ink * 95 / 100);
    EXPECT_LT(paperDark, ink * 5 / 100);
    // Drawn as vectors: four times the resolution is still one sheet with the dots, and no
    // picture is embedded in the page.
    const std::string images = "pdfimages -list '" + pdf.string() + "' | tail -n +3 | wc -l";
    FILE* p = ::popen(images.c_str(), "r");
    char line[32] = {};
    ASSERT_NE(p, nullptr);
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    ::pclose(p);
    EXPECT_EQ(std::atoi(line), 0);
}

TEST(Printing, AnswerNoAndEscAtTheReadyQuestionPrintNothing) {
    fs::path dir = printHome("cancel", 1);
    AppRun r = runScript(dir, drawBox + "F8 p n F8 p y y Esc\n", "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir / "printer.out"));
}

TEST(Printing, OtherPrinterTypesUseThePrintScreenService) {
    fs::path dir = printHome("screen", 0);
    AppRun r = runScript(dir, drawBox + "F8 p y y Space\n", "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string got = printed(dir);
    // LF CR, then 25 rows of 40 characters each ended by LF CR.
    ASSERT_EQ(got.size(), 2u + 25u * 42u);
    EXPECT_EQ(got.substr(0, 2), "\n\r");
}

TEST(Printing, APrinterThatFailsIsTheDeviceErrorAndDrawingGoesOn) {
    // Without --printer the port never answers (24): the error screen, a key, a new box.
    // (A printer file in a folder that does not exist is refused at start, status 2.)
    for (const std::string printer : {""}) {
        fs::path dir = printHome("failing", 1);
        // The last: a rectangle of one pixel, whose few bytes fail only as the print ends.
        for (const std::string keys : {"F8 p y y Space", "F8 P Enter Enter Space",
                                       "F8 Ctrl-P Right Left Enter Enter Enter Space"}) {
            // After the error the cursor is still at (146,97): a rectangle up to (148,92).
            AppRun r =
                runScript(dir, drawBox + keys + " Space F2 r Up*5 Right*2 Enter y\n", printer);
            ASSERT_EQ(r.exitCode, 0) << printer << " " << keys << ": " << r.output;
            std::vector<uint8_t> v = readBytes(dir / "video.bin");
            ASSERT_EQ(v.size(), 16384u);
            EXPECT_EQ(modeOnePixel(v, 147, 92), 1) << printer << " " << keys;  // top edge
            EXPECT_EQ(modeOnePixel(v, 146, 94), 1) << printer << " " << keys;  // left edge
        }
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        // Printer type 0: the print-screen service, whose failure is told all the same.
        fs::path other = printHome("failing0", 0);
        AppRun r =
            runScript(other, drawBox + "F8 p y y Space Space F2 r Up*5 Right*2 Enter y\n", printer);
        ASSERT_EQ(r.exitCode, 0) << printer << ": " << r.output;
        std::vector<uint8_t> v = readBytes(other / "video.bin");
        ASSERT_EQ(v.size(), 16384u);
        EXPECT_EQ(modeOnePixel(v, 147, 92), 1) << printer << " print screen";
    }
}

// The printer table with record 1: width 80 and the pitch strings "A", "B", "C".
void writeTable(const fs::path& dir) {
    std::string rec = "Test printer       ";
    rec += " 80 ";
    for (const char* code : {"A", "B", "C"}) rec += std::string(9, ' ') + code;
    rec += "   ";
    ASSERT_EQ(rec.size(), 56u);
    writeText(dir / "home" / "C" / "VANTORL.PRT", rec);
}

// The character lines of columns right..left over rows first..last, each pixel `width`
// characters of " +*#", each line sent `across` times.
std::string characterLines(int left, int right, int first, int last, int width, int across) {
    std::string s;
    for (int x = right; x >= left; --x) {
        std::string line;
        for (int y = first; y <= last; ++y) line += std::string(width, " +*#"[boxColour(x, y)]);
        line += '\n';
        for (int i = 0; i < across; ++i) s += line;
    }
    return s;
}

TEST(Printing, CharacterPrintOfTheScreenInBandsOf119Rows) {
    fs::path dir = printHome("chars", 1);
    writeTable(dir);
    AppRun r = runScript(dir, drawBox + "F8 P Enter Enter Space\n", "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Pitch 1: 120 characters a line, rows per band round(120 x 80 / 80 - 1) \ 1 = 119.
    const std::string want = "A" + characterLines(0, 319, 0, 118, 1, 1) + "\f" +
                             characterLines(0, 319, 119, 199, 1, 1) + "\f";
    EXPECT_EQ(printed(dir), want);
}

TEST(Printing, CtrlPPrintsTheRectangleWithLayoutFourTwiceAcross) {
    fs::path dir = printHome("rect", 1);
    writeTable(dir);
    // The cursor ends at (146,97) after the box; the rectangle runs to (152,101).  A
    // three-character string is refused with a beep and asked again.
    AppRun r = runScript(
        dir, drawBox + "F8 Ctrl-P Right*6 Down*4 Enter \"ab#\" Enter Enter \"4\" Enter Space\n",
        "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Layout 4: n = 3, across repeat 2, pitch 1; every pixel two characters, every
    // column two lines; the five rows are one band.
    const std::string want = "A" + characterLines(146, 152, 97, 101, 2, 2) + "\f";
    EXPECT_EQ(printed(dir), want);
}

TEST(Printing, InThe640PixelModeLayoutFourPrintsEveryPixelAsFourCharacters) {
    fs::path dir = programHome("print-mode2");
    writeText(dir / "home" / "C" / "VANTORL.CFG",
              "2,\"B:\",10,\"B:\",0,1,1,0,0,2,8,5,\"V\",5,0\r\n");
    writeTable(dir);
    // The cursor starts at (300,100) and steps half a row: the box (296,97)-(300,100),
    // then the rectangle (296,97)-(302,101); the string " #", layout 4: rows per band
    // round(120 - 2) \ (2 x 2) = 29, so the five rows are one band.
    AppRun r = runScript(dir,
                         "n F2 Alt-R Left*4 Up*6 Enter y F8 Ctrl-P Right*6 Down*8 Enter "
                         "Enter \"4\" Enter Space\n",
                         "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string want = "A";
    for (int x = 302; x >= 296; --x) {
        std::string line;
        for (int y = 97; y <= 101; ++y) line += std::string(4, x <= 300 && y <= 100 ? '#' : ' ');
        want += line + "\n" + line + "\n";
    }
    EXPECT_EQ(printed(dir), want + "\f");
}

TEST(Printing, CharacterPrintWithoutATableRecordPrintsNothingAndDrawingGoesOn) {
    fs::path dir = printHome("notable", 1);
    fs::remove(dir / "home" / "C" / "VANTORL.PRT");
    // No table: the record is blank (width 0), which leaves no row for a band.
    AppRun r = runScript(dir, drawBox + "F8 P Enter Enter F2 r Right*2 Enter y\n",
                         "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir / "printer.out"));
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(modeOnePixel(v, 147, 97), 1);
}

TEST(Printing, CharacterPrintWithPrinterTypeZeroDoesNothing) {
    fs::path dir = printHome("chars0", 0);
    AppRun r = runScript(dir, drawBox + "F8 P\n", "--printer printer.out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(dir / "printer.out"));
}

}  // namespace
}  // namespace korv::e2e
