#include "tools/boxes.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/numeric.h"
#include "program/abort_check.h"
#include "program/helpers.h"
#include "store/reference_copy.h"
#include "tools/pen_copies.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/menu.h"
#include "ui/preview.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int lastScreenRow = 199;
constexpr int spacingGroup = 17;  // the menu of dot spacings
constexpr int outlineMessage = 22;
constexpr char altR = 19;  // scan code of Alt-R: the filled box

// The rectangle's corners inside the screen, for the capture of the merge.
void holdRectangleInScreen(Program& p) {
    CursorState& c = p.cursor;
    const int right = p.screen.screenWidth - 1;
    c.anchorX = static_cast<Int>(std::clamp<int>(c.anchorX, 0, right));
    c.blockRight = static_cast<Int>(std::clamp<int>(c.blockRight, 0, right));
    c.anchorY = std::clamp<Real>(c.anchorY, 0, lastScreenRow);
    c.blockBottom = std::clamp<Real>(c.blockBottom, 0, lastScreenRow);
}

// The dot spacing from the spacing menu: d, m, l, c give 2, 4, 6, 8; c asks for any
// spacing up to 50; any other key gives 6.
void chooseSpacing(Program& p) {
    p.loop.commandGroup = spacingGroup;
    p.loop.toolMode = ToolMode::none;
    menuLine(p);
    const std::string keys = "dmlc";
    const size_t at =
        p.key.keyCode > 0 ? keys.find(static_cast<char>(p.key.keyCode)) : std::string::npos;
    Int spacing = at == std::string::npos ? Int{6} : static_cast<Int>(2 * (at + 1));
    if (p.key.keyCode == 'c') {
        p.prompt.inputMin = 0;
        p.prompt.inputMax = 50;
        spacing = cint(askNumberOr(p, 52, 8, p.figure.dotSpacing));
    }
    // A spacing of 0 would never leave the row of dots.
    p.figure.dotSpacing = std::max<Int>(spacing, 1);
}

bool groupKeyIs(const Program& p, char key) {
    return p.tools.groupKey == std::string(1, key);
}

}  // namespace

PenOffsets penOffsets(const Program& p) {
    const int w = p.pen.penWidth;
    const float mode = static_cast<float>(p.screen.screenMode);
    PenOffsets o;
    o.low = static_cast<int>(std::trunc((1 - w) * 0.5f));
    // Width 0 draws as width 1 (the pen's rounding of -0.5 would leave no offset at all).
    o.high = std::max<int>(cint((w - 1) * 0.5f), o.low);
    o.lowY = cint(o.low / mode);
    o.highY = cint(o.high / mode);
    return o;
}

void thickFrame(Program& p) {
    const CursorState& c = p.cursor;
    for (int i = 0; i <= p.pen.penWidth - 1; ++i) {
        const int d = intDiv(i, p.screen.screenMode);
        p.machine.graphics.line({c.anchorX - i, cint(c.anchorY - d)},
                                {c.blockRight + i, cint(c.blockBottom + d)}, p.pen.drawColour,
                                LineKind::box);
    }
}

namespace {

// The coordinates a row (or column) of dots from..to every `step` covers with the pen's
// offsets low..high, each once, in increasing order.
std::vector<int> dotsCovered(int from, int to, int step, int low, int high) {
    std::vector<int> v;
    for (long g = from; g <= to; g += step)
        for (long o = v.empty() ? low : std::max<long>(low, v.back() - g + 1); o <= high; ++o)
            v.push_back(static_cast<int>(g + o));
    return v;
}

}  // namespace

// Every dot of the grid with every offset of the pen.  The dots with the offsets cover
// the product of the columns and the rows they reach, so each of those points is set
// once (a wide pen on a close grid would set each pixel thousands of times, for minutes);
// the last point set, which later drawing starts from, is the same: the last dot with
// the last offset.  A spacing below 1 would never leave the first dot: it counts as 1.
void dotGrid(Program& p) {
    const CursorState& c = p.cursor;
    const PenOffsets o = penOffsets(p);
    const int s = std::max<int>(p.figure.dotSpacing, 1);
    const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
    const std::vector<int> xs = dotsCovered(c.anchorX, c.blockRight, s, o.low, o.high);
    const std::vector<int> ys = dotsCovered(top, bottom, s, o.lowY, o.highY);
    for (int x : xs)
        for (int y : ys) p.machine.graphics.pset({x, y}, p.pen.drawColour);
}

void mergeFigure(Program& p) {
    CursorState& c = p.cursor;
    // Pen 0 draws as pen 1, so its figure needs the rectangle as it is, not shrunk.
    const int grow = std::max(p.pen.penWidth - 1, 0);
    c.anchorY = positivePart(c.anchorY - grow);
    c.blockBottom = c.blockBottom + grow;
    c.anchorX = cint(positivePart(static_cast<float>(c.anchorX - grow)));
    c.blockRight = checkedInt(c.blockRight + grow);
    holdRectangleInScreen(p);
    blockCapture(p);
    restoreReferenceCopy(p);
    p.loop.toolMode = ToolMode::none;
    p.machine.graphics.put({c.anchorX, cint(c.anchorY)}, p.images.blockImage, PutAction::orPixels);
}

namespace {

// Runs of consecutive offsets whose two vertices lie at the same places relative to the
// offset: emit(first, last, vertex a, vertex b), all relative.
template <typename Emit>
void sameShapeRuns(std::span<const int> offsets, const std::vector<int>& a,
                   const std::vector<int>& b, Emit emit) {
    size_t from = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t j = i + 1;
        if (j < offsets.size() && offsets[j] == offsets[i] + 1 && a[j] == a[i] && b[j] == b[i])
            continue;
        emit(offsets[from], offsets[i], a[i], b[i]);
        from = j;
    }
}

}  // namespace

void regularPolygon(Program& p) {
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const PenOffsets o = penOffsets(p);
    const float r = static_cast<float>(c.polarRadius);
    const int n = p.pen.polygonSides;
    // The vertices of the copy at offset (ox, oy); cos and sin lie in -1..1, so the
    // same sums with -1 and 1 in their place bound each copy's coordinates.
    auto xOf = [&](int ox, float cosine) { return ox + c.anchorX + r * cosine; };
    auto yOf = [&](int oy, float sine) { return oy + r * sine / c.aspect + c.anchorY; };
    std::vector<uint8_t> columns, rows;
    for (int ox = o.low; ox <= o.high; ++ox)
        columns.push_back(pen::axisFlags(std::round(xOf(ox, -1.0f)), std::round(xOf(ox, 1.0f)),
                                         p.machine.video.width()));
    for (int oy = o.lowY; oy <= o.highY; ++oy) {
        const double a = std::round(yOf(oy, -1.0f)), b = std::round(yOf(oy, 1.0f));
        rows.push_back(pen::axisFlags(std::min(a, b), std::max(a, b), 200));
    }
    // The angles, and so their cosines and sines, are the same in every copy: worked out
    // once (vertex 0 at polarAngle, then one for each side).
    std::vector<float> cosines, sines;
    const size_t count = 1 + static_cast<size_t>(std::max(n, 0));
    cosines.reserve(count);
    sines.reserve(count);
    cosines.push_back(std::cos(c.polarAngle));
    sines.push_back(std::sin(c.polarAngle));
    for (int k = 1; k <= n; ++k) {
        const float a = static_cast<float>(k) / n * p.start.twoPi + c.polarAngle;
        cosines.push_back(std::cos(a));
        sines.push_back(std::sin(a));
    }
    auto drawCopy = [&](int oy, int ox) {
        auto vertex = [&](size_t k) -> Coord {
            return {cint(xOf(ox, cosines[k])), cint(yOf(oy, sines[k]))};
        };
        g.pset(vertex(0), p.pen.drawColour);
        for (int k = 1; k <= n; ++k) g.lineTo(vertex(static_cast<size_t>(k)), p.pen.drawColour);
    };
    // With every offset in range (and the radius not negative, so that the bounds hold)
    // no copy can fail, and the copies that show can be drawn many at once.
    auto inRange = [](uint8_t f) { return (f & pen::inRange) != 0; };
    const bool finite =
        std::all_of(cosines.begin(), cosines.end(), [](float v) { return std::isfinite(v); }) &&
        std::all_of(sines.begin(), sines.end(), [](float v) { return std::isfinite(v); });
    if (!(r >= 0 && finite && std::all_of(columns.begin(), columns.end(), inRange) &&
          std::all_of(rows.begin(), rows.end(), inRange))) {
        pen::forEachCopy(o.lowY, o.highY, rows, o.low, o.high, columns, [&](int oy, int ox) {
            // A wide pen with thousands of sides takes seconds: Esc may stop it.
            abortCheck(p);
            drawCopy(oy, ox);
        });
        return;
    }
    std::vector<int> shownRows, shownColumns;
    for (int oy = o.lowY; oy <= o.highY; ++oy)
        if (rows[static_cast<size_t>(oy - o.lowY)] == pen::inRange) shownRows.push_back(oy);
    for (int ox = o.low; ox <= o.high; ++ox)
        if (columns[static_cast<size_t>(ox - o.low)] == pen::inRange) shownColumns.push_back(ox);
    // A block of copies, side by side: a copy's vertex less its offset is the same in
    // nearly every copy (the rounding of the sums can differ), so each side is drawn for
    // the runs of copies that agree on both of its ends, down and across, as one line's
    // translates.  The PSET of vertex 0 sets a pixel of the first side's LINE (the point
    // on the screen is an end of it), so it counts only when there is no side: then as a
    // line from vertex 0 to itself.
    auto drawMany = [&](std::span<const int> oys, std::span<const int> oxs) {
        const int colour = p.pen.drawColour;
        std::vector<int> xa(oxs.size()), xb(oxs.size()), ya(oys.size()), yb(oys.size());
        auto place = [&](size_t k, std::vector<int>& xs, std::vector<int>& ys) {
            for (size_t i = 0; i < oxs.size(); ++i) xs[i] = cint(xOf(oxs[i], cosines[k])) - oxs[i];
            for (size_t i = 0; i < oys.size(); ++i) ys[i] = cint(yOf(oys[i], sines[k])) - oys[i];
        };
        struct Run {
            int first, last, a, b;
        };
        std::vector<Run> down;
        place(0, xb, yb);
        for (size_t k = count > 1 ? 1 : 0; k < count; ++k) {
            std::swap(xa, xb);
            std::swap(ya, yb);
            if (k == 0) {
                xb = xa;
                yb = ya;
            } else {
                place(k, xb, yb);
            }
            down.clear();
            sameShapeRuns(oys, ya, yb, [&](int first, int last, int a, int b) {
                down.push_back({first, last, a, b});
            });
            sameShapeRuns(oxs, xa, xb, [&](int left, int right, int a, int b) {
                for (const Run& d : down)
                    g.lineCopies({a, d.a}, {b, d.b}, {left, right, d.first, d.last}, colour);
            });
        }
    };
    // About a million steps of work a batch: a figure with thousands of sides still
    // looks for Esc every few milliseconds.
    const size_t perRow = count * (shownColumns.size() + 2);
    const size_t rowsPerBatch =
        std::max<size_t>(1, (size_t{1} << 20) / std::max<size_t>(perRow, 1));
    pen::copiesInBatches(
        shownRows, shownColumns, o.highY, o.high, rowsPerBatch,
        [&] {
            // A wide pen with thousands of sides takes seconds: Esc may stop it.
            abortCheck(p);
            return p.macro.polledKey.empty() && p.machine.keyboard.empty();
        },
        drawCopy, drawMany);
}

// Column pass then row pass; a pass marks the first shape pixel after background and
// the last shape pixel before background.  wasShape carries over from one column (or
// row) to the next, as the figures were always drawn.
void outlineShapes(Program& p) {
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const int back = p.pen.secondColour, ink = p.pen.drawColour;
    const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
    auto pass = [&](int outerFrom, int outerTo, int innerFrom, int innerTo, bool columns) {
        bool wasShape = false;
        for (int u = outerFrom; u <= outerTo; ++u) {
            bool wasBack = false;
            for (int v = innerFrom; v <= innerTo; ++v) {
                const int x = columns ? u : v, y = columns ? v : u;
                if (g.point(x, y) != back) {
                    wasShape = true;
                    if (wasBack) g.pset({x, y}, ink);
                    wasBack = false;
                } else {
                    wasBack = true;
                    if (wasShape) g.pset(columns ? Coord{x, y - 1} : Coord{x - 1, y}, ink);
                    wasShape = false;
                }
            }
        }
    };
    pass(c.anchorX, c.blockRight, top, bottom, true);
    pass(top, bottom, c.anchorX, c.blockRight, false);
}

Stage boxesDone(Program& p) {
    normaliseBlock(p);
    if (groupKeyIs(p, 'R')) {
        p.machine.graphics.clear();
        thickFrame(p);
        mergeFigure(p);
        return Stage::commandEnd;
    }
    restorePicture(p);
    if (p.tools.groupKey == std::string{'\0', altR}) {
        const CursorState& c = p.cursor;
        p.machine.graphics.line({c.anchorX, cint(c.anchorY)}, {c.blockRight, cint(c.blockBottom)},
                                p.pen.drawColour, LineKind::filledBox);
    } else {
        thickFrame(p);
    }
    return Stage::commandEnd;
}

Stage dotGridDone(Program& p) {
    chooseSpacing(p);
    normaliseBlock(p);
    if (groupKeyIs(p, 'S')) {
        p.machine.graphics.clear();
        dotGrid(p);
        mergeFigure(p);
        return Stage::commandEnd;
    }
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    dotGrid(p);
    return Stage::commandEnd;
}

Stage polygonDone(Program& p) {
    CursorState& c = p.cursor;
    c.lastAnchorX = c.anchorX;
    c.lastAnchorY = c.anchorY;
    restorePicture(p);
    regularPolygon(p);
    return Stage::commandEnd;
}

Stage outlineDone(Program& p) {
    normaliseBlock(p);
    restorePicture(p);
    p.prompt.promptMsg = outlineMessage;
    workingMessage(p);
    outlineShapes(p);
    return Stage::commandEnd;
}

}  // namespace korv
