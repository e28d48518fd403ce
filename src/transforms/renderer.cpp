/*
 * Draws the captured block as turned, stretched and scaled copies, and sets up the commands that
 * need it. The commands leave pivot, offsets, angle, stretch and factor in `TransformState`, and
 * `render` reads them for each copy. The offsets are measured from the pivot, so the pivot has to
 * be set before `grabAndRender` captures. A drag-stretch takes two calls: `grabAndRender` stores
 * the starting extent and returns, and `finishDragStretch` turns it into a ratio and draws.
 */
#include "transforms/renderer.h"

#include <cmath>
#include <string>

#include "base/numeric.h"
#include "blocks/block_placing.h"
#include "devices/machine_services.h"
#include "graphics/graphics.h"
#include "program/abort_check.h"
#include "program/helpers.h"
#include "store/reference_copy.h"
#include "transforms/block_pixels.h"
#include "transforms/pixel_map.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/preview.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int divisorPrompt = 39, multiplierPrompt = 40;

int bitsPerPixel(const Program& p) {
    return cint(2.0 / p.screen.screenMode);
}

// With these keys the image and offsets of the last capture serve again, so a changed pivot
// carries the copies with it.
bool drawsAgain(const Program& p) {
    return p.tools.groupKey == "a" || p.tools.groupKey == "A";
}

// The cell of one source pixel: (bw + 1) x (bh + 1) pixels; a scale too large for the
// screen's coordinates is the overflow error.
int cellSize(float scale) {
    // The result is the extent beyond the first pixel: scale 1 gives 0, a single pixel, and scale
    // 2.5 gives 2, a cell of three.
    const double w = std::floor(positivePart(scale - 0.1f));
    // The negated test also catches a NaN, which must not reach the cast to int.
    if (!(w <= 32767)) throw RuntimeError(err::overflow);
    return static_cast<int>(w);
}

void drawCell(Program& p, int x, int y, int bw, int bh, int colour) {
    VideoMemory& v = p.machine.video;
    if (bw == 0 && bh == 0) {
        if (v.inside(x, y)) v.setPixel(x, y, colour);
        return;
    }
    p.machine.graphics.line({x, y}, step(bw, bh), colour, LineKind::filledBox);
}

void renderCopy(Program& p, int s, ImagePixels& image) {
    TransformState& t = p.transform;
    const Real aspect = p.cursor.aspect;
    // The divisor changes in equal steps: with sizeFactor 3 and two copies, copy 1 is drawn at 1/3
    // and copy 2 at 1/2. A single copy is drawn at 1 / sizeFactor.
    const Real f = 1 / (1 + (t.sizeFactor - 1) * static_cast<Real>(t.copyCount + 1 - s) /
                                static_cast<Real>(t.copyCount));
    const Real sx = t.stretchX * f, sy = t.stretchY * f;
    const int bw = cellSize(sx), bh = cellSize(sy);
    const Real a = static_cast<Real>(s) * t.copyAngle;
    const Real c = std::cos(a), n = std::sin(a);
    if (p.loop.playbackState < 2) {
        p.machine.console.locate(25, p.screen.promptColumn + 28);
        p.machine.console.print(static_cast<float>(s));
    }
    const bool onlyDrawColour = (t.transformMode & 4) != 0;
    if (bw == 0 && bh == 0) {
        // One pixel a source pixel: drawn from the table of places.
        const TurnGeometry g{c, n, sx, sy, aspect, t.offsetX, t.pivotX, t.offsetY, t.pivotY};
        drawTurnedPixelsMapped(p.machine.video, g, image, onlyDrawColour, p.pen.drawColour);
        return;
    }
    const int width = image.width();
    for (int r = 0; r < image.height(); ++r) {
        // The turn is worked out with y multiplied by aspect, and the division by aspect comes
        // only when the place is rounded. What depends on the row alone stays outside the inner
        // loop.
        const Real v = (static_cast<Real>(r) + t.offsetY) * sy * aspect;
        const Real py = c * v + t.pivotY * aspect;
        const Real px = static_cast<Real>(t.pivotX) - n * v;
        for (int k = 0; k < width; ++k) {
            const int colour = image.get(k, r);
            if (colour == 0) continue;
            if (onlyDrawColour && colour != p.pen.drawColour) continue;
            const Real u = static_cast<Real>(t.offsetX + k) * sx;
            const int y = cint((n * u + py) / aspect);
            const int x = cint(c * u + px);
            drawCell(p, x, y, bw, bh, colour);
        }
    }
}

void startDragStretch(Program& p) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    // Taken before the drag changes the screen; `finishDragStretch` puts it back before it draws.
    takeReferenceCopy(p);
    p.loop.toolMode = ToolMode::rectangle;
    p.tools.blockState = 9;
    // During the drag these two hold the rectangle's starting extent, not a ratio;
    // `finishDragStretch` divides by them.
    t.stretchX = static_cast<Real>(c.cursorX - c.markX);
    t.stretchY = (c.cursorY - c.markY) * c.aspect;
}

}  // namespace

bool factorQuestion(Program& p, bool allowFollow) {
    TransformState& t = p.transform;
    for (;;) {
        p.prompt.promptMsg = t.factorPrompt;
        p.prompt.promptDefault = '1';
        numberPrompt(p);
        if (p.msg.inputText == "/") {
            t.factorPrompt =
                t.factorPrompt == divisorPrompt ? Int{multiplierPrompt} : Int{divisorPrompt};
            continue;
        }
        const Real answer = p.prompt.inputValue;
        std::string typed = p.msg.inputText;
        upperCase(typed);
        if (allowFollow && typed == "F") {
            t.sizeFactor = 1;
            return true;
        }
        if (answer == 0) {
            p.machine.sound.beep();
            continue;
        }
        // sizeFactor is a divisor: 4 at prompt 39 and 0.25 at prompt 40 both store 4, which draws
        // a single copy at a quarter of its size.
        t.sizeFactor = t.factorPrompt == multiplierPrompt ? 1 / answer : answer;
        return false;
    }
}

void render(Program& p) {
    TransformState& t = p.transform;
    p.prompt.promptMsg = (t.transformMode & 2) ? Int{4} : Int{2};
    workingMessage(p);
    ImagePixels image(p.images.blockImage, bitsPerPixel(p));
    for (int s = 1; s <= t.copyCount; ++s) {
        abortCheck(p);
        renderCopy(p, s, image);
    }
    if (t.transformMode > 8) t.transformMode = static_cast<Int>(t.transformMode - 8);
}

Stage grabAndRender(Program& p) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    // The cursor or the rectangle's preview goes before the block is taken.
    restorePicture(p);
    if (!drawsAgain(p)) {
        blockCapture(p);
        // The block's corner relative to the pivot: anchor 100 and pivot 160 give -60, which
        // `renderCopy` scales and turns before it adds the pivot back.
        t.offsetX = static_cast<Int>(c.anchorX - t.pivotX);
        t.offsetY = c.anchorY - t.pivotY;
        // The block was taken from this very place, so XORing it there leaves colour 0.
        if (t.eraseSource)
            p.machine.graphics.put({c.anchorX, cint(c.anchorY)}, p.images.blockImage,
                                   PutAction::xorPixels);
    }
    if (t.followMode == 1) {
        startDragStretch(p);
        return Stage::lineRefresh;
    }
    render(p);
    return Stage::commandEnd;
}

Stage finishDragStretch(Program& p) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    // A block one pixel wide (or high) has no extent to compare the drag with: that
    // direction keeps its size instead of dividing by zero.
    const Real dx = static_cast<Real>(c.cursorX - c.markX);
    const Real dy = (c.cursorY - c.markY) * c.aspect;
    // A rectangle 40 wide dragged to 100 gives 2.5. The absolute value keeps a drag across the
    // mark from mirroring the block.
    t.stretchX = t.stretchX == 0 ? 1 : std::fabs(dx / t.stretchX);
    t.stretchY = t.stretchY == 0 ? 1 : std::fabs(dy / t.stretchY);
    t.sizeFactor = 1;
    normaliseBlock(p);
    t.pivotX = c.anchorX;
    t.pivotY = c.anchorY;
    t.offsetX = 0;
    t.offsetY = 0;
    restoreReferenceCopy(p);
    render(p);
    return Stage::commandEnd;
}

Stage quarterTurn(Program& p) {
    TransformState& t = p.transform;
    t.copyCount = 1;
    // y grows downwards, so a positive angle turns clockwise.
    t.copyAngle = 0.5f * p.start.piValue;
    t.sizeFactor = 1;
    t.eraseSource = 1;
    t.followMode = 0;
    wholeArea(p);
    t.transformMode = 1;
    t.pivotX = static_cast<Int>(96 * p.screen.screenMode);
    t.pivotY = 96;
    return grabAndRender(p);
}

Stage stampZoom(Program& p) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const ImageArray& b = p.images.blockImage;
    if (b.size() < 2) return Stage::screenRefresh;
    factorQuestion(p, false);
    g.put({c.cursorX, cint(c.cursorY)}, b, PutAction::xorPixels);
    const int mode = p.screen.screenMode;
    // b[0] is the width in bits, hence mode * 0.5: in mode 1 a 40-pixel block has b[0] = 80, and
    // sizeFactor 0.5 puts the right edge 79 columns past the cursor.
    c.blockRight = cint(c.cursorX + (b[0] - 1) * mode * 0.5f / t.sizeFactor);
    c.blockBottom = c.cursorY + b[1] / t.sizeFactor;
    if (c.blockRight > p.screen.screenWidth - 1)
        c.blockRight = static_cast<Int>(p.screen.screenWidth - 1);
    if (c.blockBottom > 199) c.blockBottom = 199;
    // `render` skips colour 0, so those places keep the secondColour filled in here.
    g.line({c.cursorX, cint(c.cursorY)}, {c.blockRight, cint(c.blockBottom)}, p.pen.secondColour,
           LineKind::filledBox);
    t.copyCount = 1;
    t.pivotX = c.cursorX;
    t.pivotY = c.cursorY;
    t.offsetX = 0;
    t.offsetY = 0;
    t.transformMode = 2;
    t.copyAngle = 0;
    t.stretchX = t.stretchY = 1;
    render(p);
    setAnchorAtCursor(p, AnchorVariant::copyOnly);
    // The scaled block has to be captured from the screen before the reference copy puts the old
    // picture back over it.
    blockCapture(p);
    restoreReferenceCopy(p);
    return blockPlacingState(p);
}

}  // namespace korv
