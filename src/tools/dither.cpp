/*
 * Replaces a colour or a pixel pair by a two-colour pattern inside a rectangle, remaps colours
 * across the picture, and changes the display's colour set-up. A block replacement takes two calls
 * of ditherReplacement: the first stores enterAction and the anchor, the second finds that value
 * and does the work. The whole-area keys do it in one call. Both replacers ask their questions
 * first, then put the picture back and edit pixels in video memory, and finish by clearing
 * enterAction.
 */
#include "tools/dither.h"

#include <array>

#include "base/numeric.h"
#include "program/abort_check.h"
#include "program/video_bytes.h"
#include "store/reference_copy.h"
#include "tools/fills.h"
#include "ui/anchor.h"
#include "ui/colours.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int keyEnter = 13, keyCtrlS = 19;
constexpr int scanAltM = 50, scanAltC = 46;
// fill_group.cpp repeats these two values and tests enterAction for them, so both places must
// change together.
constexpr int patternOnBlock = 7, colourOnBlock = 8;

bool altKey(const Program& p, int scan) {
    return p.key.keyCode == 0 && p.key.scanCode == scan;
}

// Outside the screen a read gives colour 0 and setPixelAt drops the write, so pair arithmetic may
// step past an edge.
int pixelAt(const Program& p, int x, int y) {
    const VideoMemory& v = p.machine.video;
    return v.inside(x, y) ? v.pixel(x, y) : 0;
}

void setPixelAt(Program& p, int x, int y, int colour) {
    VideoMemory& v = p.machine.video;
    if (v.inside(x, y)) v.setPixel(x, y, colour);
}

// Must run after the questions and before any pixel is read: the pattern strip has been drawn over
// the picture and would otherwise be taken for part of it.
void startReplacing(Program& p) {
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    p.prompt.promptMsg = 69;
    workingMessage(p);
}

Stage onBlock(Program& p, int action) {
    p.loop.enterAction = static_cast<Int>(action);
    setAnchorAtCursor(p);
    return Stage::lineRefresh;
}

Stage onWholeArea(Program& p, void (*replace)(Program&)) {
    wholeArea(p);
    replace(p);
    return Stage::commandEnd;
}

}  // namespace

void colourToPattern(Program& p) {
    const CursorState& c = p.cursor;
    p.msg.promptText[0] = p.menuEntry(69);
    // Highest colour number: 3 in screen mode 1, 1 in mode 2.
    p.prompt.inputMax = static_cast<Real>(4 / p.screen.screenMode - 1);
    p.transform.sourceColour = cint(askNumber(p, 0, p.pen.drawColour));
    showPatternStrip(p);
    p.fill.patternNumber = static_cast<Int>(askPattern(p, 15));
    startReplacing(p);
    // The pattern number holds two base-4 digits: 9 gives a = 1 and b = 2.
    const int a = p.fill.patternNumber % 4, b = p.fill.patternNumber / 4;
    const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
    for (int x = c.anchorX; x <= c.blockRight; ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (pixelAt(p, x, y) != p.transform.sourceColour) continue;
            // With patternMode 1 the colours alternate along rows and columns as a checkerboard;
            // with 0 the row drops out and columns become stripes. Pattern 9 on the checkerboard
            // puts 2 at (0, 0) and 1 at (1, 0).
            const int parity = intMod(
                cint(static_cast<Real>(x) + static_cast<Real>(y) * p.fill.patternMode + 1), 2);
            setPixelAt(p, x, y, parity == 1 ? b : a);
        }
        abortCheck(p);
    }
    // Left at 8, this would make fillGroup run the block replacement again instead of opening the
    // menu.
    p.loop.enterAction = 0;
}

void patternToPattern(Program& p) {
    CursorState& c = p.cursor;
    showPatternStrip(p);
    for (;;) {
        p.prompt.inputMax = 15;
        p.transform.sourcePattern = cint(askNumber(p, 16, 0));
        if (p.msg.inputText != "/") break;
        stripePreview(p);
        // patternStripMode is the layout in which source pairs are read below, patternMode the one
        // in which new pairs are written.
        p.fill.patternStripMode = p.fill.patternMode;
    }
    p.fill.patternNumber = static_cast<Int>(askPattern(p, 15));
    startReplacing(p);
    // Pairs start on odd columns, so both limits are moved inwards to odd ones: 10 to 20 becomes
    // 11 to 19, with pairs 11-12 up to 19-20. The shared cursor fields themselves change.
    if (c.anchorX % 2 == 0) ++c.anchorX;
    if (c.blockRight % 2 == 0) --c.blockRight;
    const int a = p.fill.patternNumber % 4, b = p.fill.patternNumber / 4;
    const int top = cint(c.anchorY), bottom = cint(c.blockBottom);
    for (int x = c.anchorX; x <= c.blockRight; x += 2) {
        for (int y = top; y <= bottom; ++y) {
            const int odd = intMod(y, 2);
            // In the checkerboard layout s is 1 on odd rows and the pair is read right pixel
            // first, so 2 1 on an even row and 1 2 on an odd row both read as 9.
            const int s = cint(static_cast<Real>(odd) * p.fill.patternStripMode);
            const int code = 4 * pixelAt(p, x + s, y) + pixelAt(p, x - s + 1, y);
            if (code != p.transform.sourcePattern) continue;
            const int shift = cint(p.fill.patternMode * static_cast<Real>(odd));
            setPixelAt(p, x + shift, y, a);
            setPixelAt(p, x - shift + 1, y, b);
        }
        abortCheck(p);
    }
    p.loop.enterAction = 0;
}

Stage ditherReplacement(Program& p) {
    const int pending = p.loop.enterAction;
    // The pending block is tested before the key, because the Enter that completes it would
    // otherwise mean the whole area further down.
    if (pending == colourOnBlock) {
        colourToPattern(p);
        return Stage::commandEnd;
    }
    if (pending == patternOnBlock) {
        patternToPattern(p);
        return Stage::commandEnd;
    }
    const int a = p.key.keyCode;
    if (a == 'm') return onBlock(p, colourOnBlock);
    if (altKey(p, scanAltM)) return onBlock(p, patternOnBlock);
    if (a == 'M') return onWholeArea(p, colourToPattern);
    if (a == keyEnter) return onWholeArea(p, patternToPattern);
    return Stage::commandEnd;
}

namespace {

// b: the background colour, until a typed value is taken (Space or "/" steps it by one).
Stage backgroundColourKey(Program& p) {
    ScreenState& s = p.screen;
    VideoMemory& video = p.machine.video;
    for (;;) {
        p.prompt.inputMax = 32;
        p.prompt.inputValue = s.backgroundColour;
        const Real answer = askNumber(p, 71, s.backgroundColour);
        if (p.msg.inputText == "/") {
            // Wraps from 31 to 0.
            s.backgroundColour = static_cast<Int>((s.backgroundColour + 1) % 32);
        } else {
            if (answer == s.backgroundColour || p.msg.inputText == "\r") return Stage::undo;
            if (answer >= 0) s.backgroundColour = cint(answer);
        }
        // Bit 0x20 of colourSelect is passed back as the palette, so changing the background keeps
        // the palette in force.
        video.colourSetup(s.backgroundColour, (video.colourSelect & 0x20) ? 1 : 0);
        if (p.msg.inputText != "/") return Stage::undo;
    }
}

Stage paletteMode1(Program& p, bool next) {
    ScreenState& s = p.screen;
    if (next) {
        s.modeControl = 0;
        s.paletteNumber = static_cast<Int>(s.paletteNumber + 1);
    } else {
        s.modeControl = 26;
    }
    colourSetup(p);
    return p.menu.menuLevel != 0 ? Stage::undo : Stage::screenRefresh;
}

}  // namespace

std::optional<Stage> paletteKey(Program& p) {
    ScreenState& s = p.screen;
    if (s.monochrome) return std::nullopt;
    const int a = p.key.keyCode;
    if (s.screenMode == 1) {
        if (a == 'b') return backgroundColourKey(p);
        if (a == 'c' || a == 'C') return paletteMode1(p, a == 'c');
        return std::nullopt;
    }
    VideoMemory& video = p.machine.video;
    TransformState& t = p.transform;
    if (a == 'c') {
        // Cycles through 1 to 15 and skips 0: 14 gives 15, and 15 gives 1.
        t.selectColour = static_cast<Real>(intMod(cint(t.selectColour), 15) + 1);
        video.out(0x3D9, static_cast<uint8_t>(cint(t.selectColour)));
    } else if (a == 'C') {
        video.out(0x3D8, 10);
    } else if (altKey(p, scanAltC)) {
        // Any value other than 26 becomes 26. This key only stores the mode and leaves by a screen
        // refresh, while c and C write to the port at once and fall through to nullopt.
        s.modeControl = s.modeControl == 26 ? Int{30} : Int{26};
        return Stage::screenRefresh;
    }
    return std::nullopt;
}

Stage colourRemap(Program& p) {
    restorePicture(p);
    p.prompt.promptMsg = 71;
    workingMessage(p);
    const int a = p.key.keyCode;
    if (a == 's') {
        std::array<int, 4> m{};
        for (int i = 0; i < 4; ++i)
            m[static_cast<size_t>(i)] = i == p.pen.drawColour ? i : p.pen.secondColour & 3;
        remapVideo(p, fieldMap(m));
    } else {
        rotateColours(p, a == keyCtrlS);
    }
    return Stage::commandEnd;
}

}  // namespace korv
