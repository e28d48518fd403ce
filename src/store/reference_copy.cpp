#include "store/reference_copy.h"

#include <algorithm>
#include <array>

#include "store/block_image.h"
#include "store/strip.h"
#include "store/undo_history.h"
#include "store/unsaved.h"

namespace korv {

namespace {

constexpr int areaRows = 192;  // rows 0..191: the drawing area
constexpr int quarterRows = 96;
constexpr int quarterBits = 320;  // 160 pixels in mode 1, 320 in mode 2
constexpr int screenBits = 640;
constexpr size_t quarterWords = 1923;
constexpr size_t screenWords = 7683;
constexpr size_t blockWords = 8193;

int quarterWidth(const Program& p) {
    return 160 * p.screen.screenMode;
}

std::array<Coord, 4> quarterOrigins(const Program& p) {
    const int qw = quarterWidth(p);
    return {Coord{0, 0}, Coord{qw, 0}, Coord{0, quarterRows}, Coord{qw, quarterRows}};
}

// Start-up writes the headers; a copy taken or put back before that (or a test)
// finds the array empty and gives it its size and header here, all pixels 0.
ImageArray& sized(ImageArray& a, size_t words, int widthBits, int rows) {
    if (a.size() < 2) {
        a.assign(words, 0);
        a[0] = static_cast<int16_t>(widthBits);
        a[1] = static_cast<int16_t>(rows);
    } else if (a.size() < words) {
        a.resize(words, 0);
    }
    return a;
}

ImageArray& quarter(Program& p, size_t i) {
    return sized(p.images.quarterBuffer[i], quarterWords, quarterBits, quarterRows);
}

ImageArray& screenCopy(Program& p) {
    return sized(p.images.screenBuffer, screenWords, screenBits, areaRows);
}

ImageArray& block(Program& p) {
    return sized(p.images.blockImage, blockWords, 8, 8);
}

// Work mode 3: the drawing is one object, kept as the current block with the block
// capture (the previous block becomes the spare when both fit).
void keepDrawingAsBlock(Program& p) {
    int left, top, right, bottom;
    boundingRectangle(p, left, top, right, bottom);
    blockCaptureRect(p, left, static_cast<Real>(top), right, static_cast<Real>(bottom));
}

void keepWholeArea(Program& p) {
    p.machine.graphics.get({0, 0}, {p.screen.screenWidth - 1, areaRows - 1}, screenCopy(p));
}

void keepQuarters(Program& p) {
    p.images.tilesChanged = 1;
    const int qw = quarterWidth(p);
    const std::array<Coord, 4> at = quarterOrigins(p);
    for (size_t i = 0; i < 4; ++i)
        p.machine.graphics.get(at[i], {at[i].x + qw - 1, at[i].y + quarterRows - 1}, quarter(p, i));
}

}  // namespace

void boundingRectangle(Program& p, int& left, int& top, int& right, int& bottom) {
    const auto& bytes = p.machine.video.bytes;
    int cmin = 80, cmax = -1, kmin = 96, kmax = -1;
    for (int k = 0; k < 96; ++k) {
        for (int c = 0; c < 80; ++c) {
            if (bytes[80 * k + c] == 0 && bytes[8192 + 80 * k + c] == 0) continue;
            cmin = std::min(cmin, c);
            cmax = std::max(cmax, c);
            kmin = std::min(kmin, k);
            kmax = std::max(kmax, k);
        }
    }
    if (cmax < 0) cmin = cmax = kmin = kmax = 0;
    const int columnPixels = 4 * p.screen.screenMode;
    left = columnPixels * cmin;
    top = 2 * kmin;
    // In the 320-pixel mode a byte column is 4 pixels, so the edge reaches up to 4 pixels
    // past the last used one; in the last column that would leave the screen, where the
    // capture would fail, so it stops at the last pixel column.
    right = std::min(columnPixels * cmax + 7, p.screen.screenWidth - 1);
    bottom = 2 * kmax + 1;
}

void takeReferenceCopy(Program& p) {
    recordReferenceCopy(p);  // the picture it replaces stays in the undo history
    switch (p.screen.workMode) {
        case 3:
            keepDrawingAsBlock(p);
            return;
        case 2:
            keepWholeArea(p);
            break;
        default:
            keepQuarters(p);
            break;
    }
    noteKept(p);
    if (p.up.automaticBackup) p.up.automaticBackup(p);
}

void restoreReferenceCopy(Program& p) {
    Graphics& g = p.machine.graphics;
    switch (p.screen.workMode) {
        case 3:
            g.clear();
            g.put({0, 0}, block(p), PutAction::xorPixels);
            return;
        case 2:
            g.put({0, 0}, screenCopy(p), PutAction::pset);
            return;
        default: {
            const std::array<Coord, 4> at = quarterOrigins(p);
            for (size_t i = 0; i < 4; ++i) g.put(at[i], quarter(p, i), PutAction::pset);
            if (p.status.stripSaved) putStripBack(p);
        }
    }
}

void xorReferenceCopy(Program& p) {
    const std::array<Coord, 4> at = quarterOrigins(p);
    for (size_t i = 0; i < 4; ++i)
        p.machine.graphics.put(at[i], quarter(p, i), PutAction::xorPixels);
}

}  // namespace korv
