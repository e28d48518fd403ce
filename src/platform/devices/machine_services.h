#pragma once
// Small machine-level services the program calls for work the run time does not offer:
// word fills, packed bit fields, delimited fields, 16-bit shifts, case conversion in
// place, direct writes to text screen memory and the command tail.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "video/video_memory.h"

namespace korv {

// Writes `value` into `count` consecutive words from the start of `words` (the caller's
// data from the given address on); nothing for count 0.  A count beyond the data (a
// negative count is a huge one, as the machine reads it) is error 5, not a stray write.
void fillWords(std::span<int16_t> words, int count, int16_t value, const ErrorContext& errors);

// Packed bit array: field k of width w (1..8) starts at bit k x w of `bytes`, bits counted
// from the most significant bit of each byte; a field may straddle two bytes, read as one
// big-endian word.  When w is 0 or above 8, k x w does not fit in 16 bits, or the field
// lies beyond `bytes`, nothing is stored or read and `width` becomes -1.
void bitFieldPut(std::span<uint8_t> bytes, int k, int16_t& width, int value);
void bitFieldGet(std::span<const uint8_t> bytes, int k, int16_t& width, int16_t& result);

// Field n (counted from 1) of `text`, fields separated by the first character of
// `delimiter`: start = its 1-based position, length = its characters.  A number beyond
// the last field (or below 1) gives length 0 and start one past the text; an empty
// delimiter gives length -1 and leaves start alone.
void delimitedField(std::string_view text, std::string_view delimiter, int n, int16_t& start,
                    int16_t& length);

// 16-bit logical shifts in place; zeros enter, so a count of 16 or more (or a negative
// one, a huge count to the machine) leaves 0.
void shiftLeft(int16_t& value, int count);
void shiftRight(int16_t& value, int count);

// a..z to A..Z, and back; other characters unchanged.
void upperCase(std::string& s);
void lowerCase(std::string& s);

// Writes `text` with `attribute` straight into text screen memory at row, column (from
// 1), rows as long as the BIOS column count, pages 4096 bytes apart.  When the BIOS
// reports a monochrome display the text would go to the monochrome buffer (one page); this
// machine has only the colour card, so it then goes to page 0 of the colour buffer, which
// is what is on the screen.  Offsets past the card's 32 KB window are lost; the 16 KB of
// memory repeat within it.
void fastTextWrite(VideoMemory& video, std::string_view text, int row, int column, int attribute,
                   int page);

// The program's command-line area as DOS keeps it: a length byte L, the tail text (a blank
// and `tail`, or nothing for an empty tail), a carriage return, zeros; at most 126
// characters of text.  Copied over the start of `area` (the 110-character string).
void commandTail(std::string& area, std::string_view tail);

}  // namespace korv
