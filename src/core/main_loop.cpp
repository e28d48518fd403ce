#include "core/main_loop.h"

#include <cmath>

#include "base/numeric.h"
#include "blocks/block_menu.h"
#include "program/helpers.h"
#include "format/number_format.h"
#include "ui/anchor.h"
#include "program/key_reader.h"
#include "ui/mode_switch.h"
#include "errors/error_handler.h"
#include "errors/recovery.h"
#include "store/reference_copy.h"
#include "ui/coordinates.h"
#include "tools/curves.h"
#include "macros/macro_commands.h"
#include "links/picture_links.h"
#include "core/group_dispatch.h"
#include "core/history_keys.h"
#include "files/picture_file.h"
#include "ui/colours.h"
#include "ui/cursor.h"
#include "ui/help.h"
#include "ui/menu.h"
#include "ui/prompt.h"
#include "ui/status_line.h"
#include "transforms/renderer.h"
#include "setup/setup_screen.h"
#include "shapes/shapes.h"
#include "ui/clock_display.h"
#include "ui/grid.h"
#include "ui/overlays.h"
#include "ui/pointing_devices.h"
#include "ui/position_memory.h"
#include "layers/big_picture.h"
#include "layers/layers.h"

namespace korv {

namespace {

constexpr int splineCollecting = 7;  // the F3 group's state while spline points are taken
constexpr int keyEsc = 27, keyEnter = 13, keyCtrlEnter = 10, keyTab = 9, keyBackspace = 8;

bool toolIdle(const Program& p) { return p.loop.toolMode == 0; }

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
            p.loop.toolMode = 0;
            p.pen.secondColour = p.pen.savedSecondColour;
            return Stage::groupReset;
        }
        return Stage::keep;
    }
    p.status.promptLine = p.msg.promptText[88] +
                          numberText(static_cast<float>(p.loop.backupInterval - p.loop.backupCount)) +
                          std::string(8, ' ') + p.msg.promptText[6];
    p.prompt.promptDefault = p.start.yesNoKeys;
    choicePrompt(p);
    return p.prompt.keyChoice == 2 ? Stage::undo : Stage::keep;
}

Stage keepStage(Program& p) {
    p.loop.toolMode = 0;
    p.pen.secondColour = p.pen.savedSecondColour;
    takeReferenceCopy(p);
    return Stage::groupReset;
}

Stage undoStage(Program& p) {
    p.loop.textLinePlacing = 0;
    p.loop.toolMode = 0;
    restoreReferenceCopy(p);
    return Stage::groupReset;
}

Stage groupResetStage(Program& p) {
    p.loop.commandGroup = 0;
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

void stepChanged(Program& p) {
    p.cursor.altStep = p.cursor.stepSize;
    p.cursor.stepY = realDiv(p.cursor.stepSize, p.cursor.aspect);
}

void stepToggle(Program& p) {
    p.cursor.stepSize = p.cursor.stepSize == 1 ? p.cursor.altStep : Int{1};
    p.cursor.stepY = realDiv(p.cursor.stepSize, p.cursor.aspect);
}

void colourCycle(Program& p) {
    p.pen.drawColour = intMod(p.pen.drawColour + 1, cint(4.0 / p.screen.screenMode));
}

// Tests 27: the prompt keys Ctrl-P, b, B, w, W, x and $.
Stage promptKey(Program& p, int a) {
    switch (a) {
        case 16: {  // Ctrl-P: a music string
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
        case 'x': typedCoordinates(p); break;
        case '$': {
            float v = askNumber(p, 112, p.cursor.aspect);
            p.cursor.aspect = v == 0 ? 0.00001f : v;
            break;
        }
    }
    return Stage::screenRefresh;
}

// Test 48: grid, cursor to the last anchor, show or renew the reference picture.
Stage idleLetter(Program& p, int a) {
    switch (a) {
        case 'g':
            if (p.interact.gridMode != 0) {
                hideGrid(p);
                return Stage::undo;
            }
            askForGrid(p, 1);
            return Stage::overlays;
        case 7: askForGrid(p, 3); return Stage::overlays;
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

// Test 54: Enter.
Stage enterKey(Program& p) {
    if (p.tools.shapeMode == -2) {
        drawCursor(p);
        p.loop.toolMode = 5;
        p.tools.shapeMode = -1;
        return Stage::screenRefresh;
    }
    // A point list being recorded takes the cursor point before anything ends or goes to
    // the open group.
    if (p.tools.curveState == splineCollecting) {
        addSplinePoint(p);
        return Stage::screenRefresh;
    }
    if (p.loop.commandGroup == 6 && p.tools.curvePointCount > 0) return addShapePoint(p);
    if (p.loop.toolMode == 5 || p.loop.toolMode == 6) {
        p.tools.shapeMode = 0;
        p.tools.blockShown = 0;
        return Stage::commandEnd;
    }
    if (p.loop.commandGroup > 0) return functionKeyDispatch(p);
    if (p.loop.boxMarkerShown) {
        int r = cint(p.cursor.cursorY) / 8 + 1;
        if (r <= 7) {
            p.menu.menuLevelHold = static_cast<Int>(p.menu.menuMode + 1);
            p.menu.menuMode = 2;
            p.loop.boxMarkerShown = 0;
            p.key.keyText = std::string(1, '\0') + static_cast<char>(r + 58);
            decodeKey(p);
            p.loop.redispatch = 1;
        }
        return Stage::overlays;
    }
    if (p.loop.enterAction >= 1 && p.loop.enterAction <= 6) {
        p.loop.overlayShown = static_cast<Int>(p.loop.overlayShown + p.menu.menuLevel);
        return repeatEnterAction(p);
    }
    if (const std::optional<Stage> followed = followLinkAtCursor(p)) return *followed;
    if (p.loop.lastGroup > 0) {
        p.key.keyText = std::string(1, '\0') + static_cast<char>(p.loop.lastGroup + 58);
        decodeKey(p);
        return functionKeyDispatch(p);
    }
    return Stage::screenRefresh;
}

}  // namespace

Stage functionKeyDispatch(Program& p) {
    int s = p.key.scanCode;
    if (p.loop.commandGroup > 0 && s < 67) s = p.loop.commandGroup + 58;
    if (s >= 59 && s <= 66) p.loop.lastGroup = 0;
    if (p.loop.lastGroup > 0 && s == 0) s = p.loop.lastGroup + 58;
    int group = s - 58;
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
    p.key.keyText = std::string(1, '\0') + static_cast<char>(58 + n);
    decodeKey(p);
    return functionKeyDispatch(p);
}

Stage dispatchKey(Program& p) {
    KeyState& k = p.key;
    const int a = k.keyCode;
    int s = k.scanCode;

    if (s >= 71 && s <= 81) {  // 1: the cursor pad
        p.cursor.targetX = checkedInt(p.cursor.cursorX + p.cursor.stepSize * k.padDX);
        p.cursor.targetY = p.cursor.cursorY + k.padDY / p.cursor.yStepDivisor * p.cursor.stepY;
        cursorMove(p);
        return Stage::loopHead;
    }
    if (s == 115 || s == 116) {  // 2
        gridLineJump(p);
        return Stage::loopHead;
    }
    if (s == 16) {  // 3: Alt-Q
        p.units.coordinatesOff = static_cast<Int>(~p.units.coordinatesOff);
        return Stage::screenRefresh;
    }
    if (a == keyEsc || a == 'n') {  // 4: cancel
        commandReset(p);
        p.status.promptLine = p.msg.promptText[63] + p.msg.promptText[11];
        p.prompt.promptDefault.clear();
        choicePrompt(p);
        clearStrip(p);
        return Stage::undo;
    }
    if (a == 'm') {  // 5: mark
        p.cursor.markX = p.cursor.cursorX;
        p.cursor.markY = p.cursor.cursorY;
        cursorMove(p);
        return Stage::loopHead;
    }
    if (a == 'M') {  // 6: to the mark
        p.cursor.targetX = p.cursor.markX;
        p.cursor.targetY = p.cursor.markY;
        cursorMove(p);
        return Stage::loopHead;
    }
    if (s == 50 && p.cursor.polarRadius > 0) {  // 7: Alt-M
        p.prompt.inputMin = 0;
        p.prompt.inputMax = 50.0f * p.cursor.polarRadius;
        float answer = askNumber(p, 27, p.cursor.polarRadius / p.units.unitScale);
        if (numberCancelled(p)) return Stage::screenRefresh;  // the scale stays
        p.units.unitScale = realDiv(p.cursor.polarRadius, answer);
        return Stage::screenRefresh;
    }
    if (a == '_') {  // 8
        toggleEdges(p);
        return Stage::lineRefresh;
    }
    if (a == 'j') {  // 9
        p.prompt.inputMin = 1;
        p.prompt.inputMax = 5000;
        p.loop.pointerSpeed = cint(askNumber(p, 113, p.loop.pointerSpeed));
        p.interact.pointerKind = 0;
        setUpPointer(p);
        return Stage::screenRefresh;
    }
    if (a == 'J') {  // 10
        goToLink(p);
        return Stage::screenRefresh;
    }
    if (a == keyTab) {  // 11: Tab is F9
        s = 67;
        k.scanCode = 67;
    }
    if (s == 67 || s == 68) return functionKeyDispatch(p);  // 12
    if (a == keyCtrlEnter) {  // 13
        savePosition(p);
        return Stage::overlays;
    }
    if (s >= 120 && s <= 129) {  // 14
        recallPosition(p);
        return Stage::lineRefresh;
    }
    if (a == '+' || a == '-') {  // 15, 16
        p.cursor.stepSize = checkedInt(p.cursor.stepSize + (a == '+' ? 1 : -1));
        stepChanged(p);
        p.cursor.stepY = realDiv(p.cursor.stepSize, p.cursor.aspect);
        return Stage::lineRefresh;
    }
    if (a == 'q' || a == 'Q') {  // 17
        p.cursor.steadyMode = static_cast<Int>((p.cursor.steadyMode + 1) % 2);
        return Stage::lineRefresh;
    }
    if (a == '(' || a == ')') {  // 18, 19
        p.screen.crtPosition = checkedInt(p.screen.crtPosition + (a == '(' ? -1 : 1));
        p.screen.crtChanged = 1;
        return Stage::screenRefresh;
    }
    if (a == 'i') {  // 20
        p.cursor.yStepDivisor = static_cast<Int>(p.cursor.yStepDivisor % 2 + 1);
        return Stage::lineRefresh;
    }
    if (a == 24) {  // 21: Ctrl-X, the user origin at the target
        p.units.userOriginX = -(160.0f * p.screen.screenMode * p.screen.viewColumn + p.cursor.targetX) /
                              p.units.unitScale;
        p.units.userOriginY =
            -(96.0f * p.screen.viewRow + p.cursor.targetY) * p.cursor.aspect / p.units.unitScale;
        p.units.originX[p.screen.workMode] = p.units.userOriginX;
        p.units.originY[p.screen.workMode] = p.units.userOriginY;
        cursorMove(p);
        return Stage::screenRefresh;
    }
    if (a == '[' || a == ']') {  // 22
        float stepRad = p.cursor.stepSize / p.start.degPerRad;
        p.cursor.polarAngle = p.cursor.direction + (a == '[' ? -stepRad : stepRad);
        polarMove(p);
        return Stage::loopHead;
    }
    if (a == '{' || a == '}') {  // 23
        p.cursor.polarAngle = nextRightAngle(a == '{' ? -90 : 90, p.cursor.direction, p.start.degPerRad);
        polarMove(p);
        return Stage::loopHead;
    }
    if (a == 'P') {  // 24: pinned text
        p.cursor.anchorY = 25;
        p.cursor.anchorX = p.screen.promptColumn;
        p.status.promptLine.clear();
        showPromptLine(p);
        textLineAt(p);
        p.loop.pinnedText = p.key.keyText;
        return Stage::lineRefresh;
    }
    if (s == 46) {  // 25: Alt-C
        drawCursor(p);
        p.cursor.cursorShape = static_cast<Int>((p.cursor.cursorShape + 1) % 3);
        drawCursor(p);
        return Stage::lineRefresh;
    }
    if (s == 47) {  // 26: Alt-V
        drawingAreaHeight(p);
        return Stage::screenRefresh;
    }
    if (a == 16 || a == 'b' || a == 'B' || a == 'w' || a == 'W' || a == 'x' || a == '$')
        return promptKey(p, a);  // 27
    if (p.loop.keepQuestionSkip) {  // 28
        p.loop.keepQuestionSkip = 0;
        drawCursor(p);
        takeReferenceCopy(p);
        drawCursor(p);
    }
    if (s == 117) {  // 29: Ctrl-End
        p.screen.workMode = 2;
        return Stage::undo;
    }
    if (s == 119) {  // 30: Ctrl-Home
        bigPictureMap(p);
        return Stage::undo;
    }
    if (s == 118) {  // 31: Ctrl-PgDn
        p.screen.workMode = static_cast<Int>(p.screen.workMode % 3 + 1);
        return Stage::undo;
    }
    if (s == 132) {  // 32: Ctrl-PgUp
        if (p.screen.workMode > 1) --p.screen.workMode;
        return Stage::undo;
    }
    if ((a == 18 && p.screen.screenMode == 2) || (s == 19 && p.screen.screenMode == 1) || s == 15) {
        switchScreenMode(p);  // 33
        return Stage::undo;
    }
    if (s == 20 || s == 32) {  // 34
        askClockPosition(p);
        return Stage::undo;
    }
    if (s == 37) {  // 35: Alt-K
        return macroCommands(p);
    }
    if (s == 92) {  // 36: Shift-F9
        p.cursor.stepSize = 2;
        stepToggle(p);
        return Stage::screenRefresh;
    }
    if (s == 93) {  // 37: Shift-F10
        p.pen.drawColour = 0;
        p.pen.secondColour = 0;
        colourCycle(p);
        return Stage::screenRefresh;
    }
    if (s == 113) {  // 38: Alt-F10
        p.pen.secondColour = intMod(p.pen.secondColour + 1, intDiv(4, p.screen.screenMode));
        return Stage::lineRefresh;
    }
    if (s >= 84 && s <= 112) {  // 39
        functionKeyMacro(p);
        return Stage::lineRefresh;
    }
    if (s >= 59 && s <= 66) return functionKeyDispatch(p);  // 40
    if (a >= '1' && a <= '9') {  // 41: nudge the pending anchor
        int n = a - 49;
        p.cursor.pendingAnchorX = checkedInt(p.cursor.anchorX + (n % 3 - 1) * p.cursor.stepSize);
        p.cursor.pendingAnchorY = p.cursor.anchorY + (1 - n / 3) * p.cursor.stepY;
        nudgeAnchor(p);
        return Stage::loopHead;
    }
    if (a == 'r' || a == 'R') {  // 42
        clearStrip(p);
        return Stage::undo;
    }
    if (a == 19) {  // 43: Ctrl-S
        setupScreen(p);
        return Stage::undo;
    }
    if (p.screen.workMode == 1 &&
        (a == 'l' || a == 'L' || a == 12 || s == 38 || s == 36)) {  // 44
        const LayerChangeWatch watch{p, p.picture.layerStates};
        layerCommand(p);
        return Stage::undo;
    }
    if ((a == ' ' || a == '/') && toolIdle(p)) return functionKeyNumberPrompt(p);  // 45
    if (a == '?' && toolIdle(p) && (!p.loop.pinnedText.empty() || p.menu.menuLevel != 0)) {
        helpViewer(p, p.loop.commandGroup);  // 46
        return Stage::overlays;
    }
    if (a != 0 && p.start.helpKeys.find(static_cast<char>(a)) != std::string::npos && toolIdle(p)) {
        menuToggle(p);  // 47
        return Stage::overlays;
    }
    if (toolIdle(p) && !p.loop.textLinePlacing &&
        (a == 'g' || a == 7 || s == 34 || a == 'C' || a == 's' || a == 'S' || a == 'U' ||
         a == 'u')) {  // 48
        if (s == 34) {
            askForGrid(p, 2);
            return Stage::overlays;
        }
        return idleLetter(p, a);
    }
    if ((p.loop.toolMode == 7 || p.loop.toolMode == 11) &&
        (a == 'k' || a == 'C' || a == 'c' || a == 1 || a == 'z' || a == 'v' || a == ' ' || a == '/')) {
        if (a == 'z') return stampZoom(p);  // the transforms' stamp zoom
        return blockPlacingKey(p);  // 49
    }
    if (a == 'k' && !toolIdle(p)) {  // 50
        std::string keepStatus = p.status.statusText;
        takeReferenceCopy(p);
        p.status.statusText = keepStatus;
        return Stage::screenRefresh;
    }
    if (a == keyBackspace) {  // 51, 52
        if (p.tools.curveState == splineCollecting && p.tools.curvePointCount > 1)
            return removeSplinePoint(p);
        if (p.tools.shapeMode > 0 && p.tools.curvePointCount > 1) {
            removeShapePoint(p);
            return Stage::screenRefresh;
        }
        if (!p.names.linkTrail.empty()) return linkTrailBack(p);
        return Stage::screenRefresh;
    }
    if ((a == ' ' || a == '/') && (p.tools.shapeMode == 108 || p.loop.toolMode == 5)) {  // 53
        if (p.tools.shapeMode == 108) {
            drawCursor(p);
            p.loop.toolMode = 0;
            shapeLinesPenUp(p);
        } else {
            p.tools.shapeMode = -2;
            drawCursor(p);
            p.loop.toolMode = 0;
        }
        return Stage::screenRefresh;
    }
    if (a == keyEnter) return enterKey(p);  // 54
    if (isHistoryKey(k)) return walkHistory(p);  // the undo history, past the table
    return Stage::screenRefresh;            // 55
}

Stage runStage(Program& p, Stage stage) {
    switch (stage) {
        case Stage::commandEnd: return commandEndStage(p);
        case Stage::keep: return keepStage(p);
        case Stage::undo: return undoStage(p);
        case Stage::groupReset: return groupResetStage(p);
        case Stage::overlays: return overlaysStage(p);
        case Stage::statusRefresh: return statusRefreshStage(p);
        case Stage::screenRefresh: return screenRefreshStage(p);
        case Stage::lineRefresh: return lineRefreshStage(p);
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
            return dispatchKey(p);
    }
    return Stage::loopHead;
}

void mainLoop(Program& p, Stage start) {
    Stage stage = start;
    rememberStartSettings(p);
    for (;;) {
        try {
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
