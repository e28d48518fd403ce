#include "console/console.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "format/number_format.h"
#include "video/font.h"

namespace korv {

Console::Console(VideoMemory& video, KeySource& keys, ErrorContext& errors)
    : video_(video), keys_(keys), errors_(errors) {
    follow();
}

// A mode set clears the screen; the console starts again at home with the mode's
// default colours (light grey on black, colour 3 or 1 on 0 on the graphics screens).
void Console::follow() {
    if (!stale()) return;
    screen_ = video_.screen();
    row_ = col_ = 1;
    foreground_ = screen_ == 0 ? 7 : video_.colours() - 1;
    background_ = 0;
    blink_ = false;
    showCursor(cursorVisible_);
}

void Console::checkCell(int row, int col) const {
    if (row < 1 || row > rows || col < 1 || col > width()) errors_.raise(err::illegalFunctionCall);
}

void Console::locate(int row, int col) {
    follow();
    checkCell(row, col);
    row_ = row;
    col_ = col;
    showCursor(cursorVisible_);
}

void Console::locate(int row, int col, bool cursorVisible) {
    locate(row, col);
    cursorVisible_ = cursorVisible;
    showCursor(cursorVisible_);
}

int Console::csrlin() const {
    if (stale()) return 1;
    return col_ > width() && row_ < scrollBottom ? row_ + 1 : row_;
}

int Console::pos() const {
    if (stale()) return 1;
    return col_ > width() ? 1 : col_;
}

void Console::print(const std::string& text) {
    follow();
    // An item that does not fit in the rest of the line starts on the next one.
    size_t end = text.find_first_of("\r\n");
    int printable =
        static_cast<int>(std::count_if(text.begin(), text.begin() + std::min(end, text.size()),
                                       [](char c) { return static_cast<uint8_t>(c) >= 32; }));
    if (end == std::string::npos && row_ != rows && col_ != 1 && col_ - 1 + printable > width())
        lineFeed();
    for (char ch : text) {
        uint8_t c = static_cast<uint8_t>(ch);
        switch (c) {
            case 7:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            case 28:
            case 29:
            case 30:
            case 31:
                control(c);
                break;
            default:
                putChar(c);
        }
    }
    showCursor(cursorVisible_);
}

void Console::print(float number) {
    print(printedNumber(number));
}

// "," moves to the next 14-column zone, or to the next line from the last full zone.
void Console::printZone() {
    follow();
    int zones = std::max(1, width() / 14);
    int next = (col_ - 1) / 14 + 1;
    if (next >= zones) {
        lineFeed();
    } else {
        for (int n = 1 + 14 * next - col_; n > 0; --n) putChar(' ');
    }
    showCursor(cursorVisible_);
}

// The line end of a statement; after a write into the last column BASIC's cursor is
// still on that line, so one more line end is given (a full line leaves an empty one).
void Console::newLine() {
    follow();
    if (col_ > width()) lineFeed();
    lineFeed();
    showCursor(cursorVisible_);
}

void Console::printUsing(const std::string& pattern, const std::vector<float>& values) {
    // A pattern without a field writes its text before the error.
    if (std::string text = usingTextWithoutField(pattern); !text.empty()) print(text);
    try {
        print(korv::printUsing(pattern, values));
    } catch (const RuntimeError& e) {
        errors_.raise(e.code);
    }
}

void Console::control(uint8_t c) {
    switch (c) {
        case 9:  // to the next 8-column tab stop
            for (int n = 8 - (col_ - 1) % 8; n > 0; --n) putChar(' ');
            break;
        case 10:
        case 13:
            lineFeed();
            break;
        case 11:
            row_ = col_ = 1;
            break;
        case 12:
            cls();
            break;
        case 28:
            col_ = std::min(col_ + 1, width());
            break;
        case 29:
            col_ = std::max(std::min(col_, width()) - 1, 1);
            break;
        case 30:
            row_ = std::max(row_ - 1, 1);
            break;
        case 31:
            row_ = std::min(row_ + 1, scrollBottom);
            break;
        default:
            break;  // BEL: the console makes no sound
    }
}

// Past the last column the next character starts a new line; on row 25, which never
// scrolls, it takes the last cell again.
void Console::putChar(uint8_t c) {
    if (col_ > width()) {
        if (row_ == rows)
            col_ = width();
        else
            lineFeed();
    }
    drawCell(row_, col_, c);
    ++col_;
}

void Console::lineFeed() {
    col_ = 1;
    if (row_ >= scrollBottom) {
        scroll();
        row_ = scrollBottom;
    } else {
        ++row_;
    }
}

// Rows 1..24 move up one text row; the freed row is blank in the current background.
void Console::scroll() {
    if (video_.graphics()) {
        int lastPixelRow = scrollBottom * 8;
        for (int y = 0; y + 8 < lastPixelRow; ++y)
            std::copy_n(&video_.bytes[VideoMemory::rowOffset(y + 8)], VideoMemory::rowBytes,
                        &video_.bytes[VideoMemory::rowOffset(y)]);
        for (int y = lastPixelRow - 8; y < lastPixelRow; ++y)
            std::memset(&video_.bytes[VideoMemory::rowOffset(y)], repeatedColour(background_),
                        VideoMemory::rowBytes);
        return;
    }
    for (int r = 0; r + 1 < scrollBottom; ++r)
        for (int c = 0; c < 80; ++c) {
            video_.textChar(r, c) = video_.textChar(r + 1, c);
            video_.textAttr(r, c) = video_.textAttr(r + 1, c);
        }
    for (int c = 0; c < 80; ++c) {
        video_.textChar(scrollBottom - 1, c) = ' ';
        video_.textAttr(scrollBottom - 1, c) = attribute();
    }
}

void Console::drawCell(int row, int col, uint8_t c) {
    if (!video_.graphics()) {
        video_.textChar(row - 1, col - 1) = c;
        video_.textAttr(row - 1, col - 1) = attribute();
        return;
    }
    // A cell is whole bytes: one a glyph row in mode 2, two in mode 1 (each glyph bit
    // widened to a two-bit pixel).
    const uint8_t* g = glyph(c);
    const int y0 = (row - 1) * 8;
    if (video_.screen() == 2) {
        const uint8_t fg = repeatedColour(foreground_), bg = repeatedColour(background_);
        for (int y = 0; y < 8; ++y)
            video_.bytes[VideoMemory::rowOffset(y0 + y) + col - 1] =
                static_cast<uint8_t>((g[y] & fg) | (~g[y] & bg));
        return;
    }
    const uint16_t fg = static_cast<uint16_t>(repeatedColour(foreground_) * 0x101);
    const uint16_t bg = static_cast<uint16_t>(repeatedColour(background_) * 0x101);
    for (int y = 0; y < 8; ++y) {
        uint16_t ink = widened(g[y]);
        uint16_t cell = static_cast<uint16_t>((ink & fg) | (~ink & bg));
        uint8_t* at = &video_.bytes[VideoMemory::rowOffset(y0 + y) + 2 * (col - 1)];
        at[0] = static_cast<uint8_t>(cell >> 8);
        at[1] = static_cast<uint8_t>(cell & 0xFF);
    }
}

// A colour in every pixel of a byte of the current graphics mode.
uint8_t Console::repeatedColour(int colour) const {
    if (video_.screen() == 2) return colour & 1 ? 0xFF : 0x00;
    return static_cast<uint8_t>((colour & 3) * 0x55);
}

// Each bit of a glyph row as two bits (bit 7 to bits 15 and 14, ...).
uint16_t Console::widened(uint8_t bits) {
    static const auto table = [] {
        std::array<uint16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b >> i & 1) t[b] |= static_cast<uint16_t>(3 << (2 * i));
        return t;
    }();
    return table[bits];
}

uint8_t Console::attribute() const {
    return static_cast<uint8_t>((blink_ ? 0x80 : 0) | ((background_ & 7) << 4) |
                                (foreground_ & 15));
}

void Console::setColour(int foreground, int background) {
    follow();
    int maxForeground = video_.graphics() ? video_.colours() - 1 : 31;
    int maxBackground = video_.graphics() ? video_.colours() - 1 : 15;
    if (foreground < 0 || foreground > maxForeground || background < 0 ||
        background > maxBackground)
        errors_.raise(err::illegalFunctionCall);
    foreground_ = video_.graphics() ? foreground : foreground & 15;
    blink_ = !video_.graphics() && foreground >= 16;
    background_ = background;
}

void Console::cls() {
    follow();
    if (video_.graphics()) {
        for (int y = 0; y < video_.height(); ++y)
            std::memset(&video_.bytes[VideoMemory::rowOffset(y)], repeatedColour(background_),
                        VideoMemory::rowBytes);
    } else {
        // The scroll area is cleared in the background colour with a light grey
        // foreground, as BASIC does on IBM adapters; the (empty) key line in the colours.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 80; ++c) {
                video_.textChar(r, c) = ' ';
                video_.textAttr(r, c) = r < scrollBottom
                                            ? static_cast<uint8_t>(((background_ & 7) << 4) | 7)
                                            : attribute();
            }
    }
    row_ = col_ = 1;
    showCursor(cursorVisible_);
}

// The text screen's hardware cursor: CRTC registers 10 (start line, bit 5 hides it),
// 11 (end line) and 14/15 (cell address).
void Console::showCursor(bool visible) {
    if (video_.graphics()) return;
    int address = (row_ - 1) * 80 + std::min(col_, width()) - 1;
    video_.crtc[10] = visible ? 0x06 : 0x26;
    video_.crtc[11] = 0x07;
    video_.crtc[14] = static_cast<uint8_t>(address >> 8);
    video_.crtc[15] = static_cast<uint8_t>(address & 0xFF);
}

int Console::screenChar(int row, int col) const {
    checkCell(row, col);
    if (!video_.graphics()) return video_.bytes[((row - 1) * 80 + col - 1) * 2];
    uint8_t cell[8];
    int x0 = (col - 1) * 8, y0 = (row - 1) * 8;
    for (int y = 0; y < 8; ++y) {
        cell[y] = 0;
        for (int x = 0; x < 8; ++x)
            if (video_.pixel(x0 + x, y0 + y) != 0) cell[y] |= static_cast<uint8_t>(0x80 >> x);
    }
    if (std::all_of(cell, cell + 8, [](uint8_t b) { return b == 0; })) return ' ';
    for (int c = 1; c < 256; ++c)
        if (std::equal(cell, cell + 8, glyph(static_cast<uint8_t>(c)))) return c;
    return ' ';
}

}  // namespace korv
