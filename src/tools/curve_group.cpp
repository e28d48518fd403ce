// The F3 group: circles, ellipses, arcs, fillets and the curves.  Its pending state
// curveState names the handler the next Enter (or F3) runs.
#include <optional>

#include "tools/circles.h"
#include "tools/curves.h"
#include "tools/group_entries.h"
#include "tools/groups.h"
#include "ui/anchor.h"

namespace korv {

namespace {

constexpr int curveGroupNumber = 3;
constexpr int keyCtrlC = 3, keyCtrlE = 5;

// Numbering starts at 1, so 0 names no handler. The circle, ellipse and arc keys all arm centre;
// curveKey itself does not set arcSecondPoint, which belongs to the step after the arc's first
// point.
enum CurveState {
    centre = 1,
    arcSecondPoint,
    filletCorner,
    roseCentre,
    spiralCentre,
    sineEnd,
    splinePoints
};

// The default takes splinePoints and any value without a case, so a new state needs its own case
// here or its Enter would draw a spline.
Stage pendingHandler(Program& p) {
    switch (p.tools.curveState) {
        case centre:
            return circleCentre(p);
        case arcSecondPoint:
            return arcEnd(p);
        case filletCorner:
            return fillet(p);
        case roseCentre:
            return rose(p);
        case spiralCentre:
            return spiral(p);
        case sineEnd:
            return sineWave(p);
        default:
            return drawSpline(p);
    }
}

// A two-point tool with a preview of its own: the figure's centre is the cursor.
void armCentre(Program& p, ToolMode toolMode, int state, int slot) {
    p.loop.toolMode = toolMode;
    p.tools.curveState = static_cast<Int>(state);
    prepareCircle(p, slot);
}

// Runs the menu key; nothing for a key the group does not have.
std::optional<Stage> curveKey(Program& p) {
    ToolState& t = p.tools;
    switch (p.key.keyCode) {
        // Both letters arm the same state, and nothing in this function records which one was
        // pressed.
        case 'a':
        case 'A':
            p.preview.previewArcEnd = p.start.twoPi;
            armCentre(p, ToolMode::arc, centre, 94);
            return Stage::screenRefresh;
        case 'c':
        case keyCtrlC:
            armCentre(p, ToolMode::circle, centre, 93);
            return Stage::screenRefresh;
        case 'e':
        case keyCtrlE:
            p.preview.ellipseAspect = 0;
            armCentre(p, ToolMode::ellipse, centre, 93);
            return Stage::screenRefresh;
        case 'f':
            setAnchorAtCursor(p);
            t.curveState = filletCorner;
            return Stage::screenRefresh;
        case 't':
            p.status.statusText = p.menuEntry(40) + p.msg.promptText[95];
            p.loop.toolMode = ToolMode::sineWave;
            setAnchorAtCursor(p, AnchorVariant::redrawAndCopy);
            t.curveState = sineEnd;
            return Stage::screenRefresh;
        case 'r':
            // The rose borrows the circle's tool mode; its own curve is computed only once rose
            // runs.
            armCentre(p, ToolMode::circle, roseCentre, 96);
            return Stage::screenRefresh;
        case 's':
            // Set without armCentre, so toolMode keeps the value it had before the key.
            t.curveState = spiralCentre;
            prepareCircle(p, 93);
            return Stage::screenRefresh;
        case 'b':
            t.curveState = splinePoints;
            startSpline(p);
            p.status.statusText = p.msg.promptText[114] + p.menuEntry(41);
            return Stage::screenRefresh;
        default:
            // No field has been written on this path, so an unknown key leaves the pending state
            // as it was.
            return std::nullopt;
    }
}

}  // namespace

Stage curveGroup(Program& p) {
    GroupCommands g;
    g.group = curveGroupNumber;
    // The address is handed over, not a copy, so groupProtocol works on the same field that
    // curveKey sets.
    g.pendingState = &p.tools.curveState;
    g.pendingHandler = pendingHandler;
    g.key = curveKey;
    return groupProtocol(p, g);
}

}  // namespace korv
