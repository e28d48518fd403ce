#include "shapes/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/numeric.h"
#include "blocks/block_placing.h"
#include "graphics/graphics.h"
#include "program/abort_check.h"
#include "program/helpers.h"
#include "store/block_image.h"
#include "store/reference_copy.h"
#include "transforms/renderer.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int modeDots = 'd', modeLines = 'l', modeStar = 's', modeParallels = 'p';
constexpr int ctrlE = 5;
constexpr int pointLimit = 198;    // a point that would be number 199 finishes the shape
constexpr int maxFileCount = 199;  // the most points a recorded shape can hold
constexpr int errSubscript = 9;
constexpr int shapeKind = 5;
constexpr int writePrompt = 16 * 2 + shapeKind, readPrompt = 16 + shapeKind;
constexpr int anglePrompt = 47, choiceText = 6, choiceLetters = 23;
constexpr int modeStatus = 82, brushStatus = 86;

Graphics& gfx(Program& p) {
    return p.machine.graphics;
}

// Indices 0 to 200 pass; anything else raises error 9 before the lists are touched.
size_t at(int i) {
    if (i < 0 || i > 200) throw RuntimeError(errSubscript);
    return static_cast<size_t>(i);
}

// The file number closed whatever happens while the shape file is read or written.  A
// shape written whole is closed (saved) by the writer itself, so that a failing save
// reaches the error handler; the guard closes only after another failure, and what that
// close raises is dropped (a destructor must not throw: the first error is the one told).
struct FileGuard {
    Files& files;
    ~FileGuard() {
        try {
            files.close(1);
        } catch (...) {
        }
    }
};

// Finish: the list drawn again in place from the reference copy.
void redrawInPlace(Program& p, int count) {
    CursorState& c = p.cursor;
    restoreReferenceCopy(p);
    c.direction = 0;
    const int rx = c.cursorX;
    const Real ry = c.cursorY;
    c.targetX = c.cursorX;
    c.targetY = c.cursorY;
    drawShapeTransformed(p, count, rx, ry);
    c.cursorX = rx;
    c.cursorY = ry;
    c.targetX = rx;
    c.targetY = ry;
}

// The finish of e, E, Ctrl-E, the point limit and another group.  False when nothing
// was being recorded (the command simply ends).
bool finishShape(Program& p) {
    ToolState& t = p.tools;
    p.loop.toolMode = ToolMode::none;
    if (t.shapeMode == -2) drawCursor(p);
    if (t.shapeMode < 1) {
        t.shapeMode = 0;
        return false;
    }
    t.shapeMode = 0;
    p.shape.savedPointCount = t.curvePointCount;
    if (!(p.loop.playbackState > 4 && p.loop.overlayShown == 0))
        redrawInPlace(p, p.shape.savedPointCount);
    return true;
}

// e, E, Ctrl-E.  E and Ctrl-E ask the file's name first and write it after the finish;
// with nothing recorded there is nothing to write, so no name is asked.
Stage finishKey(Program& p, int key) {
    ToolState& t = p.tools;
    // Ctrl-E takes up the last finished shape as if it were being recorded, so that the write test
    // and finishShape below both accept it. Any value above 0 would do for shapeMode here.
    if (key == ctrlE) {
        t.curvePointCount = p.shape.savedPointCount;
        t.shapeMode = ctrlE;
    }
    // Decided before finishShape, which sets shapeMode to 0.
    const bool write = key != 'e' && t.shapeMode >= 1;
    if (write) {
        p.prompt.promptMsg = writePrompt;
        fileNamePrompt(p);
    }
    const bool finished = finishShape(p);
    if (write && finished) {
        t.curvePointCount = p.shape.savedPointCount;
        writeShapeFile(p);
    }
    return Stage::commandEnd;
}

// A mode key: d, l, s, p start a shape (or add a point while one records), capitals go
// on with the last finished shape.
Stage modeKey(Program& p, int key, int mode) {
    ToolState& t = p.tools;
    static constexpr char small[] = "dlsp";
    p.status.statusText = p.menuEntry(modeStatus + mode - 1);
    // Capital letters have codes below 91. A count above 0 makes addShapePoint append to the old
    // points instead of storing a new origin, scale and aspect.
    if (key < 91) t.curvePointCount = p.shape.savedPointCount;
    t.shapeMode = small[mode - 1];
    return addShapePoint(p);
}

// The brush freehand mode: every cursor move draws a brush line that stays.
Stage brushFreehand(Program& p) {
    p.status.statusText = p.menuEntry(brushStatus);
    p.loop.toolMode = ToolMode::brush;
    p.tools.shapeMode = -1;
    restoreReferenceCopy(p);
    return Stage::screenRefresh;
}

// The brush line: penWidth columns and penWidth / screenMode rows of lines.
void brushLines(Program& p, int x0, Real y0, int x1, Real y1) {
    const int width = p.pen.penWidth;
    // Truncating one bound and rounding the other keeps the column count right for even widths:
    // width 4 gives -1 to 2, four columns. Width 5 gives -2 to 2, and in mode 2 rows -1 to 1, so
    // 15 lines are drawn.
    const int low = static_cast<int>((1 - width) * 0.5f);
    const int high = cint((width - 1) * 0.5f);
    const int mode = p.screen.screenMode;
    const int rowLow = cint(static_cast<float>(low) / static_cast<float>(mode));
    const int rowHigh = cint(static_cast<float>(high) / static_cast<float>(mode));
    for (int dx = low; dx <= high; ++dx) {
        // A pen made wide by a small size factor takes long: Esc can stop it.
        if (high - low > 32) abortCheck(p);
        const int xa = x0 + dx, xb = x1 + dx;
        // A line whose ends are both beyond the same edge draws nothing.
        if ((xa < 0 && xb < 0) || (xa >= p.screen.screenWidth && xb >= p.screen.screenWidth))
            continue;
        for (int dy = rowLow; dy <= rowHigh; ++dy) {
            const Real ya = y0 + static_cast<Real>(dy), yb = y1 + static_cast<Real>(dy);
            if ((ya < -1 && yb < -1) || (ya > 200 && yb > 200)) continue;
            gfx(p).line({xa, cint(ya)}, {xb, cint(yb)}, p.pen.drawColour);
        }
    }
}

// The dashed line of a negative lineWidth: dashes of |lineWidth| pixels alternating
// between drawColour and secondColour.
void dashedLine(Program& p, int x0, Real y0, int x1, Real y1) {
    const Real dx = static_cast<Real>(x1 - x0), dy = y1 - y0;
    // The longer extent sets the step, so one coordinate moves by a whole pixel each time and the
    // line has no gaps: from (0,0) to (8,4) the steps are 1 and 0.5. Two equal ends give 0 and
    // return before the division.
    const Real m = std::fabs(dx) > std::fabs(dy) ? dx : dy;
    if (m == 0) return;
    const Real sx = dx / std::fabs(m), sy = dy / std::fabs(m);
    const int dash = std::abs(static_cast<int>(p.pen.lineWidth));
    Real x = static_cast<Real>(x0), y = y0;
    bool first = true;
    int run = 0;
    const int steps = std::abs(static_cast<int>(cint(m))) + 1;
    for (int k = 0; k < steps; ++k) {
        x += sx;
        y += sy;
        gfx(p).pset({cint(x), cint(y)}, first ? p.pen.drawColour : p.pen.secondColour);
        // With lineWidth -3 three pixels come in drawColour, the next three in secondColour, and
        // so on.
        if (++run >= dash) {
            run = 0;
            first = !first;
        }
    }
}

// Draws the choice's figure: the screen cleared, the shape drawn at the target, the
// drawn rectangle taken as the block, the picture put back and the block shown over it
// with exclusive-or.
void showTransformed(Program& p) {
    CursorState& c = p.cursor;
    ToolState& t = p.tools;
    const ShapeState& s = p.shape;
    gfx(p).clear();
    const int targetX = c.targetX;
    const Real targetY = c.targetY;
    drawShapeTransformed(p, s.savedPointCount, pointColumn(p.figure.pointX[2]),
                         pointRow(p.figure.pointY[2]));
    c.anchorX = static_cast<Int>(std::max<int>(c.anchorX, 0));
    c.anchorY = positivePart(c.anchorY);
    c.blockRight = static_cast<Int>(std::min<int>(c.blockRight, p.screen.screenWidth - 1));
    c.blockBottom = std::min<Real>(c.blockBottom, 199);
    t.shapeMode = 0;
    blockCapture(p);
    c.cursorX = c.targetX = static_cast<Int>(targetX);
    c.cursorY = c.targetY = targetY;
    t.curvePointCount = s.savedPointCount;
    restoreReferenceCopy(p);
    gfx(p).put({c.anchorX, cint(c.anchorY)}, p.images.blockImage, PutAction::xorPixels);
}

}  // namespace

int pointColumn(Int pointX) {
    return intMod(pointX, 1024);
}
int pointRow(Int pointY) {
    return intMod(pointY, 1024);
}
int pointColour(Int pointX) {
    return intDiv(pointX, 1024) & 3;
}
bool pointIsDot(Int pointX) {
    return (pointX & 8192) != 0;
}
int pointPen(Int pointY) {
    return intDiv(pointY, 1024) & 31;
}

// An empty result means the key is not handled here. While a shape records, just the mode and
// finish keys are taken, so o, O and c cannot replace or disturb the point list.
std::optional<Stage> shapeGroupKey(Program& p) {
    const int a = p.key.keyCode;
    const bool recording = p.tools.shapeMode > 0;
    static const std::string modeKeys = "dDlLsSpP";
    if (a != 0 && p.key.scanCode == 0) {
        // Each mode owns two neighbouring letters: l at position 2 and L at position 3 give 1.5
        // and 2, both mode 2 after rounding.
        const size_t pos = modeKeys.find(static_cast<char>(a));
        if (pos != std::string::npos)
            return modeKey(p, a, cint(static_cast<double>(pos + 1) * 0.5));
    }
    if (a == 'e' || a == 'E' || a == ctrlE) return finishKey(p, a);
    if (recording) return std::nullopt;
    if (a == 'O' || a == 'o') {
        // O goes on with the shape in memory and asks for a file only when there is none; o reads
        // a file each time.
        if (a == 'o' || p.shape.savedPointCount == 0) {
            p.prompt.promptMsg = readPrompt;
            fileNamePrompt(p);
            readShapeFile(p);
        }
        return shapeTransformMenu(p);
    }
    if (a == 'c') return brushFreehand(p);
    return std::nullopt;
}

Stage addShapePoint(Program& p) {
    ToolState& t = p.tools;
    ShapeState& s = p.shape;
    CursorState& c = p.cursor;
    const int mode = t.shapeMode;
    if (t.curvePointCount == 0) {
        s.shapeUnitScale = p.units.unitScale;
        s.shapeAspect = c.aspect;
        const auto w = static_cast<size_t>(p.screen.workMode);
        p.figure.pointX[1] = cint(p.units.originX.at(w));
        p.figure.pointY[1] = cint(p.units.originY.at(w));
        t.curvePointCount = 1;
        s.dotNext = 1;
    } else if (mode == modeLines && s.dotNext == 1) {
        p.loop.toolMode = ToolMode::shapeLine;
    }
    int n = t.curvePointCount + 1;
    if (n > pointLimit) {
        finishShape(p);
        t.shapeMode = 0;
        return Stage::commandEnd;
    }
    if (n >= 4 && (mode == modeParallels || mode == modeStar)) {
        const Int x2 = p.figure.pointX[at(n - 2)], y2 = p.figure.pointY[at(n - 2)];
        const Int x1 = p.figure.pointX[at(n - 1)], y1 = p.figure.pointY[at(n - 1)];
        int x = pointColumn(x2);
        int y = pointRow(y2);
        if (mode == modeParallels) {
            x = pointColumn(x2) + c.cursorX - pointColumn(x1);
            y = cint(c.cursorY - static_cast<Real>(pointRow(y1)) + static_cast<Real>(pointRow(y2)));
        }
        p.figure.pointX[at(n)] = checkedInt(x + 1024LL * p.pen.drawColour + 8192);
        p.figure.pointY[at(n)] = static_cast<Int>(y);
        ++n;
    }
    if (mode == modeDots) s.dotNext = 1;
    if (s.dotNext == 1 || mode == modeStar || mode == modeParallels) drawCursor(p);
    t.curvePointCount = static_cast<Int>(n);
    p.figure.pointX[at(n)] = checkedInt(c.cursorX + 1024LL * p.pen.drawColour + 8192LL * s.dotNext);
    p.figure.pointY[at(n)] = cint(c.cursorY + 1024.0 * (p.pen.penWidth - 1));
    setAnchorAtCursor(p, AnchorVariant::copyOnly);
    p.transform.sizeFactor = 1;
    const Int prevX = p.figure.pointX[at(n - 1)], prevY = p.figure.pointY[at(n - 1)];
    drawShapePoint(p, n, pointColumn(p.figure.pointX[at(n)]),
                   static_cast<Real>(pointRow(p.figure.pointY[at(n)])), pointColumn(prevX),
                   static_cast<Real>(pointRow(prevY)));
    if (mode == modeLines) {
        p.loop.toolMode = ToolMode::shapeLine;
    } else {
        p.loop.toolMode = ToolMode::none;
        drawCursor(p);
    }
    return Stage::screenRefresh;
}

void removeShapePoint(Program& p) {
    ToolState& t = p.tools;
    CursorState& c = p.cursor;
    --t.curvePointCount;
    const int n = t.curvePointCount;
    const ToolMode keepMode = p.loop.toolMode;
    redrawInPlace(p, n);
    p.loop.toolMode = keepMode;
    if (n >= 2) {
        c.cursorX = c.targetX = static_cast<Int>(pointColumn(p.figure.pointX[at(n)]));
        c.cursorY = c.targetY = static_cast<Real>(pointRow(p.figure.pointY[at(n)]));
    } else {
        // Only the origin is left: the next point starts the shape's first run.
        p.shape.dotNext = 1;
    }
    setAnchorAtCursor(p, AnchorVariant::copyOnly);
    if (p.loop.toolMode != ToolMode::shapeLine) drawCursor(p);
}

void shapeLinesPenUp(Program& p) {
    p.shape.dotNext = 1;
}

// The test is for any mode but 0, so the negative freehand modes are ended too.
void finishShapeForOtherGroup(Program& p) {
    if (p.tools.shapeMode != 0) finishShape(p);
}

void drawShapePoint(Program& p, int i, int x, Real y, int px, Real py) {
    const Int px_ = p.figure.pointX[at(i)], py_ = p.figure.pointY[at(i)];
    p.pen.drawColour = static_cast<Int>(pointColour(px_));
    p.pen.penWidth = cint(realDiv(static_cast<Real>(pointPen(py_)), p.transform.sizeFactor) + 1);
    if (pointIsDot(px_)) {
        p.shape.dotNext = 0;
        const int r = cint(positivePart(p.pen.penWidth * 0.5f - 0.5f));
        const Coord centre{x, cint(y)};
        gfx(p).circle(centre, static_cast<float>(r), p.pen.drawColour, 0.0f, p.start.twoPi,
                      realDiv(1, p.cursor.aspect));
        if (gfx(p).point(centre.x, centre.y) >= 0)
            gfx(p).paint(centre, p.pen.drawColour, p.pen.drawColour);
    } else if (p.pen.lineWidth >= 0) {
        brushLines(p, px, py, x, y);
    } else {
        dashedLine(p, px, py, x, y);
    }
}

void drawShapeTransformed(Program& p, int count, int rx, Real ry) {
    CursorState& c = p.cursor;
    const Real cs = std::cos(c.direction), sn = std::sin(c.direction);
    const Real f = p.transform.sizeFactor;
    const int targetX = c.targetX;
    const Real targetY = c.targetY;
    c.anchorX = c.blockRight = c.cursorX;
    c.anchorY = c.blockBottom = c.cursorY;
    int prevX = rx - c.cursorX;
    Real prevY = ry - c.cursorY;
    count = std::min(count, 200);
    for (int i = 2; i <= count; ++i) {
        abortCheck(p);
        const Real x = static_cast<Real>(pointColumn(p.figure.pointX[at(i)]) - rx);
        const Real y =
            (static_cast<Real>(pointRow(p.figure.pointY[at(i)])) - ry) * p.shape.shapeAspect;
        const int x1 = cint(static_cast<Real>(targetX) + realDiv(x * cs - y * sn, f));
        const Real y1 = checkedReal(targetY + realDiv(y * cs + x * sn, f * c.aspect));
        c.cursorX = static_cast<Int>(x1);
        c.cursorY = y1;
        drawShapePoint(p, i, x1, y1, prevX, prevY);
        prevX = x1;
        prevY = y1;
        const int w = p.pen.penWidth - 1;
        c.anchorX = static_cast<Int>(std::min<int>(c.anchorX, checkedInt(x1 - w)));
        c.blockRight = static_cast<Int>(std::max<int>(c.blockRight, checkedInt(x1 + w)));
        c.anchorY = std::min<Real>(c.anchorY, y1 - static_cast<Real>(w));
        c.blockBottom = std::max<Real>(c.blockBottom, y1 + static_cast<Real>(w));
    }
}

void writeShapeFile(Program& p) {
    Files& f = p.machine.files;
    const ToolState& t = p.tools;
    const ShapeState& s = p.shape;
    const int count = std::clamp<int>(t.curvePointCount, 0, 200);
    f.open(1, "O", p.start.fileName);
    FileGuard guard{f};
    const std::array<FileItem, 3> head{FileItem{static_cast<int16_t>(t.curvePointCount)},
                                       FileItem{s.shapeUnitScale}, FileItem{s.shapeAspect}};
    f.write(1, head);
    for (int i = 0; i <= count; ++i) {
        f.print(1, FileItem{static_cast<int16_t>(p.figure.pointX[at(i)])});
        f.printComma(1);
        f.print(1, FileItem{static_cast<int16_t>(p.figure.pointY[at(i)])});
        f.printLineEnd(1);
    }
    f.printLineEnd(1);
    f.close(1);
}

void readShapeFile(Program& p) {
    Files& f = p.machine.files;
    ToolState& t = p.tools;
    ShapeState& s = p.shape;
    f.open(1, "I", p.start.fileName);
    FileGuard guard{f};
    const int count = f.inputInteger(1);
    const Real unitScale = f.inputReal(1);
    const Real aspect = f.inputReal(1);
    // A count the arrays cannot hold is refused before anything is stored.
    if (count < 0 || count > maxFileCount) throw RuntimeError(errSubscript);
    std::array<Int, 201> xs{}, ys{};
    for (int i = 0; i <= count; ++i) {
        xs[at(i)] = f.inputInteger(1);
        ys[at(i)] = f.inputInteger(1);
    }
    // The whole file was read: only now does it replace the last shape.
    std::copy_n(xs.begin(), count + 1, p.figure.pointX.begin());
    std::copy_n(ys.begin(), count + 1, p.figure.pointY.begin());
    s.shapeUnitScale = unitScale;
    s.shapeAspect = aspect;
    t.curvePointCount = static_cast<Int>(count);
    s.savedPointCount = static_cast<Int>(count);
}

Stage shapeTransformMenu(Program& p) {
    CursorState& c = p.cursor;
    ToolState& t = p.tools;
    TransformState& tr = p.transform;
    t.curvePointCount = p.shape.savedPointCount;
    const float angle = askNumber(p, anglePrompt, 0);
    c.direction = angle / p.start.degPerRad;
    factorQuestion(p, false);
    tr.sizeFactor = realDiv(tr.sizeFactor * p.shape.shapeUnitScale, p.units.unitScale);
    for (;;) {
        showTransformed(p);
        p.loop.commandGroup = 0;
        p.status.promptLine = p.msg.promptText[choiceText];
        p.prompt.promptDefault = p.msg.promptText[choiceLetters];
        choicePrompt(p);
        switch (p.prompt.keyChoice) {
            case 1: {
                t.curvePointCount = 0;
                // The block goes to the rectangle's corner; a corner on the edge keeps the
                // cursor on the screen.
                c.cursorX = c.targetX = static_cast<Int>(std::max(c.anchorX - 1, 0));
                c.cursorY = c.targetY = positivePart(c.anchorY - 1);
                gfx(p).put({c.anchorX, cint(c.anchorY)}, p.images.blockImage, PutAction::xorPixels);
                return blockPlacingState(p);
            }
            case 2:
                t.curvePointCount = 0;
                return Stage::undo;
            case 3:
                tr.sizeFactor = positivePart(tr.sizeFactor - 0.3f) + 0.1f;
                break;
            case 4:
                tr.sizeFactor = tr.sizeFactor + 0.2f;
                break;
            case 5:
                c.direction = nextRightAngle(-5, c.direction, p.start.degPerRad);
                break;
            case 6:
                c.direction = nextRightAngle(5, c.direction, p.start.degPerRad);
                break;
            case 7:
                c.direction = nextRightAngle(-90, c.direction, p.start.degPerRad);
                break;
            case 8:
                c.direction = nextRightAngle(90, c.direction, p.start.degPerRad);
                break;
            case 9: {
                // The shown block goes first, so that the stamp lands on the picture alone.
                restoreReferenceCopy(p);
                const int x = c.targetX;
                const Real y = c.targetY;
                drawShapeTransformed(p, p.shape.savedPointCount, pointColumn(p.figure.pointX[2]),
                                     pointRow(p.figure.pointY[2]));
                c.cursorX = c.targetX = static_cast<Int>(x);
                c.cursorY = c.targetY = y;
                return Stage::commandEnd;
            }
            default:
                break;
        }
    }
}

}  // namespace korv
