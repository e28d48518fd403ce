#pragma once
// The set-up screen's printer page: the table's first eighteen names listed, and the
// record printerType loaded for editing (name, width and the three pitch strings, each
// typed as character codes separated by blanks).
#include <string>

#include "program/program.h"

namespace korv {

// Draws the page for record printerType and leaves the table open as file 1; the page
// has six items and its values in column 44.
void openPrinterPage(Program& p);

// Enter on item `item` of the printer page with the typed text in inputText.
void acceptPrinterItem(Program& p, int item);

// Ctrl-S on the page: the loaded record written back as record printerType, file 1
// closed, the first-run line forgotten.
void savePrinterPage(Program& p);

// A pitch string typed as codes: a blank appended, then every piece up to a blank is a
// character code ("27 64" is Esc and "@"; a leading blank gives a character 0).
std::string codesFromText(const std::string& text);

// The codes of a pitch string as decimal text, each with its leading blank.
std::string textFromCodes(const std::string& code);

}  // namespace korv
