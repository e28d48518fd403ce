/*
 * Bends, mirrors, tilts or revolves the picture by moving whole rows or columns. The commands work
 * directly on the screen, one `Segment` at a time: it is taken, erased at its place except in
 * `mirror`, and put elsewhere. Only the current segment is held in memory, so what a later step
 * reads depends on what earlier steps have put, and the direction of the loops matters. Copies
 * that would leave the screen end `mirror`, but in `revolve` they end only the sweep of that row
 * or column.
 */
#include "transforms/row_transforms.h"

#include <cmath>
#include <utility>

#include "base/numeric.h"
#include "errors/error_handler.h"
#include "program/abort_check.h"
#include "transforms/segments.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int maxPositions = 720;  // more would round the step to 0: a sweep without end

// Returns the position of the chosen key in `letters`, counted from 1: with "hv", h is 1 and v is
// 2.
int askChoice(Program& p, const std::string& question, const std::string& letters) {
    p.status.promptLine = question;
    p.prompt.promptDefault = letters;
    choicePrompt(p);
    return p.prompt.keyChoice;
}

void working(Program& p, int entry) {
    p.prompt.promptMsg = static_cast<Int>(entry);
    workingMessage(p);
}

// A row or column moved: taken, erased at its place, put at the new one.
void moveRow(Program& p, int x0, int x1, int y, int toX, PutAction action, int toY) {
    const Segment s = takeRow(p, x0, x1, y);
    // Erased before the put because the two places may overlap; the other way round would wipe out
    // part of the moved row.
    eraseAt(p, s, x0, y);
    putAt(p, s, toX, toY, action);
}

void moveColumn(Program& p, int x, int y0, int y1, int toY, PutAction action, int toX) {
    const Segment s = takeColumn(p, x, y0, y1);
    eraseAt(p, s, x, y0);
    putAt(p, s, toX, toY, action);
}

int bendShift(Real amount, Real distance, int e) {
    // With amount 10, e = 2 and a row 120 above the bottom, the distance is 2, the power makes 40,
    // and the division by e leaves a shift of 20.
    return intDiv(cint(amount * std::pow(distance, static_cast<Real>(e))), e);
}

}  // namespace

Stage bend(Program& p, bool askExponent) {
    CursorState& c = p.cursor;
    int e = 1;
    if (askExponent) {
        p.prompt.inputMin = 1;
        p.prompt.inputMax = 4;
        e = cint(askNumber(p, 69, 2));
    }
    const Real amount = static_cast<Real>(cint(askNumber(p, 52, 10)));
    const std::string question = p.menuEntry(8);
    const bool rows = askChoice(p, question, "hv") == 1;
    const bool firstWay = askChoice(p, question, rows ? "lr" : "ud") == 1;
    restorePicture(p);
    working(p, 8);
    if (rows) {
        const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
        for (int y = top; y <= bottom; ++y) {
            const int d = bendShift(amount, (c.blockBottom - static_cast<Real>(y)) / 60, e);
            // The shift is largest in the first row and falls to 0 at the bottom edge, so the
            // first one below 1 ends the loop. A negative amount therefore moves nothing.
            if (d < 1) break;
            // The segment is cut by d at the end it moves towards, so that what is put stays
            // inside the rectangle.
            if (firstWay)
                moveRow(p, c.anchorX + d, c.blockRight, y, c.anchorX, PutAction::pset, y);
            else
                moveRow(p, c.anchorX, c.blockRight - d, y, c.anchorX + d, PutAction::pset, y);
            // A shift wider than the rectangle moves the whole row out of it.
            if (d > c.blockRight - c.anchorX)
                eraseAt(p, takeRow(p, c.anchorX, c.blockRight, y), c.anchorX, y);
        }
    } else {
        for (int x = c.anchorX; x <= c.blockRight; ++x) {
            const int d = bendShift(amount, static_cast<Real>(c.blockRight - x) / 120, e);
            if (d < 1) break;
            const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
            if (firstWay)
                moveColumn(p, x, cint(c.anchorY + d), bottom, top, PutAction::pset, x);
            else
                moveColumn(p, x, top, cint(c.blockBottom - d), cint(c.anchorY + d), PutAction::pset,
                           x);
            if (d > bottom - top) eraseAt(p, takeColumn(p, x, top, bottom), x, top);
        }
    }
    return Stage::commandEnd;
}

Stage mirror(Program& p) {
    CursorState& c = p.cursor;
    c.blockRight = c.cursorX;
    c.blockBottom = c.cursorY;
    restorePicture(p);
    const bool vertical = askChoice(p, p.menuEntry(5), "hv") == 2;
    working(p, 5);
    int n = 0;
    if (vertical) {
        // n keeps its sign, which gives the direction to walk from the anchor. Only the extent
        // along the mirror line is sorted; swapping the other one would move the mirror line
        // itself.
        n = c.blockRight - c.anchorX;
        if (c.anchorY > c.blockBottom) std::swap(c.anchorY, c.blockBottom);
    } else {
        n = cint(c.blockBottom - c.anchorY);
        if (c.anchorX > c.blockRight) std::swap(c.anchorX, c.blockRight);
    }
    const int stepBy = n < 0 ? -1 : 1;
    // The first reflected row or column that would leave the screen ends the command
    // (error 5 at the mirror's location resumes at the keep question); the rows and
    // columns reflected so far stay.
    located(p, Location::mirrorTransform, [&] {
        // Ending at n + stepBy includes i = n: anchor column 100 and cursor 97 give n = -3, and
        // columns 100 to 97 go to 100 to 103. i = 0 puts the mirror line onto itself.
        for (int i = 0; i != n + stepBy; i += stepBy) {
            if (vertical) {
                const Segment s =
                    takeColumn(p, c.anchorX + i, cint(c.anchorY), cint(c.blockBottom));
                putWhole(p, s, c.anchorX - i, cint(c.anchorY), PutAction::pset);
            } else {
                const Segment s =
                    takeRow(p, c.anchorX, c.blockRight, cint(c.anchorY + static_cast<Real>(i)));
                putWhole(p, s, c.anchorX, cint(c.anchorY - static_cast<Real>(i)), PutAction::pset);
            }
        }
    });
    return Stage::commandEnd;
}

Stage tilt(Program& p) {
    CursorState& c = p.cursor;
    const Real a1 = askNumber(p, 42, 0), a2 = askNumber(p, 43, 0);
    const Real cy = std::cos(a1 / p.start.degPerRad), cx = std::cos(a2 / p.start.degPerRad);
    restorePicture(p);
    const int top = cint(c.anchorY);
    // An angle of 0 gives a cosine of exactly 1, and that direction is left alone.
    if (cy != 1) {
        // Going down, a row lands at or above its own place, on rows already taken: at 60 degrees,
        // a row 40 below the anchor moves to 20 below it. Several rows can share a place, so OR
        // combines them.
        for (int y = top; y <= cint(c.blockBottom); ++y)
            moveRow(p, c.anchorX, c.blockRight, y, c.anchorX, PutAction::orPixels,
                    cint((static_cast<Real>(y) - c.anchorY) * cy + c.anchorY));
    }
    if (cx != 1) {
        // The second pass works on the result of the first, so its columns reach only to the
        // foreshortened bottom.
        const int b = cint(c.anchorY + (c.blockBottom - c.anchorY) * cy);
        for (int x = c.anchorX; x <= c.blockRight; ++x)
            moveColumn(p, x, top, b, top, PutAction::orPixels,
                       cint(static_cast<Real>(x - c.anchorX) * cx + static_cast<Real>(c.anchorX)));
    }
    return Stage::commandEnd;
}

namespace {

// One copy of a revolved column or row; false when it would leave the screen, and then
// the rest of that column's or row's copies is skipped (error 5 at the revolve's location).
bool revolveCopy(Program& p, const Segment& s, int x, int y) {
    try {
        located(p, Location::revolveCopy, [&] { putWhole(p, s, x, y, PutAction::orPixels); });
        return true;
    } catch (const RuntimeError& e) {
        if (resumeInside(p, e) != Resume::skipCopy) throw;
        return false;
    }
}

// The positions around the circle: 1 to 720 (0 would divide by zero, more would round
// the step to 0 and never end the sweep).
Real askPositions(Program& p) {
    p.prompt.inputMin = 1;
    p.prompt.inputMax = maxPositions;
    return askNumber(p, 36, 10);
}

}  // namespace

Stage revolve(Program& p) {
    CursorState& c = p.cursor;
    const TransformState& t = p.transform;
    Real s = 360 / askPositions(p);
    int dir = 1;
    // The sine flattens the circle into an ellipse: 10 degrees gives about 0.17, and 90 would
    // leave a full circle.
    const Real k = std::sin(askNumber(p, 37, 10) / p.start.degPerRad);
    const bool columns = askChoice(p, p.msg.promptText[38], "hv") == 2;
    restorePicture(p);
    working(p, 2);
    const Real degPerRad = p.start.degPerRad;
    if (columns) {
        // For a block left of the axis the ends are swapped, so that the columns nearest the axis
        // come first, as they do for a block on the right. The angle then runs down to -360, hence
        // the two end tests in the inner loop.
        if (c.blockRight <= t.pivotX) {
            std::swap(c.anchorX, c.blockRight);
            s = -s;
            dir = -1;
        }
        const int stepBy = cint(s);
        for (int x = c.anchorX; x != c.blockRight + dir; x += dir) {
            // Taken only when its turn comes, so it includes whatever the copies of earlier
            // columns left there. Once erased, the column returns only through its own copies.
            const Segment col = takeColumn(p, x, cint(c.anchorY), cint(c.blockBottom));
            eraseAt(p, col, x, cint(c.anchorY));
            const Real rx = std::fabs(static_cast<Real>(x - t.pivotX)), ry = rx * k;
            // Ten positions give 36, 72 and so on to 360. A rounded step can stop short of the
            // full circle: seven positions give 51 and end at 357.
            for (int g = stepBy; dir > 0 ? g <= 360 : g >= -360; g += stepBy) {
                const Real a = static_cast<Real>(g) / degPerRad;
                // With k = 0.17, a column 50 from the axis is put, at 36 degrees, 40 columns right
                // of the axis and 5 rows below the anchor.
                if (!revolveCopy(p, col, cint(rx * std::cos(a)) + t.pivotX,
                                 cint(static_cast<Real>(cint(ry * std::sin(a))) + c.anchorY)))
                    break;
            }
            abortCheck(p);
        }
    } else {
        // The same sweep with the axes exchanged: rows move up and down by the full radius and
        // sideways by the flattened one.
        if (t.pivotY >= c.blockBottom) {
            std::swap(c.anchorY, c.blockBottom);
            s = -s;
            dir = -1;
        }
        const int stepBy = cint(s);
        for (int y = cint(c.anchorY); y != cint(c.blockBottom) + dir; y += dir) {
            const Segment row = takeRow(p, c.anchorX, c.blockRight, y);
            eraseAt(p, row, c.anchorX, y);
            const Real ry = std::fabs(static_cast<Real>(y) - t.pivotY);
            const int rx = cint(k * ry);
            for (int g = stepBy; dir > 0 ? g <= 360 : g >= -360; g += stepBy) {
                const Real a = static_cast<Real>(g) / degPerRad;
                if (!revolveCopy(p, row, cint(static_cast<Real>(rx) * std::sin(a)) + c.anchorX,
                                 cint(static_cast<Real>(cint(ry * std::cos(a))) + t.pivotY)))
                    break;
            }
            abortCheck(p);
        }
    }
    return Stage::commandEnd;
}

}  // namespace korv
