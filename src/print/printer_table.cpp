/*
 * Translates between the fixed byte layout of a printer record and PrinterRecord, and moves the
 * configured printer's record between the table file and p.print. readPrinterRecord opens file 1,
 * so it has to run before printerRecordAt or savePrinterRecord, which expect the file open.
 * Records pass through that file's record buffer.
 */
#include "print/printer_table.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "format/number_format.h"
#include "program/file_names.h"

namespace korv {

namespace {

constexpr int fileNumber = 1, tableKind = 15;
// Offsets count from 0. Code k starts at 23 + 10k, that is 23, 33 and 43, so the last ends at byte
// 52.
constexpr int nameAt = 0, nameWidth = 19, widthAt = 19, widthWidth = 4, codeAt = 23, codeWidth = 10;

std::string field(std::span<const uint8_t, printerRecordLength> b, int at, int width) {
    return std::string(b.begin() + at, b.begin() + at + width);
}

// Cuts text that is too long and fills the rest with blanks, overwriting the whole field.
void putLeft(std::span<uint8_t, printerRecordLength> b, int at, int width, const std::string& s) {
    for (int i = 0; i < width; ++i)
        b[static_cast<size_t>(at + i)] =
            i < static_cast<int>(s.size()) ? static_cast<uint8_t>(s[static_cast<size_t>(i)]) : ' ';
}

void putRight(std::span<uint8_t, printerRecordLength> b, int at, int width, std::string s) {
    // Cut before padding, or pad would go negative; "ABC" in width 10 gets 7 blanks in front.
    if (static_cast<int>(s.size()) > width) s.resize(static_cast<size_t>(width));
    const int pad = width - static_cast<int>(s.size());
    putLeft(b, at, width, std::string(static_cast<size_t>(pad), ' ') + s);
}

}  // namespace

PrinterRecord parsePrinterRecord(std::span<const uint8_t, printerRecordLength> bytes) {
    PrinterRecord r;
    std::array<uint8_t, printerRecordLength> blank;
    blank.fill(' ');
    // A record the table never held: its fields are blank, not control strings of NULs.
    const bool unwritten =
        std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
    std::span<const uint8_t, printerRecordLength> b =
        unwritten ? std::span<const uint8_t, printerRecordLength>(blank) : bytes;
    r.name = field(b, nameAt, nameWidth);
    // A width that is no 16-bit number (garbage, "9E9") is no width, as a blank one.
    float width = 0;
    try {
        width = val(field(b, widthAt, widthWidth));
    } catch (const RuntimeError& e) {
        // Overflow leaves width at 0; other errors go on to the caller.
        if (e.code != err::overflow) throw;  // beyond the real range: no width either
    }
    // The range is tested before the conversion: "9E9" fails it and gives 0.
    r.width = std::fabs(width) < 32767.5f ? cint(width) : Int{0};
    for (int k = 0; k < 3; ++k) {
        std::string code = field(b, codeAt + k * codeWidth, codeWidth);
        // In an all-blank field the search returns npos, which min turns into the full size,
        // leaving an empty string. Trailing blanks stay.
        code.erase(0, std::min(code.find_first_not_of(' '), code.size()));
        r.codes[static_cast<size_t>(k)] = code;
    }
    return r;
}

void formatPrinterRecord(const PrinterRecord& r, std::span<uint8_t, printerRecordLength> bytes) {
    putLeft(bytes, nameAt, nameWidth, r.name);
    putLeft(bytes, widthAt, widthWidth, numberText(r.width));
    for (int k = 0; k < 3; ++k)
        putRight(bytes, codeAt + k * codeWidth, codeWidth, r.codes[static_cast<size_t>(k)]);
}

void readPrinterRecord(Program& p) {
    // The name and the file kind are set before completeName, and the file is opened only after
    // it.
    p.start.fileName = p.msg.extraText[1];
    p.prompt.promptMsg = tableKind;
    p.names.parsedPath.clear();
    completeName(p);
    p.machine.files.open(fileNumber, "R", p.start.fileName, printerRecordLength);
    PrinterRecord r = printerRecordAt(p, p.config.printerType);
    p.print.printerName = r.name;
    p.print.printerWidth = r.width;
    // Codes 0..2 go to printerCode 1..3, because the print code indexes them by pitch number,
    // starting at 1.
    for (int k = 0; k < 3; ++k)
        p.print.printerCode[static_cast<size_t>(k + 1)] = r.codes[static_cast<size_t>(k)];
}

PrinterRecord printerRecordAt(Program& p, int r) {
    Files& f = p.machine.files;
    f.getRecord(fileNumber, r);
    std::span<uint8_t> b = f.recordBuffer(fileNumber);
    // The fields are copied into strings, so the result stays valid when the buffer is refilled.
    return parsePrinterRecord(b.first<printerRecordLength>());
}

void savePrinterRecord(Program& p) {
    Files& f = p.machine.files;
    PrinterRecord r{p.print.printerName,
                    p.print.printerWidth,
                    {p.print.printerCode[1], p.print.printerCode[2], p.print.printerCode[3]}};
    // The three bytes after the fields keep what the record held.
    f.getRecord(fileNumber, p.config.printerType);
    // Edits the buffer in place between the read and the write; both use the current printerType,
    // so changing it after loading would overwrite another printer's record.
    formatPrinterRecord(r, f.recordBuffer(fileNumber).first<printerRecordLength>());
    f.putRecord(fileNumber, p.config.printerType);
}

}  // namespace korv
