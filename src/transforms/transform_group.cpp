/*
 * Maps the keys of the group either to an action on the whole screen or to a block command that
 * waits for further input. A waiting command is remembered in blockState, which pendingHandler
 * later turns into the next step. Rotated and scaled copies need two steps, first the pivot and
 * then the block, before their questions are asked and grabAndRender is called. transformMode
 * outlives the command, so the again keys can derive the next mode from the last one.
 */
#include "transforms/transform_group.h"

#include <optional>

#include "base/numeric.h"
#include "tools/groups.h"
#include "transforms/measure.h"
#include "transforms/pixel_editor.h"
#include "transforms/renderer.h"
#include "transforms/row_transforms.h"
#include "transforms/screen_transforms.h"
#include "ui/anchor.h"
#include "ui/menu.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int transformGroupNumber = 1;
constexpr int keyCtrlA = 1, keyCtrlQ = 17, keyCtrlR = 18, keyCtrlS = 19, keyCtrlV = 22,
              keyCtrlZ = 26;
constexpr int scanAltS = 31, scanAltA = 30, scanAltR = 19, scanAltZ = 44, scanAltC = 46,
              scanAltV = 47;
// Zero is left out because it means that nothing is pending: commandReset and the default case of
// pendingHandler both write it.
enum BlockState {
    pivotSet = 1,
    collect = 2,
    mirrorState = 3,
    bendState = 4,
    tiltState = 5,
    areaState = 6,
    weightedAreaState = 7,
    editorFrame = 8,
    dragStretch = 9
};

// Both fields are needed because the two number ranges overlap: 19 is Alt-R as a scan code but
// Ctrl-S as a key code.
bool altKey(const Program& p, int scan) {
    return p.key.keyCode == 0 && p.key.scanCode == scan;
}

// The length test keeps two-character keys from matching, and case matters, since r and R lead to
// different transforms.
bool groupKeyIs(const Program& p, char key) {
    return p.tools.groupKey.size() == 1 && p.tools.groupKey[0] == key;
}

Stage setPivot(Program& p) {
    CursorState& c = p.cursor;
    TransformState& t = p.transform;
    p.status.statusText = p.msg.promptText[1] + "set" + p.msg.promptText[8];
    // The mark moves to the pivot too, so distance and angle are measured from it while the cursor
    // moves. The next anchor overwrites the mark, which is why the pivot has its own fields.
    t.pivotX = c.markX = c.cursorX;
    t.pivotY = c.markY = c.cursorY;
    p.tools.blockState = pivotSet;
    return Stage::lineRefresh;
}

Stage anchorFor(Program& p, int state) {
    setAnchorAtCursor(p);
    p.tools.blockState = static_cast<Int>(state);
    return Stage::lineRefresh;
}

void angleQuestion(Program& p) {
    // The answer is in degrees and is stored in radians: 90 divided by about 57.3 gives about
    // 1.57.
    p.transform.copyAngle = askNumber(p, 47, 0) / p.start.degPerRad;
}

void countQuestion(Program& p) {
    p.transform.copyCount = cint(askNumber(p, 52, 0));
}

void rotateQuestions(Program& p) {
    countQuestion(p);
    p.transform.sizeFactor = 1;
    angleQuestion(p);
}

void zoomQuestions(Program& p) {
    TransformState& t = p.transform;
    countQuestion(p);
    if (factorQuestion(p, true)) t.followMode = 1;
    t.eraseSource = 1;
    // Key A adds 8 to the mode, so 6 becomes 14 and the angle is asked as well as the factor.
    if (t.transformMode > 8) angleQuestion(p);
}

// Must run before the questions, because neither set of questions fills in all three fields: a
// plain zoom after a rotation would otherwise keep the old angle.
void resetParameters(Program& p) {
    TransformState& t = p.transform;
    t.followMode = 0;
    t.sizeFactor = 1;
    t.copyAngle = 0;
}

// The second Enter of the family: the block fixed, its parameters collected.
Stage collectAndTransform(Program& p) {
    TransformState& t = p.transform;
    // Takes the cursor as the second corner and swaps coordinates where needed, so the block can
    // be marked out in either direction.
    normaliseBlock(p);
    resetParameters(p);
    if (groupKeyIs(p, 'r')) {
        p.status.promptLine = p.msg.promptText[64];
        p.prompt.promptDefault = p.start.yesNoKeys;
        choicePrompt(p);
        t.eraseSource = p.prompt.keyChoice == 1 ? Int{1} : Int{0};
        rotateQuestions(p);
    } else if (groupKeyIs(p, 'R')) {
        return revolve(p);
    } else {
        zoomQuestions(p);
    }
    return grabAndRender(p);
}

// a, A, Alt-A, Ctrl-A: the current block drawn again with new parameters.
std::optional<Stage> transformAgain(Program& p) {
    TransformState& t = p.transform;
    if (t.transformMode == 0) return std::nullopt;
    // A command other than A is renamed to a, so a key left from an earlier r or R cannot
    // influence this run.
    if (!groupKeyIs(p, 'A')) p.tools.groupKey = "a";
    resetParameters(p);
    // Odd modes ask the rotation questions and even modes the zoom questions. Key A always takes
    // the zoom set: 5 becomes 13, which is odd, yet it needs count, factor and angle.
    if (t.transformMode % 2 == 1 && !groupKeyIs(p, 'A'))
        rotateQuestions(p);
    else
        zoomQuestions(p);
    return grabAndRender(p);
}

Stage pendingHandler(Program& p) {
    switch (p.tools.blockState) {
        case pivotSet:
            // The second step of a pivot command: the pivot is already stored, so the cursor now
            // gives the first corner of the block.
            return anchorFor(p, collect);
        case collect:
            return collectAndTransform(p);
        case mirrorState:
            return mirror(p);
        case bendState:
            normaliseBlock(p);
            // The plain and the Alt form of the key share this state; a two-character group key
            // tells the Alt form apart.
            return bend(p, p.tools.groupKey.size() == 2);
        case tiltState:
            normaliseBlock(p);
            return tilt(p);
        case areaState:
            return measureArea(p, false);
        case weightedAreaState:
            return measureArea(p, true);
        case editorFrame:
            return pixelEditor(p);
        case dragStretch:
            return finishDragStretch(p);
        default:
            p.tools.blockState = 0;
            return Stage::screenRefresh;
    }
}

std::optional<Stage> pivotKey(Program& p) {
    TransformState& t = p.transform;
    const int a = p.key.keyCode;
    if (altKey(p, scanAltR)) {
        // Alt-R is stored as a plain r because collectAndTransform compares a single character;
        // otherwise it would fall through to the zoom questions.
        p.tools.groupKey = "r";
        t.transformMode = 1;
    } else if (altKey(p, scanAltZ)) {
        t.transformMode = 2;
    } else if (a == 'r') {
        t.transformMode = 5;
    } else if (a == 'z') {
        t.transformMode = 6;
    } else if (a != 'R') {
        // R passes this test without touching transformMode, as collectAndTransform hands it to
        // revolve instead of grabAndRender.
        return std::nullopt;
    }
    return setPivot(p);
}

std::optional<Stage> againKey(Program& p) {
    TransformState& t = p.transform;
    const int a = p.key.keyCode;
    if (altKey(p, scanAltA)) {
        // Steps to the other mode of an even-odd pair, 6 to 7 or 7 to 6, which also switches
        // between the zoom and the rotation questions.
        t.transformMode =
            static_cast<Int>(t.transformMode % 2 == 1 ? t.transformMode - 1 : t.transformMode + 1);
    } else if (a == keyCtrlA) {
        // Moves by 4 in either direction, 2 to 6 or 6 to 2, so the parity and with it the set of
        // questions stays the same.
        t.transformMode =
            static_cast<Int>(t.transformMode > 4 ? t.transformMode - 4 : t.transformMode + 4);
    } else if (a == 'A') {
        t.transformMode = static_cast<Int>(t.transformMode + 8);
    } else if (a != 'a') {
        return std::nullopt;
    }
    return transformAgain(p);
}

std::optional<Stage> rowKey(Program& p) {
    const int a = p.key.keyCode;
    if (a == 'S' || a == keyCtrlS) {
        // wholeArea sets all four edges already in order. normaliseBlock must not follow it, since
        // it would replace the right and bottom edges with the cursor.
        wholeArea(p);
        return bend(p, a == keyCtrlS);
    }
    if (a == 's' || altKey(p, scanAltS)) return anchorFor(p, bendState);
    if (a == 'm') {
        anchorFor(p, mirrorState);
        // Has to come after anchorFor, which writes its own status text through setAnchorAtCursor.
        p.status.statusText = p.msg.promptText[34] + p.msg.promptText[10];
        return Stage::lineRefresh;
    }
    if (a == 'F') {
        wholeArea(p);
        return tilt(p);
    }
    if (a == 'f') return anchorFor(p, tiltState);
    return std::nullopt;
}

std::optional<Stage> screenKey(Program& p) {
    const int a = p.key.keyCode;
    if (a == 'M') return flipArea(p);
    if (a == 'Z') return zoomArea(p);
    if (a == keyCtrlZ || a == keyCtrlQ) return pixelEditorFrame(p);
    if (a == keyCtrlR) return quarterTurn(p);
    if (a == 'c') return anchorFor(p, areaState);
    if (altKey(p, scanAltC)) return anchorFor(p, weightedAreaState);
    if (a == 'V') return xorKey(p, 1);
    if (a == keyCtrlV) return xorKey(p, 2);
    if (a == 'v') return xorKey(p, 3);
    if (altKey(p, scanAltV)) return xorTypedValue(p);
    return std::nullopt;
}

// The F1 key table: the pivot keys, the transform-again keys, the row and column
// transforms, the whole-screen transforms.
std::optional<Stage> transformKey(Program& p) {
    // The first handler to return a Stage ends the search; an empty result passes the key to the
    // next one.
    for (auto key : {pivotKey, againKey, rowKey, screenKey})
        if (std::optional<Stage> next = key(p)) return next;
    return std::nullopt;
}

}  // namespace

Stage blockTransformGroup(Program& p) {
    GroupCommands g;
    g.group = transformGroupNumber;
    // A pointer to the live field, so the group protocol sees the states that the handlers here
    // write.
    g.pendingState = &p.tools.blockState;
    g.pendingHandler = pendingHandler;
    g.key = transformKey;
    g.beforeMenu = [](Program& q) { q.transform.stretchX = q.transform.stretchY = 1; };
    return groupProtocol(p, g);
}

}  // namespace korv
