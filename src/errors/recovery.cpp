#include "errors/recovery.h"

#include <cmath>
#include <functional>
#include <vector>

#include "errors/error_handler.h"
#include "program/screen_mode.h"
#include "store/strip.h"
#include "ui/anchor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

const StartSettings& startSettings(const Program& p) {
    static const StartSettings defaults{};
    return p.recovery.start ? *p.recovery.start : defaults;
}

// One setting with its range: `fits` says whether the value lies in it, `back` puts the
// start-up value back (or the built-in one when start-up left it out of range too).
struct Setting {
    std::function<bool(const Program&)> fits;
    std::function<void(Program&, const StartSettings&)> back;
};

bool within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}
bool usableFactor(double v) {
    return std::isfinite(v) && v != 0;
}

// Builds a Setting for a field `f` of one of the start-up groups with range [lo, hi].
template <class Group, class Field>
Setting ranged(Group Program::*group, Group StartSettings::*startGroup, Field Group::*f, double lo,
               double hi) {
    return {[=](const Program& p) { return within((p.*group).*f, lo, hi); },
            [=](Program& p, const StartSettings& s) {
                const Field start = (s.*startGroup).*f;
                (p.*group).*f = within(start, lo, hi) ? start : Group{}.*f;
            }};
}

template <class Group, class Field>
Setting factor(Group Program::*group, Group StartSettings::*startGroup, Field Group::*f) {
    return {[=](const Program& p) { return usableFactor((p.*group).*f); },
            [=](Program& p, const StartSettings& s) {
                const Field start = (s.*startGroup).*f;
                (p.*group).*f = usableFactor(start) ? start : Group{}.*f;
            }};
}

const std::vector<Setting>& settings() {
    using P = Program;
    using S = StartSettings;
    static const std::vector<Setting> table = {
        ranged(&P::pen, &S::pen, &PenState::drawColour, 0, 3),
        ranged(&P::pen, &S::pen, &PenState::secondColour, 0, 3),
        ranged(&P::pen, &S::pen, &PenState::savedSecondColour, 0, 3),
        ranged(&P::fill, &S::fill, &FillState::fillColour, 0, 3),
        ranged(&P::fill, &S::fill, &FillState::borderColour, 0, 3),
        ranged(&P::screen, &S::screen, &ScreenState::workMode, 1, 3),
        ranged(&P::screen, &S::screen, &ScreenState::maxY, 1, 199),
        ranged(&P::screen, &S::screen, &ScreenState::backgroundColour, 0, 31),
        ranged(&P::cursor, &S::cursor, &CursorState::cursorX, 0, 639),
        ranged(&P::cursor, &S::cursor, &CursorState::cursorY, 0, 199),
        factor(&P::cursor, &S::cursor, &CursorState::aspect),
        factor(&P::units, &S::units, &UnitState::unitScale),
        ranged(&P::units, &S::units, &UnitState::gridSize, 0, 32767),
        {[](const Program& p) { return within(p.interact.pointerSpeed, 1, 5000); },
         [](Program& p, const StartSettings&) {
             p.interact.pointerSpeed = InteractState{}.pointerSpeed;
         }},
    };
    return table;
}

// The settings the stage that failed works with, back to their start-up values.
void stageSettingsBack(Program& p, Stage stage) {
    const StartSettings& s = startSettings(p);
    switch (stage) {
        case Stage::undo:
        case Stage::keep:
            p.screen.workMode = s.screen.workMode;
            p.pen.blockWidth = s.pen.blockWidth;
            p.pen.blockHeight = s.pen.blockHeight;
            break;
        case Stage::overlays:
            p.menu.menuLevel = s.menu.menuLevel;
            p.interact.gridMode = 0;
            p.loop.overlayShown = 0;
            break;
        case Stage::statusRefresh:
            p.cursor.cursorX = p.cursor.targetX = s.cursor.cursorX;
            p.cursor.cursorY = p.cursor.targetY = s.cursor.cursorY;
            p.cursor.cursorShape = s.cursor.cursorShape;
            break;
        case Stage::screenRefresh:
            p.screen.backgroundColour = s.screen.backgroundColour;
            p.screen.paletteNumber = s.screen.paletteNumber;
            p.screen.modeControl = s.screen.modeControl;
            p.screen.crtPosition = s.screen.crtPosition;
            p.units.coordFormat = s.units.coordFormat;
            p.units.unitScale = s.units.unitScale;
            break;
        case Stage::lineRefresh:
            p.pen.drawColour = s.pen.drawColour;
            p.pen.secondColour = p.pen.savedSecondColour = s.pen.secondColour;
            p.loop.pinnedText.clear();
            break;
        default:
            break;
    }
}

// Level 2: the start-up settings, a fresh screen and empty reference copies.  No backup
// is taken of the empty picture: the one on disk stays what it was.
void clearedPicture(Program& p) {
    const StartSettings& s = startSettings(p);
    p.screen = s.screen;
    p.cursor = s.cursor;
    p.units = s.units;
    p.pen = s.pen;
    p.menu = s.menu;
    p.interact.gridMode = 0;
    p.loop.overlayShown = 0;
    p.loop.pinnedText.clear();
    for (ImageArray& q : p.images.quarterBuffer) q.clear();
    p.images.screenBuffer.clear();
    p.images.blockImage.clear();
    setGraphicsMode(p);
}

// Runs a step of a fallback; an error inside it is dropped, the next level comes anyway.
template <class Step>
void quietly(Step&& step) {
    try {
        step();
    } catch (const RuntimeError&) {
    } catch (const ContinueAt&) {
    }
}

}  // namespace

void rememberStartSettings(Program& p) {
    if (p.recovery.start) return;
    p.recovery.start = std::make_shared<const StartSettings>(
        StartSettings{p.screen, p.cursor, p.units, p.pen, p.menu, p.fill});
}

void enteringStage(Program& p, Stage stage) {
    p.recovery.stage = stage;
    if (p.recovery.beforeStage) p.recovery.beforeStage(p, stage);
}

bool errorRecurs(Program& p) {
    RecoveryState& r = p.recovery;
    const bool again = r.keysRead == r.keysAtError;
    r.keysAtError = r.keysRead;
    if (again) {
        ++r.level;
    } else {
        r.level = 0;
        r.errorShown = false;
    }
    return again;
}

int settingsBackInRange(Program& p) {
    int n = 0;
    for (const Setting& s : settings()) {
        if (s.fits(p)) continue;
        s.back(p, startSettings(p));
        ++n;
    }
    return n;
}

Stage fallBack(Program& p, const RuntimeError& e) {
    RecoveryState& r = p.recovery;
    p.loop.redispatch = 0;  // a key waiting to be dispatched again is dropped
    switch (r.level) {
        case 1:
            p.machine.sound.beep();
            quietly([&] { commandReset(p); });
            stageSettingsBack(p, r.stage);
            settingsBackInRange(p);
            if (!r.errorShown) quietly([&] { showErrorOnce(p, e); });
            return Stage::undo;
        case 2:
            p.machine.sound.beep();
            quietly([&] { commandReset(p); });
            quietly([&] { clearedPicture(p); });
            return Stage::undo;
        default:
            // Even the key read fails before a key arrives: a key is waited for here, so
            // that each further round needs a key of its own.
            p.machine.sound.beep();
            quietly([&] { clearStrip(p); });
            waitForKey(p);
            return Stage::loopHead;
    }
}

}  // namespace korv
