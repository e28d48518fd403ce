#pragma once
// The BIOS print-screen service (INT 5) without a graphics printer driver: the screen is
// printed as 25 lines of characters, read back from video memory cell by cell.
#include <cstdint>

#include "devices/printer.h"
#include "video/video_memory.h"

namespace korv {

// Values of the print-screen status byte at 0050:0000.
inline constexpr uint8_t printScreenIdle = 0x00, printScreenBusy = 0x01, printScreenFailed = 0xFF;

// The character in cell (row, column) of the screen, as INT 10h AH=08h reads it: in text
// mode the character byte; in graphics the lowest code whose 8 x 8 glyph has exactly the
// cell's ink (in the 320-pixel mode any non-zero pixel is ink), 0 when none has.
uint8_t readCharacter(const VideoMemory& video, int row, int column);

// Prints 25 rows of the current column count to `printer`: LF CR first, then each row
// followed by LF CR, a character 0 printed as a space.  `status` is the byte at
// 0050:0000: while it says busy a request is ignored; it becomes busy during the print,
// idle after it, and FFh when the printer reports an error (the print stops there; the
// error is not raised, as the ROM routine only leaves it in the status byte).
void printScreen(const VideoMemory& video, Printer& printer, uint8_t& status);

}  // namespace korv
