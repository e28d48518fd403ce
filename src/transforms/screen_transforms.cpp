/*
 * Changes the picture as a whole by XOR, flip or zoom, either on the bytes of video memory or by
 * taking and putting full rows and columns. The zoom works in place in two passes, one for each
 * direction, and its loops run so that a row or column is read before copies cover it. `zoomArea`
 * asks the factor, picks `shrink` or `enlarge`, and turns the answer to the keep question into the
 * stage it returns.
 */
#include "transforms/screen_transforms.h"

#include <array>
#include <cstdint>

#include "base/numeric.h"
#include "errors/error_handler.h"
#include "program/abort_check.h"
#include "program/helpers.h"
#include "program/video_bytes.h"
#include "store/strip.h"
#include "transforms/renderer.h"
#include "transforms/segments.h"
#include "ui/cursor.h"
#include "ui/preview.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

void working(Program& p, int entry) {
    p.prompt.promptMsg = static_cast<Int>(entry);
    workingMessage(p);
}

void flipTopBottom(Program& p) {
    const int right = p.screen.screenWidth - 1;
    for (int y = 0; y <= 95; ++y) {
        // Both rows are taken before either is put, or the first put would destroy the other row.
        // Rows 0 to 95 pair with 191 to 96, so rows from 192 on stay as they are.
        const Segment top = takeRow(p, 0, right, y), bottom = takeRow(p, 0, right, 191 - y);
        putAt(p, bottom, 0, y, PutAction::pset);
        putAt(p, top, 0, 191 - y, PutAction::pset);
    }
}

// One row or column copy of the zoom; a copy that would leave the screen is skipped
// (error 5 at the zoom's location) and the zoom goes on with the next one.
void zoomCopy(Program& p, const Segment& s, int x, int y, PutAction action) {
    try {
        located(p, Location::zoomCopy, [&] { putWhole(p, s, x, y, action); });
    } catch (const RuntimeError& e) {
        if (resumeInside(p, e) != Resume::skipCopy) throw;
    }
}

void shrink(Program& p, Real f) {
    CursorState& c = p.cursor;
    const int right = p.screen.screenWidth - 1, maxY = p.screen.maxY;
    showPromptLine(p);
    // f is at least 1, so a row stays or moves up onto rows already taken: at f = 2, row 10 goes
    // to row 5. Rows that share a place are merged by OR.
    for (int y = 0; y <= maxY; ++y) {
        const Segment s = takeRow(p, 0, right, y);
        eraseAt(p, s, 0, y);
        zoomCopy(p, s, 0, cint(static_cast<Real>(y) / f), PutAction::orPixels);
    }
    abortCheck(p);
    // The first pass leaves the picture this high, so the columns are taken only that far.
    const Real h = static_cast<Real>(maxY) / f;
    working(p, 4);
    for (int x = 0; x <= right; ++x) {
        const Segment s = takeColumn(p, x, 0, cint(h));
        eraseAt(p, s, x, 0);
        zoomCopy(p, s, cint(static_cast<Real>(x) / f), 0, PutAction::orPixels);
    }
    p.pen.blockWidth = cint(static_cast<Real>(right) / f);
    p.pen.blockHeight = cint(199 / f);
    c.anchorX = 0;
    c.anchorY = 0;
    c.blockRight = p.pen.blockWidth;
    c.blockBottom = p.pen.blockHeight;
    blockCapture(p);
    Graphics& g = p.machine.graphics;
    // XORing the capture onto its own place clears it, and the second put moves it inwards: at f =
    // 2 its corner goes to (80, 48).
    g.put({0, 0}, p.images.blockImage, PutAction::xorPixels);
    g.put({cint(160 * (1 - 1 / f)), cint(96 * (1 - 1 / f))}, p.images.blockImage,
          PutAction::xorPixels);
}

// Each source column (then row) put m times, from its far copy back; copies off the
// screen (before position 0, past the last column or row) are skipped.
void enlarge(Program& p, Real f) {
    working(p, 4);
    const int right = p.screen.screenWidth - 1;
    // The part that will fill the screen: of 320 columns at f = 0.5, columns 0 to 159.
    const int lastColumn = cint(static_cast<Real>(p.screen.screenWidth) * f - 1);
    const int lastRow = cint(static_cast<Real>(p.screen.maxY + 1) * f - 1);
    Real m = 1 / f;
    // Right to left, because the copies land at or to the right of their source and must not cover
    // columns still to be read.
    for (int x = lastColumn; x >= 0; --x) {
        const Segment s = takeColumn(p, x, 0, lastRow);
        const int t = cint(static_cast<Real>(x) * m + 1);
        // Lowers m when the last copy would fall before x: at f = 0.5, column 0 has t = 1, m drops
        // from 2 to 1, and the copies go to 1 and 0.
        if (static_cast<Real>(t) - m < static_cast<Real>(x)) m = m - 1;
        const int n = cint(m);
        // This makes n + 1 puts, so neighbours overlap: at f = 0.5, column 159 goes to 319, 318
        // and 317, and column 158 then overwrites 317.
        for (int j = 0; j <= n; ++j) zoomCopy(p, s, t - j, 0, PutAction::pset);
    }
    abortCheck(p);
    // Set afresh because the column pass may have lowered it.
    m = 1 / f;
    for (int y = lastRow; y >= 0; --y) {
        const Segment s = takeRow(p, 0, right, y);
        const int t = cint(static_cast<Real>(y) * m + 1);
        if (static_cast<Real>(t) - m < static_cast<Real>(y)) m = m - 1;
        const int n = cint(m);
        for (int j = 0; j <= n; ++j) zoomCopy(p, s, 0, t - j, PutAction::pset);
    }
}

}  // namespace

void flipLeftRight(Program& p) {
    static const ByteMap mirrored = [] {
        ByteMap m{};
        for (int b = 0; b < 256; ++b)
            m[static_cast<size_t>(b)] = static_cast<uint8_t>(mirrorByte(b));
        return m;
    }();
    auto& v = p.machine.video.bytes;
    // Each bank holds 96 rows of 80 bytes. Byte c changes places with byte 79 - c, and the table
    // mirrors the contents of each byte on the way.
    for (int base : {0, VideoMemory::oddBank})
        for (int r = 0; r <= 7600; r += 80)
            for (int c = 0; c <= 39; ++c) {
                const size_t a = static_cast<size_t>(base + r + c),
                             b = static_cast<size_t>(base + r + 79 - c);
                const uint8_t old = v[a];
                v[a] = mirrored[v[b]];
                v[b] = mirrored[old];
            }
}

Stage xorKey(Program& p, int k) {
    p.pen.savedSecondColour = static_cast<Int>(k ^ p.pen.secondColour);
    restorePicture(p);
    // 85 is binary 01010101, so the product repeats the two bits of k across the byte: k = 2 gives
    // 170, or 10101010.
    xorDrawingArea(p, 85 * k);
    return Stage::commandEnd;
}

Stage xorTypedValue(Program& p) {
    const int suggested = cint(p.machine.random.rnd() * 255);
    // A byte XOR takes 0..255; the prompt's range ends there.
    p.prompt.inputMax = 255;
    const int v = cint(askNumber(p, 68, static_cast<float>(suggested)));
    p.pen.savedSecondColour = p.pen.secondColour;
    restorePicture(p);
    xorDrawingArea(p, v);
    return Stage::commandEnd;
}

Stage flipArea(Program& p) {
    restorePicture(p);
    p.status.promptLine = p.menuEntry(5);
    p.prompt.promptDefault = "hv";
    choicePrompt(p);
    working(p, 5);
    if (p.prompt.keyChoice == 2)
        flipLeftRight(p);
    else
        flipTopBottom(p);
    return Stage::commandEnd;
}

Stage zoomArea(Program& p) {
    factorQuestion(p, false);
    const Real f = p.transform.sizeFactor;
    restorePicture(p);
    if (f >= 1)
        shrink(p, f);
    else
        enlarge(p, f);
    clearStrip(p);
    p.loop.commandGroup = 0;
    // Work mode 3 keeps the result without asking and leaves unitScale alone.
    if (p.screen.workMode == 3) return Stage::keep;
    saveStrip(p);
    clearStrip(p);
    p.status.promptLine = p.msg.promptText[6];
    p.prompt.promptDefault = p.start.yesNoKeys;
    choicePrompt(p);
    clearStrip(p);
    if (p.prompt.keyChoice == 1) {
        // The scale follows the picture: f = 2 halves the drawing and unitScale with it.
        p.units.unitScale = p.units.unitScale / f;
        return Stage::keep;
    }
    return Stage::undo;
}

}  // namespace korv
