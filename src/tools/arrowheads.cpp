#include "tools/arrowheads.h"

#include <cmath>
#include <string>

#include "base/numeric.h"
#include "format/number_format.h"
#include "program/helpers.h"
#include "store/reference_copy.h"
#include "ui/cursor.h"
#include "ui/menu.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int directionGroup = 16;  // the menu of arrowhead directions
constexpr char altA = 30;           // scan code of Alt-A: the filled arrowhead
constexpr int keepSlot = 6, lettersSlot = 23;

// One row of the direction table: the move string's slot, its quarter turns, the divisor
// of the size (diagonals are drawn smaller) and the fill point beside the tip.
struct Direction {
    int moves, angle;
    float divisor;
    int dx, dy;
};

Direction directionOf(int key) {
    switch (key) {
        case 'e':
            return {28, 0, 1.5f, -1, 1};
        case 'g':
            return {28, 2, 1.5f, 1, -1};
        case 'h':
            return {29, 2, 1.5f, 1, 1};
        case 'f':
            return {29, 0, 1.5f, -1, -1};
        case 'd':
            return {30, 2, 1, 0, -1};
        case 'r':
            return {30, 3, 1, -1, 0};
        case 'l':
            return {30, 1, 1, 1, 0};
        default:
            return {30, 0, 1, 0, 1};  // up
    }
}

// The keep question: keep, drop, bigger or smaller (then drawn again).
Stage keepOrResize(Program& p) {
    for (;;) {
        drawArrowhead(p);
        p.status.promptLine = p.msg.promptText[keepSlot];
        p.prompt.promptDefault = p.msg.promptText[lettersSlot].substr(0, 4);
        choicePrompt(p);
        Real& scale = p.start.arrowSize;
        switch (p.prompt.keyChoice) {
            case 1:
                return Stage::keep;
            case 2:
                return Stage::undo;
            case 3:
                scale = static_cast<Real>(intMod(cint(3 * p.cursor.stepSize + scale), 255) + 1);
                break;
            default:
                scale = positivePart(scale - 3 * p.cursor.stepSize) + 1;
                break;
        }
        restoreReferenceCopy(p);
    }
}

}  // namespace

void drawArrowhead(Program& p) {
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const Direction d = directionOf(p.figure.arrowKey);
    // The tip in the service's own colour: this makes the cursor the string's start.
    g.pset({c.cursorX, cint(c.cursorY)}, p.machine.video.colours() - 1);
    const float size = std::floor(p.start.arrowSize / d.divisor);
    g.draw("a" + numberText(static_cast<float>(d.angle)) + "c" +
           numberText(static_cast<float>(p.pen.drawColour)) + "s" + numberText(size) +
           p.msg.promptText[static_cast<size_t>(d.moves)]);
    if (p.tools.groupKey == std::string{'\0', altA})
        g.paint({c.cursorX + d.dx, cint(c.cursorY + d.dy)}, p.pen.drawColour, p.pen.drawColour);
}

Stage arrowheadKey(Program& p) {
    p.loop.commandGroup = directionGroup;
    menuLine(p);
    p.loop.commandGroup = 0;
    p.loop.enterAction = 4;
    p.figure.arrowKey = p.key.keyCode;
    restorePicture(p);
    return keepOrResize(p);
}

void arrowheadAtCursor(Program& p) {
    restorePicture(p);
    throw ContinueAt{keepOrResize(p)};
}

}  // namespace korv
