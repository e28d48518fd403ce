/*
 * Prints a text on the graphics screen only when its pixels there are no longer what the last
 * print left. A ShownText carries the text, its place, the screen mode and a copy of the printed
 * bytes from one call to the next. printKept works out the byte span, compares it with video
 * memory, and on any difference prints and takes a new copy. The copy has to be taken after
 * printing.
 */
#include "ui/shown_text.h"

#include <algorithm>
#include <cstring>

namespace korv {

namespace {

constexpr int cellRows = 8;

// The bytes of one pixel row of the text's cells: where they start and how many.
struct Span {
    int first = 0, count = 0;
};

// The span is clipped to the 80 bytes of a pixel row: in mode 1, column 39 starts at byte 76, so
// three characters give 4 bytes, not 6. Empty text or a column outside the row gives count 0.
Span cellSpan(const VideoMemory& video, int column, size_t length) {
    const int bytesPerCell = video.screen() == 2 ? 1 : 2;
    const int first = (column - 1) * bytesPerCell;
    const int count = std::min<int>(static_cast<int>(length) * bytesPerCell, 80 - first);
    if (first < 0 || count <= 0) return {};
    return {first, count};
}

// Calls f(pixel row offset of the span, row index) for the eight pixel rows of text row `row`.
template <typename F>
void eachPixelRow(const VideoMemory& video, int row, F f) {
    for (int y = (row - 1) * cellRows; y < row * cellRows && y < video.height(); ++y)
        if (y >= 0) f(VideoMemory::rowOffset(y), y - (row - 1) * cellRows);
}

bool stillShown(const VideoMemory& video, const ShownText& shown, const Span& s) {
    // The size check comes first because the comparison reads count bytes for each of eight rows
    // from the copy.
    if (shown.cells.size() != static_cast<size_t>(s.count * cellRows)) return false;
    bool same = true;
    eachPixelRow(video, shown.row, [&](int offset, int i) {
        same = same && std::memcmp(&video.bytes[static_cast<size_t>(offset + s.first)],
                                   &shown.cells[static_cast<size_t>(i * s.count)],
                                   static_cast<size_t>(s.count)) == 0;
    });
    return same;
}

void takeCells(const VideoMemory& video, ShownText& shown, const Span& s) {
    shown.cells.assign(static_cast<size_t>(s.count * cellRows), 0);
    eachPixelRow(video, shown.row, [&](int offset, int i) {
        std::memcpy(&shown.cells[static_cast<size_t>(i * s.count)],
                    &video.bytes[static_cast<size_t>(offset + s.first)],
                    static_cast<size_t>(s.count));
    });
}

}  // namespace

void printKept(Program& p, ShownText& shown, int row, int column, const std::string& text) {
    const VideoMemory& video = p.machine.video;
    const Span span = cellSpan(video, column, text.size());
    if (video.graphics() && span.count > 0 && shown.screen == video.screen() && shown.row == row &&
        shown.column == column && shown.text == text && stillShown(video, shown, span))
        return;
    // An early return leaves the console cursor where it was; only a real print moves it.
    Console& con = p.machine.console;
    con.locate(row, column);
    con.print(text);
    shown.text = text;
    shown.row = row;
    shown.column = column;
    // The -1 recorded outside graphics keeps a text-mode print from passing as shown later.
    shown.screen = video.graphics() ? video.screen() : -1;
    takeCells(video, shown, span);
}

}  // namespace korv
