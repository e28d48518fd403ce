/*
 * Measures the pixels of the marked block, either those in the drawing colour or every colour with
 * an asked weight. Each counting pass leaves a count and two offset sums in the shared transform
 * state, from which the area and the centre of gravity are worked out. The result becomes key text
 * for macros, moves the cursor to the centre and stays on the bottom line until a key is pressed.
 */
#include "transforms/measure.h"

#include <algorithm>

#include "base/numeric.h"
#include "format/number_format.h"
#include "program/abort_check.h"
#include "program/macro_calls.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

std::string textOf(float v) {
    return numberText(v);
}

// The result text in keyText goes to a macro being recorded as if it had been typed.  A
// macro being played holds it as its next item, which is taken here, so that it does not
// reach the main loop as keys; an item that is no result (a macro recorded before the
// results were recorded) is handed back to be read again as the next item.
void resultAsTyped(Program& p, const std::string& label) {
    LoopState& l = p.loop;
    if (l.playbackState < 1) {
        std::string item = p.key.keyText;
        macro::recordItem(p, item);
        return;
    }
    // Reading the macro item overwrites p.key, so the result text is saved here and put back at
    // the end.
    const KeyState key = p.key;
    macro::readMacroItem(p);
    const bool delivered = l.playbackState > 0 && p.key.keyText == p.macro.lastItem;
    // Only the label is compared, so replayed figures may differ from the recorded ones. Raising
    // the repeat count hands the item out again: 0 or 1 becomes 2, 3 becomes 4.
    if (delivered && p.key.keyText.compare(0, label.size(), label) != 0)
        l.repeatLeft = static_cast<Int>(std::max<Int>(l.repeatLeft, 1) + 1);
    p.key = key;
}

}  // namespace

void countColour(Program& p, int k) {
    TransformState& t = p.transform;
    const CursorState& c = p.cursor;
    const VideoMemory& v = p.machine.video;
    p.status.promptLine = p.menuEntry(9) + p.msg.promptText[9] + " " + p.msg.promptText[91] +
                          textOf(static_cast<float>(k));
    showPromptLine(p);
    t.pixelCount = t.sumDX = t.sumDY = 0;
    // Offsets are summed from the block's middle, not from the screen edge, which keeps the float
    // sums small; measureArea adds the same middle back.
    const Real cx = static_cast<Real>(c.blockRight + c.anchorX) * 0.5f;
    const Real cy = (c.blockBottom + c.anchorY) * 0.5f;
    const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
    for (int x = c.anchorX; x <= c.blockRight; ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (!v.inside(x, y) || v.pixel(x, y) != k) continue;
            t.pixelCount += 1;
            t.sumDX += static_cast<Real>(x) - cx;
            t.sumDY += static_cast<Real>(y) - cy;
        }
        abortCheck(p);
    }
}

Stage measureArea(Program& p, bool weighted) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    UnitState& u = p.units;
    p.loop.commandGroup = 0;
    // countColour walks upward from the anchor, so corners in reverse order would count nothing.
    normaliseBlock(p);
    restorePicture(p);
    const int mode = p.screen.screenMode;
    if (!weighted) {
        countColour(p, p.pen.drawColour);
        t.resultLabel = p.msg.promptText[89];
    } else {
        t.resultLabel = p.msg.promptText[90];
        // Mode 1 asks for colours 0 to 3, mode 2 for 0 and 1. Message 0 is overwritten as the text
        // of each question.
        for (int i = 0; i < 4 / mode; ++i) {
            p.msg.promptText[0] = p.msg.promptText[35] + textOf(static_cast<float>(i));
            t.colourWeight[static_cast<size_t>(i)] = cint(askNumber(p, 0, 0));
        }
        Real w = 0, sx = 0, sy = 0;
        for (int i = 0; i <= 3 / mode; ++i) {
            const Real weight = t.colourWeight[static_cast<size_t>(i)];
            if (weight == 0) continue;
            countColour(p, i);
            // Ten pixels of weight 2 and five of weight 1 give 25.
            w += weight * t.pixelCount;
            sx += t.sumDX * weight;
            sy += t.sumDY * weight;
        }
        t.pixelCount = w;
        t.sumDX = sx;
        t.sumDY = sy;
    }
    const Real cx = static_cast<Real>(c.blockRight + c.anchorX) * 0.5f;
    const Real cy = (c.blockBottom + c.anchorY) * 0.5f;
    // With a zero total there is no centre to divide out, so the anchor corner stands in.
    Int gx = c.anchorX;
    Real gy = c.anchorY;
    if (t.pixelCount != 0) {
        gx = cint(t.sumDX / t.pixelCount + cx);
        gy = t.sumDY / t.pixelCount + cy;
    }
    c.lastAnchorX = gx;
    c.lastAnchorY = gy;
    Real area = t.pixelCount;
    // For example, 800 pixels at unitScale 20 and aspect 1.2 give 800 / 400 * 1.2 = 2.4.
    if (t.pixelCount != 0) area = t.pixelCount / (u.unitScale * u.unitScale) * c.aspect;
    // From here pixelCount holds the area in user units, no longer a count.
    t.pixelCount = area;
    const Real ux =
        static_cast<Real>(gx) / u.unitScale + u.originX[static_cast<size_t>(p.screen.workMode)];
    const Real uy = c.aspect * gy / u.unitScale + u.originY[static_cast<size_t>(p.screen.workMode)];
    p.key.keyText =
        t.resultLabel + textOf(area) + " " + p.msg.promptText[1] + textOf(ux) + textOf(uy);
    resultAsTyped(p, t.resultLabel);
    showPromptLine(p);
    c.targetX = gx;
    c.targetY = gy;
    cursorMove(p);
    p.tools.blockState = 0;
    Console& con = p.machine.console;
    con.locate(25, p.screen.promptColumn);
    con.printUsing(t.resultLabel + "##" + u.coordFormat + " " + p.msg.promptText[1], {area});
    con.printUsing("#" + u.coordFormat, {ux});
    con.printUsing("#" + u.coordFormat, {uy});
    waitForKey(p);
    return Stage::undo;
}

}  // namespace korv
