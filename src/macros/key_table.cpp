#include "macros/key_table.h"

#include "base/numeric.h"
#include "errors/error_handler.h"
#include "format/number_format.h"
#include "macros/macro_files.h"
#include "program/file_names.h"
#include "program/helpers.h"

namespace korv {

namespace {

constexpr int tableKind = 8;
constexpr int tableFile = 1, playFile = 3;
constexpr int recordLength = 31;
constexpr int firstRecordScan = 82;  // the key with scan code s has record s - 82
constexpr int blockChars = 128;

struct KeyRecord {
    std::string target;  // a macro file name, or ">" and a label
    std::string offset;  // about where the label lies in the table file
};

// The part of a record beyond the end of the file reads as zero bytes: they count as
// the blanks of an empty field.
std::string blanked(std::string s) {
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

KeyRecord readRecord(Program& p, int record) {
    Files& f = p.machine.files;
    f.open(tableFile, "R", p.start.fileName, recordLength);
    const int widths[] = {4, 14, 13};
    f.field(tableFile, widths);
    f.getRecord(tableFile, record);
    KeyRecord r{blanked(f.fieldText(tableFile, 1)), blanked(f.fieldText(tableFile, 2))};
    f.close(tableFile);
    return r;
}

// A label section of the table file: the table file is played (or queued), blocks of
// 128 characters are skipped, and the label is searched from there.
void labelMacro(Program& p, const KeyRecord& r, int skipBlocks) {
    tableSection(p, firstWord(r.target.substr(1)), skipBlocks);
}

}  // namespace

void tableSection(Program& p, const std::string& label, int skipBlocks) {
    startPlayback(p);
    for (int i = 0; i < skipBlocks; ++i) p.machine.files.inputChars(playFile, blockChars);
    findLabel(p, upperCased(label));
}

void functionKeyMacro(Program& p) {
    p.prompt.promptMsg = tableKind;
    p.start.fileName = p.msg.lastFileName[tableKind];
    p.names.parsedPath.clear();
    completeName(p);
    if (p.names.searchResult != 0) return;
    const KeyRecord r = readRecord(p, p.key.scanCode - firstRecordScan);
    p.macro.macroFromTable = 1;
    const int skipBlocks = cint(static_cast<double>(val(r.offset)) / blockChars - 1);
    if (!r.target.empty() && r.target[0] == '>') {
        labelMacro(p, r, skipBlocks);
        return;
    }
    const std::string name = firstWord(r.target);
    if (name.empty()) return;
    // The name plays as written, from the table's directory (no extension is added).
    p.start.fileName = name.find(':') == std::string::npos ? p.names.parsedPath + name : name;
    located(p, Location::macroStart, [&] { resolveName(p); });
    startPlayback(p);
}

}  // namespace korv
