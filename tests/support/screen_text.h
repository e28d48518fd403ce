#pragma once
// A dump of CGA video memory read back the way a user sees it: the pixel of either
// graphics mode, and text cells matched against the character generator.  Tests read
// the bottom line, menus and error boxes with it instead of trusting the code that
// printed them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "video/font.h"

namespace korv::testing {

// The pixel at (x, y) of a 16,384-byte dump in the interleaved layout: mode 1 is
// 320 x 200 at two bits a pixel, mode 2 is 640 x 200 at one bit.
inline int cgaPixel(const std::vector<uint8_t>& bytes, int x, int y, int mode = 1) {
    const uint8_t b =
        bytes[static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x / (mode == 2 ? 8 : 4))];
    if (mode == 2) return (b >> (7 - x % 8)) & 1;
    return (b >> (6 - 2 * (x % 4))) & 3;
}

// The printable character whose glyph has ink exactly where isInk(x + i, y + r) says
// for the 8 x 8 cell at (x, y); '?' when none matches.  With solidIsBlank, a cell that
// is ink all over reads as a blank: the empty screen beyond an inverted box.
template <class Ink>
char cellText(int x, int y, Ink isInk, bool solidIsBlank = false) {
    uint8_t cell[8] = {};
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < 8; ++i)
            if (isInk(x + i, y + r)) cell[r] |= static_cast<uint8_t>(0x80 >> i);
    if (solidIsBlank && std::all_of(cell, cell + 8, [](uint8_t b) { return b == 0xFF; }))
        return ' ';
    for (int c = 32; c < 127; ++c)
        if (std::equal(cell, cell + 8, glyph(static_cast<uint8_t>(c)))) return static_cast<char>(c);
    return '?';
}

// `count` cells of text row `row` from column `col` (both 1-based) of a graphics dump,
// any colour but 0 counting as ink.
inline std::string graphicsText(const std::vector<uint8_t>& bytes, int row, int col, int count,
                                int mode = 1) {
    std::string text;
    for (int c = col; c < col + count; ++c)
        text += cellText((c - 1) * 8, (row - 1) * 8,
                         [&](int x, int y) { return cgaPixel(bytes, x, y, mode) != 0; });
    return text;
}

// Text row 25, the bottom line, whole: 40 cells in mode 1, 80 in mode 2.
inline std::string bottomLine(const std::vector<uint8_t>& bytes, int mode = 1) {
    return graphicsText(bytes, 25, 1, 40 * mode, mode);
}

// A text row of a mode-1 box that may carry a shadow frame: read as printed or, when
// that does not read, 3 pixels right and down with the colours inverted, as the frame
// leaves it.  The frame's edges cut through the last cells, so trailing blanks and
// unreadable cells end the text.
inline std::string framedRow(const std::vector<uint8_t>& bytes, int row, int columns) {
    auto read = [&](int d, bool inverted) {
        std::string text;
        for (int col = 0; col < columns; ++col)
            text += cellText(
                col * 8 + d, (row - 1) * 8 + d,
                [&](int x, int y) {
                    const int p = cgaPixel(bytes, x, y);
                    return inverted ? p != 3 : p != 0;
                },
                true);
        return text;
    };
    std::string s = read(0, false);
    if (s.find('?') != std::string::npos) s = read(3, true);
    while (!s.empty() && (s.back() == ' ' || s.back() == '?')) s.pop_back();
    return s;
}

// Characters of a text-mode row (1-based) in a frame: cells of character and attribute.
inline std::string textRow(const std::vector<uint8_t>& frame, int row, int columns = 80) {
    std::string s;
    for (int c = 0; c < columns; ++c) s += static_cast<char>(frame[(row - 1) * 160 + 2 * c]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A dumped screen in a known mode, as the whole-program tests look at it.
struct ScreenDump {
    int mode = 1;  // 1: 320 x 200 four colours, 2: 640 x 200 two colours
    std::vector<uint8_t> bytes;

    int pixel(int x, int y) const { return cgaPixel(bytes, x, y, mode); }
    int width() const { return 320 * mode; }
    // The pixels of the drawing area (rows 0..191) that are not colour 0.
    std::set<std::pair<int, int>> lit() const {
        std::set<std::pair<int, int>> s;
        for (const auto& [at, colour] : colours()) s.insert(at);
        return s;
    }
    // The same pixels with their colours.
    std::map<std::pair<int, int>, int> colours() const {
        std::map<std::pair<int, int>, int> c;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < width(); ++x)
                if (int v = pixel(x, y)) c[{x, y}] = v;
        return c;
    }
    std::string text(int row, int col, int count) const {
        return graphicsText(bytes, row, col, count, mode);
    }
    std::string row25() const { return bottomLine(bytes, mode); }
};

}  // namespace korv::testing
