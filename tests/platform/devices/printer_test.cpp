// LPT1: bytes in the host file, the errors of a printer that does not answer, and the
// print-screen routine: LF CR line ends, cells recognised against the character glyphs.
#include "devices/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "devices/print_screen.h"
#include "video/font.h"

namespace korv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened leaves the iterator pair empty, so a missing file reads as "" just
// like an empty one. The print-screen tests rely on this when nothing was printed.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id keeps parallel test runs apart and the static counter keeps directories within
// one process apart. The destructor deletes the whole directory, so a copy would lose its files
// when the first of the two goes.
struct TempDir {
    fs::path path;
    TempDir() {
        static int serial = 0;
        path = fs::temp_directory_path() /
               ("korv-printer-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Returns 0 when the write succeeds, so 0 must not be used as an error code. Exceptions of other
// types pass through and fail the test.
int errorOf(Printer& p, std::string_view bytes) {
    try {
        p.write(bytes);
    } catch (const RuntimeError& e) {
        return e.code;
    }
    return 0;
}

TEST(Printer, BytesAreAppendedUntranslated) {
    TempDir dir;
    fs::path out = dir.path / "lpt1.prn";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the printer appends to it.
    std::ofstream(out, std::ios::binary) << "old";
    ErrorContext errors;
    Printer printer(errors);
    printer.setOutput(out);
    // Compares the whole status, not a mask, so a stray timeout or fault bit would fail here too.
    EXPECT_EQ(printer.status(), Printer::statusNotBusy | Printer::statusSelected);
    // The explicit length of 8 keeps the embedded NUL and the two bytes after it; a plain literal
    // would stop at five. With "old" before and the form feed after, the file holds 3 + 8 + 1 = 12
    // bytes.
    printer.write(std::string_view("A\r\nB\n\0\xff\x1a", 8));
    printer.write(uint8_t{12});
    EXPECT_EQ(readAll(out), std::string("oldA\r\nB\n\0\xff\x1a\x0c", 12));
}

TEST(Printer, NothingChosenTimesOut) {
    ErrorContext errors;
    // An arbitrary location, set to show that the error raised carries the context's value.
    errors.location = 9;
    Printer printer(errors);
    EXPECT_EQ(printer.status() & Printer::statusTimeout, Printer::statusTimeout);
    try {
        printer.write("x");
        // Reached when write does not throw. FAIL records the failure and returns, so the handler
        // below cannot hide it.
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::deviceTimeout);
        EXPECT_EQ(e.location, 9);
    }
}

TEST(Printer, InjectedFaultsRaiseTheirErrorsAndPrintNothing) {
    TempDir dir;
    fs::path out = dir.path / "p.prn";
    ErrorContext errors;
    Printer printer(errors);
    printer.setOutput(out);
    const std::pair<PrinterFault, int> cases[] = {{PrinterFault::timeout, err::deviceTimeout},
                                                  {PrinterFault::outOfPaper, err::outOfPaper},
                                                  {PrinterFault::ioError, err::deviceFault}};
    for (auto [fault, code] : cases) {
        printer.injectFault(fault);
        EXPECT_EQ(errorOf(printer, "x"), code);
        EXPECT_EQ(printer.status() & Printer::statusNotBusy, 0);
    }
    // Setting the output and three refused writes must not even create the file.
    EXPECT_FALSE(fs::exists(out));
    printer.injectFault(PrinterFault::none);
    EXPECT_EQ(errorOf(printer, "ok"), 0);
    EXPECT_EQ(readAll(out), "ok");
}

TEST(Printer, FullDiskIsOutOfPaper) {
    // Opening /dev/full succeeds but writing to it reports a full disk, so the error comes from
    // the write and not from the open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ErrorContext errors;
    Printer printer(errors);
    printer.setOutput("/dev/full");
    EXPECT_EQ(errorOf(printer, "x"), err::outOfPaper);
    EXPECT_EQ(errorOf(printer, "y"), err::outOfPaper) << "every later write fails too";
}

TEST(Printer, UnwritableHostFileIsADeviceFault) {
    TempDir dir;
    ErrorContext errors;
    Printer printer(errors);
    // The directory "missing" is not created, so the host file cannot be opened.
    printer.setOutput(dir.path / "missing" / "p.prn");
    EXPECT_EQ(errorOf(printer, "x"), err::deviceFault);
    // An empty path takes the output away again, which turns the device fault into a timeout.
    printer.setOutput({});
    EXPECT_EQ(errorOf(printer, "x"), err::deviceTimeout);
}

// Draws glyph c at a text cell of a graphics screen in colour `colour`, shifted right by
// `shift` pixels.
void drawGlyph(VideoMemory& v, int row, int column, uint8_t c, int colour, int shift = 0) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The top bit of a glyph row is its leftmost pixel: x = 0 tests 0x80 and x = 7 tests
            // 0x01. Clear bits draw nothing, so pixels already in the cell stay.
            if (glyph(c)[y] & (0x80 >> x)) v.setPixel(column * 8 + x + shift, row * 8 + y, colour);
        }
    }
}

// The printer is built from errors, so errors must be declared before it. The directory comes
// first and is therefore removed last.
struct PrintRig {
    TempDir dir;
    ErrorContext errors;
    Printer printer{errors};
    VideoMemory video;
    uint8_t status = printScreenIdle;
    PrintRig() { printer.setOutput(dir.path / "screen.prn"); }
    // Returns the whole host file. The printer appends, so a second call on one rig would return
    // both printouts.
    std::string print() {
        printScreen(video, printer, status);
        return readAll(dir.path / "screen.prn");
    }
};

// The expected printout: LF CR, then 25 lines of `columns` characters, each with LF CR.
std::string page(int columns, const std::map<std::pair<int, int>, char>& cells) {
    // For 80 columns the result is 2 + 25 x 82 = 2052 characters, for 40 columns 2 + 25 x 42 =
    // 1052.
    std::string s = "\n\r";
    for (int row = 0; row < 25; ++row) {
        std::string line(columns, ' ');
        for (const auto& [at, c] : cells) {
            if (at.first == row) line[at.second] = c;
        }
        s += line + "\n\r";
    }
    return s;
}

TEST(PrintScreen, TextModeCharactersWithZeroAsSpace) {
    PrintRig r;
    r.video.setMode(0);
    const std::string hello = "HELLO";
    for (int i = 0; i < 5; ++i) r.video.textChar(0, i) = hello[i];
    r.video.textChar(24, 79) = '#';
    // This cell is missing from the expected map, so page() puts a space there.
    r.video.textChar(1, 3) = 0;
    EXPECT_EQ(r.print(), page(80, {{{0, 0}, 'H'},
                                   {{0, 1}, 'E'},
                                   {{0, 2}, 'L'},
                                   {{0, 3}, 'L'},
                                   {{0, 4}, 'O'},
                                   {{24, 79}, '#'}}));
    EXPECT_EQ(r.status, printScreenIdle);
}

TEST(PrintScreen, HighResolutionCellsOnTheGridOnly) {
    PrintRig r;
    r.video.setMode(2);
    drawGlyph(r.video, 2, 5, 'A', 1);
    drawGlyph(r.video, 24, 79, 'z', 1);
    // Shifted by 3, the K covers x = 83 to 90 and so straddles cells 10 and 11; both must print as
    // spaces.
    drawGlyph(r.video, 10, 10, 'K', 1, 3);  // off the grid: no character matches
    EXPECT_EQ(r.print(), page(80, {{{2, 5}, 'A'}, {{24, 79}, 'z'}}));
}

TEST(PrintScreen, MediumResolutionAnyColourIsInk) {
    PrintRig r;
    r.video.setMode(1);
    drawGlyph(r.video, 0, 0, 'Q', 3);
    drawGlyph(r.video, 12, 39, '7', 2);
    drawGlyph(r.video, 5, 20, 'M', 1);
    // This is pixel (167, 47), the bottom right corner of cell (5, 20). One wrong pixel is enough
    // for the cell to print as a space, so matching is exact.
    r.video.setPixel(20 * 8 + 7, 5 * 8 + 7, 2);  // one more pixel: no longer an M
    EXPECT_EQ(r.print(), page(40, {{{0, 0}, 'Q'}, {{12, 39}, '7'}}));
    EXPECT_EQ(readCharacter(r.video, 12, 39), '7');
}

TEST(PrintScreen, BusyRequestIsIgnoredAndPrinterErrorSetsFailed) {
    PrintRig busy;
    busy.status = printScreenBusy;
    // The empty result means that no file was written; the busy status must also survive, since
    // the earlier request still owns it.
    EXPECT_EQ(busy.print(), "");
    EXPECT_EQ(busy.status, printScreenBusy);

    PrintRig failing;
    failing.printer.injectFault(PrinterFault::outOfPaper);
    EXPECT_EQ(failing.print(), "");
    EXPECT_EQ(failing.status, printScreenFailed);

    PrintRig absent;
    // With no output chosen the write times out, and that ends in the same failed status as a
    // reported fault.
    absent.printer.setOutput({});
    absent.print();
    EXPECT_EQ(absent.status, printScreenFailed);
}

}  // namespace
}  // namespace korv
