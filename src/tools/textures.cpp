#include "tools/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/numeric.h"
#include "program/abort_check.h"
#include "program/stages.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

// One column of the stipple: walks down from row y0, then up from y0 - 1, setting every
// dotSpacing-th pixel, each walk stopping after a pixel that was drawColour.
void stippleColumn(Program& p, int x, int y0) {
    Graphics& g = p.machine.graphics;
    const int spacing = p.figure.dotSpacing, colour = p.pen.drawColour;
    auto step = [&](int y, int& cy) {
        ++cy;
        const int before = g.point(x, y);
        if (cy == spacing) {
            cy = 0;
            g.pset({x, y}, colour);
        }
        return before != colour;
    };
    int cy = 0;
    for (int y = y0; y <= p.screen.maxY; ++y)
        if (!step(y, cy)) break;
    cy = spacing - 1;
    for (int y = y0 - 1; y >= 0; --y)
        if (!step(y, cy)) break;
}

// A row walk of the stipple from x in direction dx, its column counter starting at cx.
void stippleRow(Program& p, int x, int dx, int cx, int y0) {
    Graphics& g = p.machine.graphics;
    for (; x >= 0 && x < p.screen.screenWidth; x += dx) {
        if (g.point(x, y0) == p.pen.drawColour) return;
        if (++cx == p.figure.dotSpacing) {
            stippleColumn(p, x, y0);
            cx = 0;
        }
    }
}

bool fadeTouches(const Program& p, int colour) {
    return p.texture.onlyColour == 0 || colour == p.pen.drawColour;
}

// One answer of the fade: n + 1 random points of the block, x drawn before y.
void fadePass(Program& p, int percent) {
    const CursorState& c = p.cursor;
    Randomiser& rnd = p.machine.random;
    Graphics& g = p.machine.graphics;
    const float w = static_cast<float>(c.blockRight - c.anchorX);
    const float h = cint(c.blockBottom - c.anchorY);
    const int n = cint(std::fabs(h * w * static_cast<float>(percent) / 100.0f));
    for (int i = 0; i <= n; ++i) {
        const int x = cint(c.anchorX + rnd.rnd() * w);
        const int y = cint(c.anchorY + rnd.rnd() * h);
        if (fadeTouches(p, g.point(x, y))) g.pset({x, y}, p.pen.secondColour);
    }
}

// The fade's question.  Esc there ends the command keeping what was faded; the reset
// behind Esc sets the graphics mode again, which clears the screen, so the picture is put
// back from a copy taken before the question.
int askFadePercent(Program& p) {
    const auto picture = p.machine.video.bytes;
    p.prompt.escToCommandEnd = 1;
    p.prompt.inputMax = 50;
    try {
        askNumber(p, 13, 1);
    } catch (const ContinueAt& end) {
        if (end.stage == Stage::commandEnd) p.machine.video.bytes = picture;
        throw;
    }
    p.prompt.escToCommandEnd = 0;
    const int percent = cint(p.prompt.inputValue);
    return percent == 0 ? 1 : percent;
}

// penWidth shifted left by j bits as a 16-bit value, zeros entering.
int shiftedPenWidth(const Program& p, int j) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(p.pen.penWidth) << j));
}

}  // namespace

void stipple(Program& p) {
    restorePicture(p);
    const int y0 = cint(p.cursor.cursorY);
    const int spacing = p.figure.dotSpacing;
    stippleRow(p, p.cursor.cursorX, 1, 0, y0);
    stippleRow(p, p.cursor.cursorX - 1, -1, spacing - 1, y0);
}

void fade(Program& p) {
    restorePicture(p);
    normaliseBlock(p);
    for (;;) {
        const int percent = askFadePercent(p);
        p.prompt.promptMsg = 55;
        workingMessage(p);
        fadePass(p, percent);
    }
}

void radialFade(Program& p) {
    normaliseBlock(p);
    restorePicture(p);
    const CursorState& c = p.cursor;
    const float divisor = static_cast<float>(c.yStepDivisor);
    const float k = realDiv(1.0f, (c.blockBottom - c.anchorY) * divisor * divisor);
    p.prompt.promptMsg = 54;
    workingMessage(p);
    Graphics& g = p.machine.graphics;
    for (int y = cint(c.anchorY), last = cint(c.blockBottom); y <= last; ++y) {
        const float dy = p.texture.fadeCentreY - static_cast<float>(y);
        const float dy2 = dy * dy * c.aspect;
        for (int x = c.anchorX; x <= c.blockRight; ++x) {
            const int colour = g.point(x, y);
            if (colour == p.pen.secondColour || !fadeTouches(p, colour)) continue;
            const int threshold = shiftedPenWidth(p, cint(p.machine.random.rnd() * 10));
            const float dx = p.texture.fadeCentreX - static_cast<float>(x);
            // Far pixels of a flat block scale past the 16-bit range; they are erased.
            const double d = std::round(static_cast<double>((dx * dx + dy2) * k));
            if (d > threshold) g.pset({x, y}, p.pen.secondColour);
        }
        abortCheck(p);
    }
}

void smear(Program& p) {
    restorePicture(p);
    normaliseBlock(p);
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const int background = p.pen.secondColour;
    const int half = cint((c.blockRight - c.anchorX) * 0.5f);
    for (int y = cint(c.anchorY), last = cint(c.blockBottom); y <= last; ++y) {
        int left = 0, right = 0;
        for (int i = 0; i <= half; ++i) {
            const int xl = c.anchorX + i, xr = c.blockRight - i;
            const int pl = g.point(xl, y), pr = g.point(xr, y);
            if (pl == background)
                g.pset({xl, y}, left);
            else
                left = pl;
            if (pr == background)
                g.pset({xr, y}, right);
            else
                right = pr;
        }
    }
    p.tools.textureState = 0;
}

}  // namespace korv
