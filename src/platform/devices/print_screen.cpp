/*
 * Prints the screen as text, one line per row. printScreen asks readCharacter for each cell; in
 * graphics modes that gathers the cell's ink with cellInk and searches the font for the same
 * pattern. The status byte guards against a second request and reports the outcome.
 */
#include "devices/print_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "video/font.h"

namespace korv {

namespace {

using Cell = std::array<uint8_t, 8>;

// The ink of a graphics cell, one byte a pixel row, leftmost pixel in bit 7.
Cell cellInk(const VideoMemory& video, int row, int column) {
    Cell ink{};
    for (int i = 0; i < 8; ++i) {
        int offset = VideoMemory::rowOffset(row * 8 + i);
        if (video.screen() == 2) {
            ink[i] = video.bytes[offset + column];
            continue;
        }
        uint16_t pair =
            (video.bytes[offset + 2 * column] << 8) | video.bytes[offset + 2 * column + 1];
        // Two bits make a pixel: p = 0 tests bits 15 and 14 and sets 0x80, p = 7 tests bits 1 and
        // 0 and sets 0x01.
        for (int p = 0; p < 8; ++p) {
            if ((pair >> (14 - 2 * p)) & 3) ink[i] |= 0x80 >> p;
        }
    }
    return ink;
}

int columns(const VideoMemory& video) {
    return video.bios.word(BiosData::textColumns);
}

}  // namespace

uint8_t readCharacter(const VideoMemory& video, int row, int column) {
    // Each text cell is two bytes, with the character first.
    if (!video.graphics()) return video.bytes[(row * columns(video) + column) * 2];
    Cell ink = cellInk(video, row, column);
    for (int c = 0; c < 256; ++c) {
        const uint8_t* g = glyph(static_cast<uint8_t>(c));
        if (std::equal(ink.begin(), ink.end(), g)) return static_cast<uint8_t>(c);
    }
    return 0;
}

void printScreen(const VideoMemory& video, Printer& printer, uint8_t& status) {
    if (status == printScreenBusy) return;
    status = printScreenBusy;
    const std::string lineEnd = "\n\r";
    try {
        printer.write(lineEnd);
        for (int row = 0; row < 25; ++row) {
            std::string line;
            for (int column = 0; column < columns(video); ++column) {
                uint8_t c = readCharacter(video, row, column);
                line += static_cast<char>(c == 0 ? ' ' : c);
            }
            printer.write(line + lineEnd);
        }
        // Reached only when every write succeeded; a raised error skips it.
        status = printScreenIdle;
    } catch (const RuntimeError&) {
        status = printScreenFailed;
    }
}

}  // namespace korv
