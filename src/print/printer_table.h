#pragma once
// The printer table: a random-access file of 56-byte records, one printer each: its name
// (bytes 1-19, left-aligned), its width in characters at the plain pitch (bytes 20-23,
// decimal text, left-aligned) and three pitch strings (bytes 24-33, 34-43, 44-53, each
// right-aligned and padded on the left with blanks); bytes 54-56 are kept as found.
// The file is extraText1 completed as file kind 15 in the start directory.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "program/program.h"

namespace korv {

inline constexpr int printerRecordLength = 56;

struct PrinterRecord {
    std::string name;                  // 19 characters as stored
    Int width = 0;                     // the rounded value of the width field
    std::array<std::string, 3> codes;  // the pitch strings, leading blanks removed
};

// The fields of one record.  A record never written (all bytes 0, as past the end of the
// file) reads as blank fields; a width field that holds no 16-bit number reads as 0.
PrinterRecord parsePrinterRecord(std::span<const uint8_t, printerRecordLength> bytes);

// Writes the record's fields into `bytes` (name cut or padded to 19, width as decimal
// text with its leading blank for a value that is not negative, the codes cut to their
// first 10 characters and right-aligned); bytes 54-56 are left alone.
void formatPrinterRecord(const PrinterRecord& r, std::span<uint8_t, printerRecordLength> bytes);

// Opens the table as file 1 (random access, 56-byte records, created empty when missing)
// and loads record `printerType` into p.print.  File 1 stays open; the caller closes it.
void readPrinterRecord(Program& p);

// Reads record r of the table open as file 1 without loading it.
PrinterRecord printerRecordAt(Program& p, int r);

// Writes the loaded record back as record printerType of the table open as file 1.
void savePrinterRecord(Program& p);

}  // namespace korv
