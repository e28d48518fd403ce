#include "print/printing.h"

#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "errors/error_handler.h"
#include "format/number_format.h"
#include "print/printer_table.h"
#include "program/abort_check.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "ui/anchor.h"
#include "ui/caption.h"
#include "ui/help.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int fileNumber = 1;
constexpr int keyEsc = 27, ctrlP = 16;
constexpr int printLayoutTopic = 18;  // the help page of the character print's layouts
constexpr int readyPrompt = 11, dotPrintQuestion = 118, characterPrompt = 62, layoutPrompt = 75;
constexpr int videoColumns = 80, oddRows = 8192;

// The printer is closed whichever way a print ends: finished, stopped with Esc at the
// check between lines, or failed.
struct OpenPrinter {
    Files& files;
    explicit OpenPrinter(Files& f) : files(f) {}
    ~OpenPrinter() {
        try {
            files.close(fileNumber);
        } catch (...) {
            // Closing after a failure: the failure itself is what the user is told.
        }
    }
    void send(const std::string& bytes) { files.print(fileNumber, bytes); }
};

// The ready question (Esc ends the command), the bottom strip put back, and the printer
// opened with printerSetup sent when that is not empty.  True when it was opened.
bool openPrinter(Program& p) {
    p.status.promptLine = p.msg.promptText[readyPrompt];
    p.prompt.promptDefault.clear();
    choicePrompt(p);
    if (p.key.keyCode == keyEsc) throw ContinueAt{Stage::undo};
    putStripBack(p);
    if (p.print.printerSetup.empty()) return false;
    p.machine.files.open(fileNumber, "O", "LPT1:");
    p.machine.files.print(fileNumber, p.print.printerSetup);
    return true;
}

// The tool ended and the picture back from the reference copy.
void restoreForPrint(Program& p) {
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
}

// The BIOS service leaves a failed print in its status byte only; here the printer's
// own fault is raised, so that the user is told the print did not happen.
void printScreenPath(Program& p) {
    p.print.printerSetup.clear();
    openPrinter(p);
    Machine& m = p.machine;
    m.printScreen();
    if (m.printScreenStatus != printScreenFailed) return;
    m.printScreenStatus = printScreenIdle;
    const uint8_t s = m.printer.status();
    if (s & Printer::statusTimeout) throw RuntimeError(err::deviceTimeout);
    if (s & Printer::statusOutOfPaper) throw RuntimeError(err::outOfPaper);
    throw RuntimeError(err::deviceFault);
}

std::string dotLine(const uint8_t* column, bool high, int repeat) {
    std::string line;
    line.reserve(static_cast<size_t>(200 * repeat + 2));
    for (int y = 0; y < 200; ++y) {
        const int b = column[y];
        const char c = static_cast<char>(128 + (high ? b >> 4 : b & 15));
        line.append(static_cast<size_t>(std::max(repeat, 0)), c);
    }
    return line + "\x03\x0a";
}

// The 200 bytes of video column c in screen row order.
std::array<uint8_t, 200> videoColumn(const uint8_t* video, int c) {
    std::array<uint8_t, 200> col{};
    for (int k = 0; k < 100; ++k) {
        col[static_cast<size_t>(2 * k)] = video[videoColumns * k + c];
        col[static_cast<size_t>(2 * k + 1)] = video[oddRows + videoColumns * k + c];
    }
    return col;
}

std::string typeOneSetup(int lineSpacing) {
    return std::string("\x1b%C060\x1b%9") + static_cast<char>(lineSpacing) + '\x03';
}

const char* const typeOneEnd = "\x03\x02\x0c";

// ---- character printout -----------------------------------------------------------

bool hasHelpLetter(const Program& p, const std::string& text) {
    for (char c : text) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        if (p.start.helpKeys.find(c) != std::string::npos ||
            p.start.helpKeys.find(upper) != std::string::npos)
            return true;
    }
    return false;
}

// One character per colour, typed as text on the number form (Space allowed).
std::string askCharacters(Program& p) {
    const int colours = p.screen.screenMode == 1 ? 4 : 2;
    for (;;) {
        p.msg.promptText[0] =
            numberText(static_cast<float>(colours)) + p.msg.promptText[characterPrompt];
        p.prompt.promptMsg = 0;
        p.prompt.promptDefault = colours == 4 ? " +*#" : " #";
        p.prompt.spaceAllowed = 1;
        numberPrompt(p);
        if (static_cast<int>(p.msg.inputText.size()) == colours) return p.msg.inputText;
        p.machine.sound.beep();
    }
}

// The layout number: n = answer - 1 (pitch n mod 3 + 1, across repeat n \ 3 + 1).
int askLayout(Program& p) {
    for (;;) {
        const float answer = askNumber(p, layoutPrompt, 1);
        if (hasHelpLetter(p, p.msg.inputText)) {
            helpViewer(p, printLayoutTopic);
            continue;
        }
        const int n = cint(answer - 1);
        if (n >= 0) return n;
    }
}

struct Band {
    int first, last;
    bool final;
};

// A band starting at `first` runs for rowsPerBand rows, or to the rectangle's last row
// when `left` (the rows after the band's first, for the first band; the rows still to
// print, for the others) minus rowsPerBand is below 1; that band is the last.
Band band(int first, int left, int rectangleLast, int rowsPerBand) {
    if (left - rowsPerBand < 1) return {first, rectangleLast, true};
    return {first, first + rowsPerBand - 1, false};
}

Stage characterPrint(Program& p, int left, int top, int right, int bottom) {
    if (p.config.printerType == 0) return Stage::screenRefresh;
    Files& files = p.machine.files;
    readPrinterRecord(p);
    files.close(fileNumber);
    const std::string characters = askCharacters(p);
    const int n = askLayout(p);
    restoreForPrint(p);
    const int across = n / 3 + 1, pitch = n % 3 + 1;
    static constexpr int perLine[] = {120, 96, 80};
    const int mode = p.screen.screenMode;
    const Real usable = static_cast<Real>(perLine[pitch - 1]) * p.print.printerWidth / 80 -
                        static_cast<Real>(across);
    const int rowsPerBand = intDiv(cint(usable), mode * across);
    // A record without a usable width (a blank record, a table that lacks it) leaves no
    // row for a band: refused before anything is printed.
    if (rowsPerBand < 1) throw RuntimeError(err::illegalFunctionCall);
    p.print.printerSetup = p.print.printerCode[static_cast<size_t>(pitch)];
    if (top > bottom) std::swap(top, bottom);
    if (!openPrinter(p)) files.open(fileNumber, "O", "LPT1:");
    OpenPrinter printer(files);
    const Graphics& g = p.machine.graphics;
    const size_t width = static_cast<size_t>(mode * across);
    Band b = band(top, bottom - top, bottom, rowsPerBand);
    for (;;) {
        for (int x = right; x >= left; --x) {
            std::string line;
            for (int y = b.first; y <= b.last; ++y) {
                const int colour = std::max(g.point(x, y), 0);
                line.append(width, characters[static_cast<size_t>(colour)]);
            }
            line += '\x0a';
            for (int r = 0; r < across; ++r) printer.send(line);
            abortCheck(p);
        }
        printer.send("\x0c");
        if (b.final) break;
        b = band(b.last + 1, bottom - b.last, bottom, rowsPerBand);
    }
    clearStrip(p);
    // Closed here, not only on the way out: the last bytes reach the printer now, and a
    // printer that fails on them is reported.
    files.close(fileNumber);
    return Stage::screenRefresh;
}

}  // namespace

std::string dotGraphicsBytes(const uint8_t* video, int lineSpacing, int repeat) {
    std::string out = typeOneSetup(lineSpacing);
    for (int c = videoColumns - 1; c >= 0; --c) {
        const auto col = videoColumn(video, c);
        out += dotLine(col.data(), false, repeat);
        out += dotLine(col.data(), true, repeat);
    }
    return out + typeOneEnd + "\r\n";
}

Stage dotGraphicsPrint(Program& p) {
    p.status.promptLine = p.menuEntry(dotPrintQuestion);
    p.prompt.promptDefault = p.start.yesNoKeys;
    choicePrompt(p);
    if (p.prompt.keyChoice == 2) return Stage::undo;
    captionStep(p);
    restoreForPrint(p);
    if (p.config.printerType != 1) {
        printScreenPath(p);
        return Stage::screenRefresh;
    }
    p.print.printerSetup = typeOneSetup(p.config.printerLineSpacing);
    openPrinter(p);
    OpenPrinter printer(p.machine.files);
    const uint8_t* video = p.machine.video.bytes.data();
    for (int c = videoColumns - 1; c >= 0; --c) {
        const auto col = videoColumn(video, c);
        for (bool high : {false, true}) {
            printer.send(dotLine(col.data(), high, p.config.printerRepeat));
            abortCheck(p);
        }
    }
    printer.send(typeOneEnd);
    p.machine.files.printLineEnd(fileNumber);
    p.machine.files.close(fileNumber);
    clearStrip(p);
    return Stage::screenRefresh;
}

Stage characterPrintScreen(Program& p) {
    return characterPrint(p, 0, 0, p.screen.screenWidth - 1, 199);
}

Stage printRectangleAsText(Program& p) {
    p.loop.toolMode = ToolMode::none;
    normaliseBlock(p);
    const CursorState& c = p.cursor;
    return located(p, Location::printing, [&] {
        return characterPrint(p, c.anchorX, cint(c.anchorY), c.blockRight, cint(c.blockBottom));
    });
}

std::optional<Stage> printMenuKey(Program& p) {
    switch (p.key.keyCode) {
        case 'p':
            return located(p, Location::printing, [&] { return dotGraphicsPrint(p); });
        case 'P':
            return located(p, Location::printing, [&] { return characterPrintScreen(p); });
        case ctrlP:
            // The group closes: from now on Enter in the main loop prints the rectangle.
            p.loop.commandGroup = 0;
            p.loop.enterAction = 6;
            setAnchorAtCursor(p);
            return Stage::screenRefresh;
        default:
            return std::nullopt;
    }
}

}  // namespace korv
