/*
 * Shows one printer record for editing and turns its pitch strings into decimal codes and back.
 * Opening the page sets the item, page, count and column in SetupState, from which the key loop
 * places the cursor. Accepted entries change the values in memory until savePrinterPage writes
 * them.
 */
#include "setup/printer_page.h"

#include "base/numeric.h"
#include "format/number_format.h"
#include "print/printer_table.h"
#include "ui/help.h"

namespace korv {

namespace {

constexpr int fileNumber = 1, listedRecords = 18, pageColumn = 44, pageItems = 6, printerPage = 12;

Console& console(Program& p) {
    return p.machine.console;
}

void printAt(Program& p, int row, int column, const std::string& text) {
    if (p.loop.playbackState >= 3) return;
    console(p).locate(row, column);
    console(p).print(text.substr(0, static_cast<size_t>(std::max(0, 80 - column))));
}

}  // namespace

// The appended blank ends the last piece: "27 64" gives 27, then 64. Empty text gives an empty
// string, and a doubled blank gives a character 0, since val of a blank piece is 0.
std::string codesFromText(const std::string& text) {
    std::string rest = text + " ", code;
    while (rest.size() > 1) {
        const size_t blank = rest.find(' ');
        const int value = cint(val(rest.substr(0, blank + 1)));
        if (value < 0 || value > 255) throw RuntimeError(err::illegalFunctionCall);  // as CHR$
        code += static_cast<char>(static_cast<uint8_t>(value));
        rest.erase(0, blank + 1);
    }
    return code;
}

std::string textFromCodes(const std::string& code) {
    std::string s;
    for (unsigned char c : code) s += numberText(static_cast<float>(c));
    return s;
}

void openPrinterPage(Program& p) {
    Files& files = p.machine.files;
    SetupState& s = p.setup;
    files.close(fileNumber);
    s.setupCol = pageColumn;
    p.loop.commandGroup = printerTableTopic;
    if (p.loop.playbackState <= 2) helpViewer(p, printerTableTopic);
    if (p.machine.video.screen() != 0) p.machine.setMode(0);
    p.loop.commandGroup = 0;
    s.setupItem = 1;
    readPrinterRecord(p);
    for (int r = 1; r <= listedRecords; ++r) {
        const PrinterRecord rec = printerRecordAt(p, r);
        // The tens choose the column and the units the row: record 9 stands at row 21, column 3,
        // record 10 at row 12, column 43.
        printAt(p, r % 10 + 12, (r / 10) * 40 + 3,
                numberText(static_cast<float>(r)) + "-" + rec.name);
    }
    printAt(p, 5, pageColumn, p.print.printerName);
    printAt(p, 6, pageColumn, numberText(p.print.printerWidth));
    for (int k = 1; k <= 3; ++k)
        printAt(p, k + 6, pageColumn, textFromCodes(p.print.printerCode[static_cast<size_t>(k)]));
    s.setupPage = printerPage;
    s.setupCount = pageItems;
    // After Enter on a printer type the set-up screen prints inputText as item 1's value.
    p.msg.inputText = numberText(p.config.printerType);
}

void acceptPrinterItem(Program& p, int item) {
    const std::string& t = p.msg.inputText;
    switch (item) {
        case 1:
            p.config.printerType = cint(val(t));
            if (p.loop.playbackState <= 2 && p.config.printerType != 0) openPrinterPage(p);
            break;
        case 2:
            p.print.printerName = t;
            p.msg.inputText = " " + p.print.printerName;
            break;
        case 3:
            p.print.printerWidth = cint(val(t));
            break;
        default:
            // Items 4 to 6 are strings 1 to 3; a bad code throws before the assignment, so the old
            // string stays.
            p.print.printerCode[static_cast<size_t>(item - 3)] = codesFromText(t);
            break;
    }
}

void savePrinterPage(Program& p) {
    savePrinterRecord(p);
    p.machine.files.close(fileNumber);
    p.msg.extraText[7].clear();
}

}  // namespace korv
