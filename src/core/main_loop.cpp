#include "core/main_loop.h"

#include <cmath>

#include "base/numeric.h"
#include "blocks/block_menu.h"
#include "core/group_dispatch.h"
#include "errors/error_handler.h"
#include "errors/recovery.h"
#include "format/number_format.h"
#include "layers/big_picture.h"
#include "layers/layers.h"
#include "links/picture_links.h"
#include "macros/key_table.h"
#include "macros/macro_menu.h"
#include "program/helpers.h"
#include "program/key_reader.h"
#include "setup/setup_screen.h"
#include "shapes/shapes.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "tools/curves.h"
#include "transforms/renderer.h"
#include "ui/anchor.h"
#include "ui/clock_display.h"
#include "ui/colours.h"
#include "ui/coordinates.h"
#include "ui/cursor.h"
#include "ui/grid.h"
#include "ui/help.h"
#include "ui/history_keys.h"
#include "ui/menu.h"
#include "ui/mode_switch.h"
#include "ui/overlays.h"
#include "ui/pointing_devices.h"
#include "ui/position_memory.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int splineCollecting = 7;  // the F3 group's state while spline points are taken

// The key codes (A) the dispatch table tests.
namespace key {
constexpr int ctrlA = 1, ctrlG = 7, backspace = 8, tab = 9, ctrlEnter = 10, ctrlL = 12, enter = 13,
              ctrlP = 16, ctrlR = 18, ctrlS = 19, ctrlX = 24, esc = 27;
}  // namespace key

// The scan codes (S) of the extended keys the dispatch table tests.
namespace scan {
constexpr int shiftTab = 15, altQ = 16, altR = 19, altT = 20, altD = 32, altG = 34, altJ = 36,
              altK = 37, altL = 38, altC = 46, altV = 47, altM = 50;
constexpr int beforeF1 = 58, f1 = 59, f8 = 66, f9 = 67, f10 = 68;  // Fn is beforeF1 + n
constexpr int home = 71, pgDn = 81;                                // the cursor pad, Home..PgDn
constexpr int shiftF1 = 84, shiftF9 = 92, shiftF10 = 93, altF9 = 112, altF10 = 113;
constexpr int ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117, ctrlPgDn = 118, ctrlHome = 119,
              alt1 = 120, alt0 = 129, ctrlPgUp = 132;
}  // namespace scan

bool toolIdle(const Program& p) {
    return p.loop.toolMode == ToolMode::none;
}

// A row whose action is one routine: it runs, and the key ends at `stage`.
Stage runThen(Program& p, void (*action)(Program&), Stage stage) {
    action(p);
    return stage;
}

// The keep question after a command (or the silent keep of menuMode bit 0).
Stage commandEndStage(Program& p) {
    // A text line being placed outlives the command that scrolled for it, not the next.
    if (p.loop.textLinePlacing > 0) --p.loop.textLinePlacing;
    p.loop.lastGroup = p.loop.commandGroup;
    p.loop.commandGroup = 0;
    p.tools.blockState = p.tools.boxState = p.tools.curveState = p.tools.textureState = 0;
    p.tools.curvePointCount = 0;
    p.tools.groupKey.clear();
    p.tools.toolText.clear();
    if (p.status.stripSaved) saveStrip(p);
    clearStrip(p);
    if (p.menu.menuMode & 1) {
        if (!p.loop.overlayShown && p.menu.menuLevel == 0) {
            p.loop.keepQuestionSkip = 1;
            p.loop.toolMode = ToolMode::none;
            p.pen.secondColour = p.pen.savedSecondColour;
            return Stage::groupReset;
        }
        return Stage::keep;
    }
    const int keepsLeft = p.backup.backupInterval - p.backup.backupCount;
    p.status.promptLine = p.msg.promptText[88] + numberText(static_cast<float>(keepsLeft)) +
                          std::string(8, ' ') + p.msg.promptText[6];
    p.prompt.promptDefault = p.start.yesNoKeys;
    choicePrompt(p);
    return p.prompt.keyChoice == 2 ? Stage::undo : Stage::keep;
}

Stage keepStage(Program& p) {
    p.loop.toolMode = ToolMode::none;
    p.pen.secondColour = p.pen.savedSecondColour;
    takeReferenceCopy(p);
    return Stage::groupReset;
}

Stage undoStage(Program& p) {
    p.loop.textLinePlacing = 0;
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    return Stage::groupReset;
}

Stage groupResetStage(Program& p) {
    p.loop.commandGroup = 0;
    // menuLevelHold stores menuMode plus 1, so that 0 can mean nothing is held: a held 1 restores
    // menuMode 0. Enter on the box marker sets it.
    if (p.menu.menuLevelHold != 0) {
        p.menu.menuMode = static_cast<Int>(p.menu.menuLevelHold - 1);
        p.menu.menuLevelHold = 0;
        p.menu.menuLevel = p.menu.menuLevelSaved;
    }
    return Stage::overlays;
}

Stage overlaysStage(Program& p) {
    clearStrip(p);
    overlayDisplay(p);
    if (p.menu.menuLevel != 0) overviewBox(p);
    return Stage::statusRefresh;
}

Stage statusRefreshStage(Program& p) {
    p.loop.boxMarkerShown = 0;  // the overlays above drew over any marker
    drawCursor(p);
    buildStatusText(p);
    return Stage::screenRefresh;
}

Stage screenRefreshStage(Program& p) {
    colourSetup(p);
    updateCoordFormat(p);
    return Stage::lineRefresh;
}

Stage lineRefreshStage(Program& p) {
    if (p.history.note.empty())
        showBottomLine(p);
    else
        showBottomLineWithNote(p);
    p.prompt.inputMin = p.prompt.inputMax = 0;
    return Stage::loopHead;
}

// Call after changing stepSize by hand: it makes the new size the one stepToggle returns to, and
// rescales the vertical step by the aspect.
void stepChanged(Program& p) {
    p.cursor.altStep = p.cursor.stepSize;
    p.cursor.stepY = realDiv(p.cursor.stepSize, p.cursor.aspect);
}

// Switches between 1 and altStep, which it leaves alone: with altStep 8, a step of 8 becomes 1 and
// the next call brings back 8.
void stepToggle(Program& p) {
    p.cursor.stepSize = p.cursor.stepSize == 1 ? p.cursor.altStep : Int{1};
    p.cursor.stepY = realDiv(p.cursor.stepSize, p.cursor.aspect);
}

// The number of colours is 4 divided by screenMode: mode 1 runs through 0 to 3, mode 2 through 0
// and 1, and the last colour wraps to 0.
void colourCycle(Program& p) {
    p.pen.drawColour = intMod(p.pen.drawColour + 1, cint(4.0 / p.screen.screenMode));
}

// ---- the rows' actions, in the order of the dispatch table -------------------------------

// 1: the cursor pad moves by stepSize in its direction.
Stage padMove(Program& p) {
    const KeyState& k = p.key;
    p.cursor.targetX = checkedInt(p.cursor.cursorX + p.cursor.stepSize * k.padDX);
    p.cursor.targetY = p.cursor.cursorY + k.padDY / p.cursor.yStepDivisor * p.cursor.stepY;
    cursorMove(p);
    return Stage::loopHead;
}

// 3: the shown coordinates off or on.
Stage coordinatesToggle(Program& p) {
    p.units.coordinatesOff = static_cast<Int>(~p.units.coordinatesOff);
    return Stage::screenRefresh;
}

// 4: cancel.
Stage cancelKey(Program& p) {
    commandReset(p);
    p.status.promptLine = p.msg.promptText[63] + p.msg.promptText[11];
    p.prompt.promptDefault.clear();
    choicePrompt(p);
    clearStrip(p);
    return Stage::undo;
}

// 5: the mark at the cursor.
Stage setMark(Program& p) {
    p.cursor.markX = p.cursor.cursorX;
    p.cursor.markY = p.cursor.cursorY;
    cursorMove(p);
    return Stage::loopHead;
}

// 6: the cursor to the mark.
Stage goToMark(Program& p) {
    p.cursor.targetX = p.cursor.markX;
    p.cursor.targetY = p.cursor.markY;
    cursorMove(p);
    return Stage::loopHead;
}

// 7: the scale that gives the last measured distance the length typed.
Stage scaleFromDistance(Program& p) {
    p.prompt.inputMin = 0;
    p.prompt.inputMax = 50.0f * p.cursor.polarRadius;
    float answer = askNumber(p, 27, p.cursor.polarRadius / p.units.unitScale);
    if (numberCancelled(p)) return Stage::screenRefresh;  // the scale stays
    p.units.unitScale = realDiv(p.cursor.polarRadius, answer);
    return Stage::screenRefresh;
}

// 9: the pointing-device divisor.
Stage pointerSpeedKey(Program& p) {
    p.prompt.inputMin = 1;
    p.prompt.inputMax = 5000;
    p.interact.pointerSpeed = cint(askNumber(p, 113, p.interact.pointerSpeed));
    p.interact.pointerKind = 0;
    setUpPointer(p);
    return Stage::screenRefresh;
}

// 15, 16: the step one larger or smaller (no lower bound).
Stage stepSizeKey(Program& p, int by) {
    p.cursor.stepSize = checkedInt(p.cursor.stepSize + by);
    stepChanged(p);
    p.cursor.stepY = realDiv(p.cursor.stepSize, p.cursor.aspect);
    return Stage::lineRefresh;
}

// 17: acceleration off or on.
Stage steadyToggle(Program& p) {
    p.cursor.steadyMode = static_cast<Int>((p.cursor.steadyMode + 1) % 2);
    return Stage::lineRefresh;
}

// 18, 19: the CRT horizontal position one left or right.
Stage crtPositionKey(Program& p, int by) {
    p.screen.crtPosition = checkedInt(p.screen.crtPosition + by);
    p.screen.crtChanged = 1;
    return Stage::screenRefresh;
}

// 20: the vertical step divisor between 1 and 2.
Stage yStepToggle(Program& p) {
    p.cursor.yStepDivisor = static_cast<Int>(p.cursor.yStepDivisor % 2 + 1);
    return Stage::lineRefresh;
}

// 21: the user origin of the shown coordinates at the target.
Stage userOriginAtTarget(Program& p) {
    p.units.userOriginX = -(160.0f * p.screen.screenMode * p.screen.viewColumn + p.cursor.targetX) /
                          p.units.unitScale;
    p.units.userOriginY =
        -(96.0f * p.screen.viewRow + p.cursor.targetY) * p.cursor.aspect / p.units.unitScale;
    p.units.originX[p.screen.workMode] = p.units.userOriginX;
    p.units.originY[p.screen.workMode] = p.units.userOriginY;
    cursorMove(p);
    return Stage::screenRefresh;
}

// 22: the polar move turned by stepSize degrees.
Stage polarTurnKey(Program& p, int sign) {
    float stepRad = p.cursor.stepSize / p.start.degPerRad;
    p.cursor.polarAngle = p.cursor.direction + (sign < 0 ? -stepRad : stepRad);
    polarMove(p);
    return Stage::loopHead;
}

// 23: the polar move turned to the next right angle.
Stage polarRightAngleKey(Program& p, int sign) {
    p.cursor.polarAngle =
        nextRightAngle(sign < 0 ? -90 : 90, p.cursor.direction, p.start.degPerRad);
    polarMove(p);
    return Stage::loopHead;
}

// 24: a line typed at text row 25 becomes the pinned text.
Stage pinnedTextKey(Program& p) {
    p.cursor.anchorY = 25;
    p.cursor.anchorX = p.screen.promptColumn;
    p.status.promptLine.clear();
    showPromptLine(p);
    textLineAt(p);
    p.loop.pinnedText = p.key.keyText;
    return Stage::lineRefresh;
}

// 25: the next cursor shape.
Stage cursorShapeKey(Program& p) {
    drawCursor(p);
    p.cursor.cursorShape = static_cast<Int>((p.cursor.cursorShape + 1) % 3);
    drawCursor(p);
    return Stage::lineRefresh;
}

// 27: the prompt keys Ctrl-P, b, B, w, W, x and $.
Stage promptKey(Program& p, int a) {
    switch (a) {
        case key::ctrlP: {  // a music string
            p.prompt.promptMsg = 72;
            p.prompt.promptDefault = p.loop.lastMusic;
            numberPrompt(p);
            if (numberCancelled(p)) break;  // Space or / keeps the last string
            p.loop.lastMusic = p.msg.inputText;
            std::string music = p.loop.lastMusic;
            MusicVariables vars;
            vars.stringValue = [&music](const std::string&) { return music; };
            p.machine.sound.play("XMUSIC;", vars);
            break;
        }
        case 'b':
        case 'B':
            p.prompt.inputMin = 0;
            p.prompt.inputMax = 3;
            p.pen.secondColour = cint(askNumber(p, 71, p.pen.secondColour));
            p.pen.savedSecondColour = p.pen.secondColour;
            break;
        case 'w':
        case 'W':
            p.prompt.inputMin = 1;
            p.prompt.inputMax = -32;
            p.pen.lineWidth = cint(askNumber(p, 7, p.pen.lineWidth));
            p.pen.penWidth = p.pen.lineWidth >= 0 ? p.pen.lineWidth : Int{1};
            break;
        case 'x':
            typedCoordinates(p);
            break;
        case '$': {
            float v = askNumber(p, 112, p.cursor.aspect);
            p.cursor.aspect = v == 0 ? 0.00001f : v;
            break;
        }
    }
    return Stage::screenRefresh;
}

bool isPromptKey(int a) {
    return a == key::ctrlP || a == 'b' || a == 'B' || a == 'w' || a == 'W' || a == 'x' || a == '$';
}

// 28: the result kept without asking becomes the reference copy at the next key.
void keepSkippedResult(Program& p) {
    p.loop.keepQuestionSkip = 0;
    drawCursor(p);
    takeReferenceCopy(p);
    drawCursor(p);
}

// 29, 31, 32: the work mode set, cycled or stepped back.
Stage workModeKey(Program& p, int mode) {
    p.screen.workMode = static_cast<Int>(mode);
    return Stage::undo;
}

// 32: the work mode before the current one, but not below 1.
int workModeBefore(const Program& p) {
    return p.screen.workMode > 1 ? p.screen.workMode - 1 : p.screen.workMode;
}

// 33: Ctrl-R in mode 2, Alt-R in mode 1, Shift-Tab in both.
bool isScreenModeSwitch(const Program& p, int a, int s) {
    return (a == key::ctrlR && p.screen.screenMode == 2) ||
           (s == scan::altR && p.screen.screenMode == 1) || s == scan::shiftTab;
}
// 36: a step of 2, then the F9 step toggle.
Stage stepOfTwoKey(Program& p) {
    p.cursor.stepSize = 2;
    stepToggle(p);
    return Stage::screenRefresh;
}

// 37: both colours 0, then the F10 colour cycle.
Stage coloursFromZeroKey(Program& p) {
    p.pen.drawColour = 0;
    p.pen.secondColour = 0;
    colourCycle(p);
    return Stage::screenRefresh;
}

// 38: the next second colour.
Stage secondColourKey(Program& p) {
    p.pen.secondColour = intMod(p.pen.secondColour + 1, intDiv(4, p.screen.screenMode));
    return Stage::lineRefresh;
}

// 41: the pending anchor nudged one step like a numeric keypad (7 8 9 up, 1 2 3 down).
Stage nudgeAnchorKey(Program& p, int a) {
    int n = a - '1';
    p.cursor.pendingAnchorX = checkedInt(p.cursor.anchorX + (n % 3 - 1) * p.cursor.stepSize);
    p.cursor.pendingAnchorY = p.cursor.anchorY + (1 - n / 3) * p.cursor.stepY;
    nudgeAnchor(p);
    return Stage::loopHead;
}

// 44: l, L, Ctrl-L, Alt-L, Alt-J in work mode 1.
bool isLayerKey(const Program& p, int a, int s) {
    return p.screen.workMode == 1 &&
           (a == 'l' || a == 'L' || a == key::ctrlL || s == scan::altL || s == scan::altJ);
}
Stage layerKey(Program& p) {
    const LayerChangeWatch watch{p, p.picture.layerStates};
    layerCommand(p);
    return Stage::undo;
}

// 46: ? with no tool, when the pinned text or the menu box is there.
bool isHelpKey(const Program& p, int a) {
    return a == '?' && toolIdle(p) && (!p.loop.pinnedText.empty() || p.menu.menuLevel != 0);
}
Stage helpKey(Program& p) {
    helpViewer(p, p.loop.commandGroup);
    return Stage::overlays;
}

// 47: a letter of helpKeys with no tool.
bool isMenuBoxKey(const Program& p, int a) {
    return a != 0 && p.start.helpKeys.find(static_cast<char>(a)) != std::string::npos &&
           toolIdle(p);
}
// 48: with no tool and no text line placed: grid, cursor to the last anchor, show or
// renew the reference picture.
bool isIdleLetter(const Program& p, int a, int s) {
    return toolIdle(p) && !p.loop.textLinePlacing &&
           (a == 'g' || a == key::ctrlG || s == scan::altG || a == 'C' || a == 's' || a == 'S' ||
            a == 'U' || a == 'u');
}
Stage idleLetter(Program& p, int a, int s) {
    if (s == scan::altG) {
        askForGrid(p, 2);
        return Stage::overlays;
    }
    switch (a) {
        case 'g':
            if (p.interact.gridMode != 0) {
                hideGrid(p);
                return Stage::undo;
            }
            askForGrid(p, 1);
            return Stage::overlays;
        case key::ctrlG:
            askForGrid(p, 3);
            return Stage::overlays;
        case 'C':
            p.cursor.targetX = p.cursor.lastAnchorX;
            p.cursor.targetY = p.cursor.lastAnchorY;
            cursorMove(p);
            return Stage::loopHead;
        case 's':
        case 'S':
            if (a == 'S') overlayDisplay(p);
            restoreReferenceCopy(p);
            if (a == 'S') overlayDisplay(p);
            p.machine.waitKey();
            return Stage::undo;
        default: {  // U, u
            restoreReferenceCopy(p);
            Int mode = p.screen.workMode;
            p.screen.workMode = a == 'U' ? Int{2} : Int{1};
            takeReferenceCopy(p);
            immediateBackup(p);
            p.screen.workMode = mode;
            return Stage::groupReset;
        }
    }
}

// 49: the keys of a block being placed.
bool isBlockPlacingKey(const Program& p, int a) {
    return (p.loop.toolMode == ToolMode::blockCursor || p.loop.toolMode == ToolMode::opaqueCarry) &&
           (a == 'k' || a == 'C' || a == 'c' || a == key::ctrlA || a == 'z' || a == 'v' ||
            a == ' ' || a == '/');
}
Stage blockPlacingKeys(Program& p, int a) {
    if (a == 'z') return stampZoom(p);  // the transforms' stamp zoom
    return blockPlacingKey(p);
}

// 50: k with a tool: the reference copy taken, the status text kept.
Stage keepWithToolKey(Program& p) {
    std::string keepStatus = p.status.statusText;
    takeReferenceCopy(p);
    p.status.statusText = keepStatus;
    return Stage::screenRefresh;
}

// 51, 52: the last point of a point list removed, or back along the links.
Stage backspaceKey(Program& p) {
    if (p.tools.curveState == splineCollecting && p.tools.curvePointCount > 1)
        return removeSplinePoint(p);
    if (p.tools.shapeMode > 0 && p.tools.curvePointCount > 1) {
        removeShapePoint(p);
        return Stage::screenRefresh;
    }
    if (!p.names.linkTrail.empty()) return linkTrailBack(p);
    return Stage::screenRefresh;
}

// 53: Space or / in the shapes' lines mode (pen up) or in the brush freehand (paused).
bool isPenUpKey(const Program& p, int a) {
    return (a == ' ' || a == '/') &&
           (p.tools.shapeMode == 108 || p.loop.toolMode == ToolMode::brush);
}
Stage penUpKey(Program& p) {
    if (p.tools.shapeMode == 108) {
        drawCursor(p);
        p.loop.toolMode = ToolMode::none;
        shapeLinesPenUp(p);
    } else {
        p.tools.shapeMode = -2;
        drawCursor(p);
        p.loop.toolMode = ToolMode::none;
    }
    return Stage::screenRefresh;
}

// 54: Enter.
Stage enterKey(Program& p) {
    if (p.tools.shapeMode == -2) {  // (1) the freehand resumes
        drawCursor(p);
        p.loop.toolMode = ToolMode::brush;
        p.tools.shapeMode = -1;
        return Stage::screenRefresh;
    }
    // (2) A point list being recorded takes the cursor point before anything ends or goes
    // to the open group.
    if (p.tools.curveState == splineCollecting) {
        addSplinePoint(p);
        return Stage::screenRefresh;
    }
    if (p.loop.commandGroup == 6 && p.tools.curvePointCount > 0) return addShapePoint(p);  // (3)
    if (p.loop.toolMode == ToolMode::brush || p.loop.toolMode == ToolMode::stamping) {     // (4)
        p.tools.shapeMode = 0;
        p.block.blockShown = 0;
        return Stage::commandEnd;
    }
    if (p.loop.commandGroup > 0) return functionKeyDispatch(p);  // (5) the open group's key
    if (p.loop.boxMarkerShown) {  // (6) the group of the overview box's row at the cursor
        int r = cint(p.cursor.cursorY) / 8 + 1;
        if (r <= 7) {
            p.menu.menuLevelHold = static_cast<Int>(p.menu.menuMode + 1);
            p.menu.menuMode = 2;
            p.loop.boxMarkerShown = 0;
            takeFunctionKey(p, r);
            p.loop.redispatch = 1;
        }
        return Stage::overlays;
    }
    // (7)
    if (p.loop.enterAction >= 1 && p.loop.enterAction <= 6) {
        p.loop.overlayShown = static_cast<Int>(p.loop.overlayShown + p.menu.menuLevel);
        return repeatEnterAction(p);
    }
    if (const std::optional<Stage> followed = followLinkAtCursor(p)) return *followed;
    if (p.loop.lastGroup > 0) {
        takeFunctionKey(p, p.loop.lastGroup);
        return functionKeyDispatch(p);
    }
    return Stage::screenRefresh;
}

}  // namespace

Stage functionKeyDispatch(Program& p) {
    int s = p.key.scanCode;
    if (p.loop.commandGroup > 0 && s < scan::f9) s = p.loop.commandGroup + scan::beforeF1;
    if (s >= scan::f1 && s <= scan::f8) p.loop.lastGroup = 0;
    if (p.loop.lastGroup > 0 && s == 0) s = p.loop.lastGroup + scan::beforeF1;
    int group = s - scan::beforeF1;
    if (group == 9) {
        stepToggle(p);
    } else if (group == 10) {
        colourCycle(p);
    } else if (group >= 1 && group <= 8) {
        return runGroup(p, group);
    }
    return Stage::screenRefresh;
}

Stage functionKeyNumberPrompt(Program& p) {
    p.prompt.fkeyPrompt = 1;
    p.prompt.promptMsg = 0;
    p.prompt.promptDefault.clear();
    numberPrompt(p);
    p.prompt.fkeyPrompt = 0;
    if (p.msg.inputText == "/") return Stage::screenRefresh;
    int n = cint(p.prompt.inputValue);
    if (n > 10) return runGroup(p, n);
    takeFunctionKey(p, n);
    return functionKeyDispatch(p);
}

// The dispatch table: the first row whose key (A keyCode, S scanCode) and condition
// match decides; each row is its number and key, then its test and action.
Stage dispatchKey(Program& p) {
    KeyState& k = p.key;
    const int a = k.keyCode;
    int s = k.scanCode;

    // 1 cursor pad
    if (s >= scan::home && s <= scan::pgDn) return padMove(p);
    // 2 Ctrl-Left, Ctrl-Right
    if (s == scan::ctrlLeft || s == scan::ctrlRight)
        return runThen(p, gridLineJump, Stage::loopHead);
    // 3 Alt-Q
    if (s == scan::altQ) return coordinatesToggle(p);
    // 4 Esc, n
    if (a == key::esc || a == 'n') return cancelKey(p);
    // 5 m
    if (a == 'm') return setMark(p);
    // 6 M
    if (a == 'M') return goToMark(p);
    // 7 Alt-M
    if (s == scan::altM && p.cursor.polarRadius > 0) return scaleFromDistance(p);
    // 8 _
    if (a == '_') return runThen(p, toggleEdges, Stage::lineRefresh);
    // 9 j
    if (a == 'j') return pointerSpeedKey(p);
    // 10 J
    if (a == 'J') return runThen(p, goToLink, Stage::screenRefresh);
    // 11 Tab: as F9
    if (a == key::tab) s = k.scanCode = scan::f9;
    // 12 F9, F10
    if (s == scan::f9 || s == scan::f10) return functionKeyDispatch(p);
    // 13 Ctrl-Enter
    if (a == key::ctrlEnter) return runThen(p, savePosition, Stage::overlays);
    // 14 Alt-1..Alt-0
    if (s >= scan::alt1 && s <= scan::alt0) return runThen(p, recallPosition, Stage::lineRefresh);
    // 15, 16 + -
    if (a == '+' || a == '-') return stepSizeKey(p, a == '+' ? 1 : -1);
    // 17 q Q
    if (a == 'q' || a == 'Q') return steadyToggle(p);
    // 18, 19 ( )
    if (a == '(' || a == ')') return crtPositionKey(p, a == '(' ? -1 : 1);
    // 20 i
    if (a == 'i') return yStepToggle(p);
    // 21 Ctrl-X
    if (a == key::ctrlX) return userOriginAtTarget(p);
    // 22 [ ]
    if (a == '[' || a == ']') return polarTurnKey(p, a == '[' ? -1 : 1);
    // 23 { }
    if (a == '{' || a == '}') return polarRightAngleKey(p, a == '{' ? -1 : 1);
    // 24 P
    if (a == 'P') return pinnedTextKey(p);
    // 25 Alt-C
    if (s == scan::altC) return cursorShapeKey(p);
    // 26 Alt-V
    if (s == scan::altV) return runThen(p, drawingAreaHeight, Stage::screenRefresh);
    // 27 Ctrl-P b B w W x $
    if (isPromptKey(a)) return promptKey(p, a);
    // 28 any key, then on
    if (p.loop.keepQuestionSkip) keepSkippedResult(p);
    // 29 Ctrl-End
    if (s == scan::ctrlEnd) return workModeKey(p, 2);
    // 30 Ctrl-Home
    if (s == scan::ctrlHome) return runThen(p, bigPictureMap, Stage::undo);
    // 31 Ctrl-PgDn
    if (s == scan::ctrlPgDn) return workModeKey(p, p.screen.workMode % 3 + 1);
    // 32 Ctrl-PgUp
    if (s == scan::ctrlPgUp) return workModeKey(p, workModeBefore(p));
    // 33 Ctrl-R, Alt-R, Shift-Tab
    if (isScreenModeSwitch(p, a, s)) return runThen(p, switchScreenMode, Stage::undo);
    // 34 Alt-T, Alt-D
    if (s == scan::altT || s == scan::altD) return runThen(p, askClockPosition, Stage::undo);
    // 35 Alt-K
    if (s == scan::altK) return macroCommands(p);
    // 36 Shift-F9
    if (s == scan::shiftF9) return stepOfTwoKey(p);
    // 37 Shift-F10
    if (s == scan::shiftF10) return coloursFromZeroKey(p);
    // 38 Alt-F10
    if (s == scan::altF10) return secondColourKey(p);
    // 39 Shift-F1..Alt-F9
    if (s >= scan::shiftF1 && s <= scan::altF9)
        return runThen(p, functionKeyMacro, Stage::lineRefresh);
    // 40 F1..F8
    if (s >= scan::f1 && s <= scan::f8) return functionKeyDispatch(p);
    // 41 1..9
    if (a >= '1' && a <= '9') return nudgeAnchorKey(p, a);
    // 42 r R
    if (a == 'r' || a == 'R') return runThen(p, clearStrip, Stage::undo);
    // 43 Ctrl-S
    if (a == key::ctrlS) return runThen(p, setupScreen, Stage::undo);
    // 44 l L Ctrl-L Alt-L Alt-J
    if (isLayerKey(p, a, s)) return layerKey(p);
    // 45 Space, /
    if ((a == ' ' || a == '/') && toolIdle(p)) return functionKeyNumberPrompt(p);
    // 46 ?
    if (isHelpKey(p, a)) return helpKey(p);
    // 47 helpKeys
    if (isMenuBoxKey(p, a)) return runThen(p, menuToggle, Stage::overlays);
    // 48 g Ctrl-G Alt-G C s S U u
    if (isIdleLetter(p, a, s)) return idleLetter(p, a, s);
    // 49 k C c Ctrl-A z v Space /
    if (isBlockPlacingKey(p, a)) return blockPlacingKeys(p, a);
    // 50 k
    if (a == 'k' && !toolIdle(p)) return keepWithToolKey(p);
    // 51, 52 Backspace
    if (a == key::backspace) return backspaceKey(p);
    // 53 Space, /
    if (isPenUpKey(p, a)) return penUpKey(p);
    // 54 Enter
    if (a == key::enter) return enterKey(p);
    // past the table: the undo history's keys
    if (isHistoryKey(k)) return walkHistory(p);
    // 55 any other key
    return Stage::screenRefresh;
}

Stage runStage(Program& p, Stage stage) {
    switch (stage) {
        case Stage::commandEnd:
            return commandEndStage(p);
        case Stage::keep:
            return keepStage(p);
        case Stage::undo:
            return undoStage(p);
        case Stage::groupReset:
            return groupResetStage(p);
        case Stage::overlays:
            return overlaysStage(p);
        case Stage::statusRefresh:
            return statusRefreshStage(p);
        case Stage::screenRefresh:
            return screenRefreshStage(p);
        case Stage::lineRefresh:
            return lineRefreshStage(p);
        case Stage::loopHead:
            if (p.loop.redispatch) {
                // A key already read (a group chosen in the overview box, another
                // function key pressed in a menu) is dispatched without reading a new one.
                p.loop.redispatch = 0;
                return dispatchKey(p);
            }
            p.tools.keyContext = 1;  // the devices move the cursor; the time runs
            readKey(p);
            p.tools.keyContext = 0;
            // A backup that the background writer could not write is reported now, at
            // the key after the one that made it, as that key would have reported it.
            reportBackgroundSaves(p);
            return dispatchKey(p);
    }
    return Stage::loopHead;
}

// ContinueAt lets code deep inside a command jump straight to a stage. What recoverFrom throws is
// not caught here and leaves the loop.
void mainLoop(Program& p, Stage start) {
    Stage stage = start;
    rememberStartSettings(p);
    for (;;) {
        try {
            // Inside the try block, so that an error raised on entering a stage is recovered like
            // one raised by the stage itself.
            enteringStage(p, stage);
            stage = runStage(p, stage);
        } catch (const ContinueAt& c) {
            stage = c.stage;
        } catch (const RuntimeError& e) {
            stage = recoverFrom(p, e);
        }
    }
}

}  // namespace korv
