#include "ui/help.h"

#include <array>

#include "devices/machine_services.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"
#include "ui/colours.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int helpFile = 1;
constexpr int recordLength = 81, lineLength = 79;
constexpr int indexTail = 76;  // characters of record 2 that belong to the index
constexpr int pageRows = 24;
constexpr int firstPageStart = 2;  // the page after the two index records
constexpr int lastPageCell = 18;
constexpr int textAttribute = 7;  // what the text mode gives every cell
constexpr uint8_t boxAttribute = 1, keyAttribute = 6;
constexpr int textScreenBytes = 4000;
constexpr int scanPgUp = 73, scanPgDn = 81, keyEsc = 27;

// The help file is looked up beside the program: a name without a drive is taken from
// the start drive and directory.
std::string helpFileName(const Program& p) {
    const StartState& st = p.start;
    return st.startDrive + st.startDir + "\\" + st.baseName + st.helpExt;
}

std::string record(Program& p, long n) {
    p.machine.files.getRecord(helpFile, n);
    return p.machine.files.fieldText(helpFile, 0);
}

// VAL of a cell's three characters: blanks skipped, digits read up to anything else.
int cellValue(const std::string& index, int cell) {
    const size_t at = 4 * static_cast<size_t>(cell);
    int value = 0;
    for (size_t i = at; i < at + 3 && i < index.size(); ++i) {
        const char c = index[i];
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Rows 1..24 from the records after pageStart: printed on a monochrome adapter, written
// straight into the text memory (between retraces, no snow) and highlighted on colour.
void showPage(Program& p, int pageStart) {
    const bool monochrome = p.screen.monochrome != 0;
    Console& con = p.machine.console;
    for (int row = 1; row <= pageRows; ++row) {
        const std::string text = record(p, pageStart + row);
        con.locate(row, 1, false);
        if (monochrome) {
            con.print(text);
        } else {
            fastTextWrite(p.machine.video, text, row, 1, textAttribute, 0);
        }
    }
    if (!monochrome) highlightHelpText(p.machine.video);
}

// Back from the text screen to the picture.
void leaveToPicture(Program& p) {
    p.machine.files.close(helpFile);
    setGraphicsMode(p);
    colourSetup(p);
    restoreReferenceCopy(p);
}

}  // namespace

void highlightHelpText(VideoMemory& video) {
    bool inKeyRun = false;
    for (int i = 0; i < textScreenBytes; i += 2) {
        const uint8_t c = video.bytes[static_cast<size_t>(i)];
        uint8_t& attribute = video.bytes[static_cast<size_t>(i) + 1];
        if (c == '<') inKeyRun = true;
        if (inKeyRun) {
            attribute = keyAttribute;
        } else if (c > 128) {
            attribute = boxAttribute;
        }
        if (c == '>') inKeyRun = false;
    }
}

void helpViewer(Program& p, int topic) {
    const std::string name = helpFileName(p);
    if (!p.machine.dos.resolve(name, NameUse::file).exists) return;
    Files& files = p.machine.files;
    files.open(helpFile, "R", name, recordLength);
    const std::array<int, 1> widths{lineLength};
    files.field(helpFile, widths);
    const std::string index = record(p, 1) + record(p, 2).substr(0, indexTail);
    int pageStart = cellValue(index, topic);
    const int pageLast = cellValue(index, lastPageCell) + 1;

    p.machine.setMode(0);
    showPage(p, pageStart);
    if (topic > lastPageCell) {
        files.close(helpFile);
        return;
    }
    for (;;) {
        p.status.promptLine = p.msg.promptText[51];
        p.prompt.promptDefault.clear();
        choicePrompt(p);
        if (p.key.keyCode == keyEsc) {
            leaveToPicture(p);
            return;
        }
        if (p.key.scanCode == scanPgUp) {
            pageStart -= pageRows;
        } else if (p.key.scanCode == scanPgDn) {
            pageStart += pageRows;
        } else {
            continue;
        }
        if (pageStart > pageLast) {
            pageStart = firstPageStart;  // past the end: back to the beginning
        } else if (pageStart < firstPageStart) {
            pageStart = firstPageStart;  // before the beginning: the screen stays
            continue;
        }
        showPage(p, pageStart);
    }
}

}  // namespace korv
