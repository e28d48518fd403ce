#pragma once
// Font files: random-access files of 128-byte records.  Records 1..4 are the index, one
// 16-bit word per character code (code 0 holds the signature "FB", code 32 the spacing
// word, any other code the first record of its glyph or 0); a glyph record starts with
// its size 2 (W - 1), x offset, y offset and advance, then the image words, continued in
// the following records.  The glyph writer (a block saved under the font extension) and
// the font text (text/) share the layout below.
#include <cstdint>

#include "program/program.h"

namespace korv::font {

inline constexpr int recordBytes = 128;
inline constexpr int indexRecords = 4;
inline constexpr int firstRecordWords = 60;  // image words after the 8 bytes of the fields
inline constexpr uint8_t signature0 = 'F', signature1 = 'B';
inline constexpr int spacingCode = 32;

// Record (from 1) and byte (from 0) of the index entry of character code c.
inline int indexRecord(int c) {
    return (2 * c) / recordBytes + 1;
}
inline int indexByte(int c) {
    return (2 * c) % recordBytes;
}

// The little-endian word at byte `at` of a record buffer.
int16_t wordAt(std::span<const uint8_t> record, int at);
void setWordAt(std::span<uint8_t> record, int at, int16_t v);

// Opens the font file p.start.fileName as file `n`: random access, 128-byte records.
void openFontFile(Program& p, int n);

}  // namespace korv::font

namespace korv {

// The glyph writer: asks the key of the character to define (the blank asks the space
// width and the letter gap instead) and stores the current block as its glyph in the
// font file p.start.fileName, which gets its index first when it is new.
void writeGlyph(Program& p);

}  // namespace korv
