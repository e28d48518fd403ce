/*
 * Turns a stream of printer bytes into page images, holding both a pixel raster and a list of dots
 * for each sheet. Each byte passes through a small state machine that either swallows it as part
 * of a control sequence, changes a setting, or moves the head and strikes dots. Characters and
 * graphics columns both end in the same dot routine, which draws on the last sheet. Head position
 * is kept in inches from the margins and becomes pixels only when a dot is struck. State lasts
 * between calls, so a sequence may be split anywhere.
 */
#include "devices/paper.h"

#include <algorithm>
#include <cmath>

#include "video/font.h"

namespace korv {

namespace {

constexpr double pageWidthInches = Paper::pageWidthInches;
// The margin counts on both sides: 8.5 inches less twice 0.25 leaves the 8.0 printable inches
// below.
constexpr double pageHeightInches = Paper::pageHeightInches, marginInches = 0.25;
constexpr double printableInches = 8.0;
constexpr double dotPitch = 1.0 / 72, columnPitch = 1.0 / 60;
constexpr uint8_t esc = 27, etx = 3, stx = 2, lf = 10, cr = 13, ff = 12;
constexpr uint8_t pitch10 = 30, pitch12 = 28, pitch17 = 29;

}  // namespace

Paper::Paper(int dotsPerInch)
    : dpi_(dotsPerInch),
      width_(static_cast<int>(pageWidthInches * dotsPerInch)),
      height_(static_cast<int>(pageHeightInches * dotsPerInch)),
      margin_(marginInches) {
    newPage();
}

PaperPage& Paper::page() {
    pageUsed_ = true;
    return pages_.back();
}

// Puts the head at the top left of a new sheet. Pitch, line spacing and graphics mode carry over,
// since only the head position is reset.
void Paper::newPage() {
    PaperPage p;
    p.width = width_;
    p.height = height_;
    p.ink.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    // A fresh sheet replaces one that nothing was printed on.
    if (!pages_.empty() && !pageUsed_) pages_.pop_back();
    pages_.push_back(std::move(p));
    pageUsed_ = false;
    x_ = y_ = 0;
}

// The dot list keeps the true position, even off the sheet, while the raster is clipped to it. A
// pixel is inked when its centre lies within the radius, with 0.25 added to the square so that
// small dots do not vanish. A graphics dot at 144 dpi has a radius of 1.2 pixels and so reaches
// the square root of 1.44 + 0.25, which is 1.3.
void Paper::dot(double x, double y, double radius) {
    PaperPage& p = page();
    p.dots.push_back({margin_ + x, margin_ + y, radius});
    const double cx = (margin_ + x) * dpi_, cy = (margin_ + y) * dpi_, r = radius * dpi_;
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int py = std::max(y0, 0); py <= std::min(y1, p.height - 1); ++py)
        for (int px = std::max(x0, 0); px <= std::min(x1, p.width - 1); ++px) {
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r + 0.25)
                p.ink[static_cast<size_t>(py) * static_cast<size_t>(p.width) +
                      static_cast<size_t>(px)] = 1;
        }
}

void Paper::lineFeed(double inches) {
    pageUsed_ = true;  // the paper moved: a sheet with blank lines is still a sheet
    x_ = 0;
    y_ += inches;
    // Asks whether one more line would still fit above the bottom margin, so the page turns before
    // a line could run over it.
    if (margin_ + y_ + lineSpacing_ > pageHeightInches - margin_) newPage();
}

// Bit 7 only marks the byte as graphics and strikes nothing: 0x81 prints the top dot, 0x80 just
// moves the head. Past the printable width the head still advances but nothing is struck, as
// graphics does not wrap.
void Paper::graphicsColumn(uint8_t b) {
    if (x_ < printableInches) {
        for (int bit = 0; bit < 7; ++bit)
            if (b & (1 << bit))
                dot(x_ + columnPitch / 2, y_ + bit * dotPitch + dotPitch / 2, dotPitch * 0.6);
    }
    x_ += columnPitch;
}

void Paper::character(uint8_t c) {
    const double cell = 1.0 / pitch_;
    // The small tolerance absorbs rounding, so that the 80th character at pitch 10 still fits in 8
    // inches. The line feed may also turn the page.
    if (x_ + cell > printableInches + 1e-9) lineFeed(lineSpacing_);
    const uint8_t* g = glyph(c);
    // Eight rows of dots 1/72 inch apart, eight columns spread across the cell.
    const double across = cell * 0.8 / 8;
    // Narrow pitches set the dots closer than they are wide: smaller dots keep the
    // strokes of a character apart.
    const double radius = std::min(dotPitch * 0.55, across * 0.6);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (g[row] & (0x80 >> col))
                dot(x_ + (col + 0.5) * across, y_ + (row + 0.5) * dotPitch, radius);
    x_ += cell;
    // A space strikes no dot, yet it makes the sheet count as used.
    pageUsed_ = true;
}

// graphics_ is separate from state_, so an Esc sequence inside graphics returns to graphics when
// it ends.
void Paper::byte(uint8_t b) {
    switch (state_) {
        case State::escape:
            state_ = b == '%' ? State::escapePercent : State::text;
            return;
        case State::escapePercent:
            if (b == '9') {
                state_ = State::spacing;
            } else if (b == 'C') {
                state_ = State::position;
                positionDigits_ = 0;
            } else {
                state_ = State::text;
            }
            return;
        case State::spacing:
            // 14 gives 7/72 inch, which is the height of one graphics column, so successive
            // graphics lines join without a gap.
            lineSpacing_ = b / 144.0;
            state_ = State::text;
            return;
        case State::position:
            if (++positionDigits_ == 3) state_ = State::text;
            return;
        case State::graphicsEtx:
            state_ = State::text;
            if (b == lf) {
                lineFeed(lineSpacing_);
                return;
            }
            if (b == stx) {
                graphics_ = false;
                return;
            }
            break;  // another byte: graphics goes on and takes it
        case State::text:
            break;
    }
    if (b == esc) {
        state_ = State::escape;
        return;
    }
    if (b == etx) {
        if (graphics_) {
            state_ = State::graphicsEtx;
        } else {
            graphics_ = true;
        }
        return;
    }
    if (graphics_) {
        if (b >= 128) graphicsColumn(b);
        return;
    }
    switch (b) {
        case lf:
            lineFeed(lineSpacing_);
            return;
        case cr:
            x_ = 0;
            return;
        case ff:
            newPage();
            return;
        case pitch10:
            pitch_ = 10;
            return;
        case pitch12:
            pitch_ = 12;
            return;
        case pitch17:
            pitch_ = 17.1;
            return;
        default:
            break;
    }
    if (b >= 32) character(b);
}

void Paper::feed(std::string_view bytes) {
    // The cast matters where char is signed: a graphics byte of 128 or more would otherwise be
    // negative.
    for (char c : bytes) byte(static_cast<uint8_t>(c));
}

std::vector<PaperPage> Paper::pages() const {
    // Sheets at the end that nothing was printed on never come out of the printer.
    size_t last = pages_.size();
    auto inked = [](const PaperPage& p) {
        return std::find(p.ink.begin(), p.ink.end(), 1) != p.ink.end();
    };
    while (last > 0 && !inked(pages_[last - 1])) --last;
    return {pages_.begin(), pages_.begin() + static_cast<std::ptrdiff_t>(last)};
}

}  // namespace korv
