// F5: the fills (p, P, Alt-P, f, Alt-F) and the keys of the colour commands (dither
// replacement, colour remaps, palette).  Opening the group ends any fill that Enter was
// repeating.
#include <optional>
#include <string>

#include "tools/dither.h"
#include "tools/fills.h"
#include "tools/group_entries.h"
#include "tools/groups.h"
#include "ui/anchor.h"
#include "ui/menu.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int fillGroupNumber = 5;
constexpr int keyEnter = 13, keyCtrlS = 19;
constexpr int scanAltP = 25, scanAltF = 33, scanAltM = 50, scanAltC = 46;
constexpr int ditherOnBlock = 7, colourDitherOnBlock = 8;  // enterAction's F5 pending states

// Both parts are needed: Alt combinations arrive with keyCode 0, and a plain key can carry the
// same scan code with a non-zero keyCode.
bool altKey(const Program& p, int scan) {
    return p.key.keyCode == 0 && p.key.scanCode == scan;
}

bool inWorkMode1or2(const Program& p) {
    return p.screen.workMode == 1 || p.screen.workMode == 2;
}

Stage floodFill(Program& p, bool repeat) {
    // For p, enterAction stays at the 0 set by fillGroup, so only P lets Enter repeat the flood.
    if (repeat) p.loop.enterAction = 1;
    askFillColours(p);
    floodFillAtCursor(p);
    return Stage::commandEnd;
}

Stage tileFill(Program& p, bool reloadSheet) {
    if (reloadSheet) {
        p.prompt.promptMsg = 25;
        p.prompt.promptDefault.clear();
        numberPrompt(p);
        // Zero makes pickTile load the sheet again from the name in extraText[4], even when one is
        // already in memory.
        p.tools.sheetLoaded = 0;
    }
    // Leaving the picker skips tileFillAtCursor, which is what sets enterAction, so no repeat is
    // left pending.
    if (!pickTile(p)) return Stage::undo;
    tileFillAtCursor(p);
    return Stage::commandEnd;
}

bool fillKey(Program& p, Stage& next) {
    const int a = p.key.keyCode;
    if (a == 'p' || a == 'P') {
        next = floodFill(p, a == 'P');
    } else if (altKey(p, scanAltP) && inWorkMode1or2(p)) {
        patternFillSetUp(p);
        next = Stage::commandEnd;
    } else if (a == 'f' && inWorkMode1or2(p)) {
        next = tileFill(p, false);
    } else if (altKey(p, scanAltF) && inWorkMode1or2(p)) {
        next = tileFill(p, true);
    } else {
        return false;
    }
    return true;
}

// The colour commands' keys (false also when the palette key brings the menu again).
bool colourKey(Program& p, Stage& next) {
    const int a = p.key.keyCode;
    if (a == 'm' || a == 'M' || a == keyEnter || altKey(p, scanAltM)) {
        if (a == 'm' || altKey(p, scanAltM)) p.loop.commandGroup = fillGroupNumber;
        next = ditherReplacement(p);
    } else if (a == 's' || a == 'S' || a == keyCtrlS) {
        next = colourRemap(p);
    } else if (a == 'b' || a == 'c' || a == 'C' || altKey(p, scanAltC)) {
        const std::optional<Stage> chosen = paletteKey(p);
        if (!chosen) return false;
        next = *chosen;
    } else {
        return false;
    }
    return true;
}

// The group closes with the key: a fill's Enter repeat or a palette key's menu is not the
// group's.
std::optional<Stage> fillOrColourKey(Program& p) {
    p.loop.commandGroup = 0;
    Stage next = Stage::commandEnd;
    if (fillKey(p, next) || colourKey(p, next)) return next;
    return std::nullopt;
}

}  // namespace

Stage fillGroup(Program& p) {
    const int pending = p.loop.enterAction;
    if (pending == ditherOnBlock || pending == colourDitherOnBlock) {
        normaliseBlock(p);
        return ditherReplacement(p);
    }
    p.loop.enterAction = 0;
    return groupProtocol(p, groupWithoutCommands(fillGroupNumber, fillOrColourKey));
}

}  // namespace korv
