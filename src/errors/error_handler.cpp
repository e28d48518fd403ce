#include "errors/error_handler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "errors/recovery.h"
#include "format/number_format.h"
#include "program/helpers.h"
#include "program/screen_mode.h"
#include "ui/anchor.h"
#include "ui/exit_path.h"
#include "ui/menu.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int segmentBytes = 65536;
constexpr int blockFileKind = 3;
constexpr int boxBottom = 80;  // bottom row of the framed box

Outcome at(Stage s) {
    return {Resume::atStage, s};
}

Outcome inside(Resume r) {
    return {r, Stage::undo};
}

// The location the failing operation set: stamped into the error by the service that
// raised it, or still current when the raiser did not know it.
Location locationOf(const Program& p, const RuntimeError& e) {
    return static_cast<Location>(e.location != 0 ? e.location : p.machine.errors.location);
}

// promptText(77), the code and the location, each number with its leading blank.
std::string errorTextFor(const Program& p, int code, Location l) {
    return p.msg.promptText[77] + numberText(static_cast<float>(code)) + " at" +
           numberText(static_cast<float>(static_cast<int>(l)));
}

// Row 1: with no help file here (a command file running elsewhere) the program goes on
// with safe settings; otherwise the set-up screen asks for them, with its first-run text.
Outcome configurationFailed(Program& p) {
    if (p.start.helpMissing != 0) {
        p.backup.backupInterval = 0;
        p.cursor.aspect = 1;
        p.menu.menuLevel = 0;
        p.start.dataPath.clear();
        p.start.currentPath.clear();
        return inside(Resume::carryOn);
    }
    p.error.setupFirstRun = 1;
    p.machine.files.close(1);
    return inside(Resume::setupScreen);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Row 4: a block file asked for by another three-letter extension is tried again with
// the block extension.
bool retryAsBlockFile(Program& p) {
    const std::string& ext = p.msg.fileExt[blockFileKind];
    std::string& name = p.start.fileName;
    if (endsWith(name, ext)) return false;
    name = dropRight(name, 3) + ext;
    return true;
}

// Rows 6 to 11: an illegal function call, mostly a placement outside the screen.
Outcome illegalCall(Program& p, Location l) {
    CursorState& c = p.cursor;
    switch (l) {
        case Location::revolveCopy:
            return inside(Resume::skipCopy);
        case Location::mirrorTransform:
            return at(Stage::commandEnd);
        case Location::zoomCopy:
            return inside(Resume::skipCopy);
        case Location::blockPreview:
            p.machine.sound.sound(50, 4);
            c.targetX = c.cursorX;
            c.targetY = c.cursorY;
            return inside(Resume::carryOn);
        case Location::blockPlacing:
            if (p.loop.toolMode != ToolMode::opaqueCarry) break;
            c.targetX = c.cursorX;
            c.targetY = c.cursorY;
            return inside(Resume::retry);
        default:
            break;
    }
    // The reset sets the mode again, which clears the screen: the picture comes back
    // from the reference copy, so that no later keep takes the empty screen for it.
    p.machine.sound.beep();
    commandReset(p);
    return at(Stage::undo);
}

// A screen in another mode (the text screen of the help viewer or of start-up) is made
// the drawing screen again; one already in the mode keeps its picture, as the run time's
// mode statement does when the mode does not change.
void drawingScreenAgain(Program& p) {
    if (p.machine.video.screen() != p.screen.screenMode) setGraphicsMode(p);
}

// The text of an I/O error that has no message slot of its own, shown in slot 0: the run
// time's text for a device I/O error or a path/file access error, or the system's own
// text for a host error that maps to the closest code but is something else.
std::string unslottedText(int code, int hostErrno) {
    if (hostErrno == ENOTSUP) return "Not a file";
    if (hostErrno != 0 && hostErrno != EIO && hostErrno != EISDIR) return std::strerror(hostErrno);
    return code == err::deviceIoError ? "Device I/O error" : "Path/File access error";
}

// Rows 14 to 23, after the beep and the fresh screen of row 13.
Outcome classified(Program& p, int code, Location l, int hostErrno) {
    switch (code) {
        case err::divisionByZero:
            if (p.units.unitScale == 0) p.units.unitScale = 1;
            return at(errorScreen(p, 82));
        case err::deviceTimeout:
        case err::deviceFault:
        case err::deviceUnavailable:
        case err::outOfPaper:
            return at(errorScreen(p, 83));
        case err::diskFull:
        case err::tooManyFiles:
            return at(errorScreen(p, 80));
        case err::inputPastEnd:
            return at(Stage::commandEnd);
        case err::badFileName:
        case err::badFileNumber:
            if (l == Location::macroStart && p.macro.macroFromTable == 1) {
                p.loop.playbackState = 0;
                return at(Stage::screenRefresh);
            }
            return at(errorScreen(p, 81));
        case err::permissionDenied:
            return at(errorScreen(p, 84));
        case err::diskNotReady:
            return at(errorScreen(p, 85));
        case err::diskMediaError:
            return at(errorScreen(p, 86));
        case err::pathNotFound:
            return at(errorScreen(p, 87));
        case err::deviceIoError:
        case err::pathFileAccessError:
            // A failed write or an entry that is no file is told, never taken for success.
            p.msg.promptText[0] = unslottedText(code, hostErrno);
            return at(errorScreen(p, 0));
        default:
            return at(Stage::undo);
    }
}

Outcome table(Program& p, const RuntimeError& e) {
    const int code = e.code;
    const Location l = locationOf(p, e);
    const int hostErrno = std::exchange(p.machine.errors.hostErrno, 0);
    p.error.errorText = errorTextFor(p, code, l);
    if (l == Location::configurationRead) return configurationFailed(p);  // 1
    if (l == Location::fontCharacter) return inside(Resume::carryOn);     // 2
    if (code == err::fileNotFound) {
        if (l == Location::fileNameListing) return inside(Resume::carryOn);                     // 3
        if (l == Location::blockFileOpen && retryAsBlockFile(p)) return inside(Resume::retry);  // 4
        p.machine.sound.beep();                                                                 // 5
        return at(errorScreen(p, 78));
    }
    if (code == err::illegalFunctionCall) return illegalCall(p, l);  // 6-11
    if (code == err::outOfMemory || code == err::outOfStringSpace)
        return at(Stage::screenRefresh);  // 12
    p.machine.sound.beep();               // 13
    drawingScreenAgain(p);
    p.loop.commandGroup = 0;
    return classified(p, code, l, hostErrno);
}

// Step 1 of the error screen: every macro activity stops.
void stopMacros(Program& p) {
    LoopState& l = p.loop;
    l.playbackState = 0;
    p.macro.recordStarted = 0;
    p.macro.repeatLeft = 0;
    p.macro.recording = 0;
    p.menu.menuMode = p.menu.savedMenuMode;
}

// Step 2: the box is as wide as the longest path or message it shows, but no wider
// than the screen: a frame that does not fit would fail and hide the message.
int boxChars(const Program& p) {
    const StartState& st = p.start;
    const auto length = [](const std::string& s) { return static_cast<int>(s.size()); };
    const int widest = std::max(
        {length(st.startDrive) + length(st.startDir), length(st.dataPath), length(st.currentPath),
         length(p.msg.promptText[static_cast<size_t>(p.prompt.promptMsg)]) - 13});
    // The shadow puts the box 3 pixels right, 111 + 8 w pixels wide.
    return std::min(widest, (p.screen.screenWidth - 3 - 111) / 8);
}

// Step 7: the menu box's frame, narrowed by the menu-box setting, drawn as wide as the
// error box: its width 126 - 8 m is 110 + 8 w for the setting m = 2 - w.
void frameBox(Program& p, int w) {
    const Int setting = p.menu.menuLevel;
    p.menu.menuLevel = static_cast<Int>(2 - w);
    framedBox(p, boxBottom);
    p.menu.menuLevel = setting;
}

template <class Table>
size_t tableBytes(const Table& t) {
    size_t n = 0;
    for (const std::string& s : t) n += s.size();
    return n;
}

}  // namespace

int freeStringSpace(const Program& p) {
    const Messages& m = p.msg;
    size_t used = tableBytes(m.promptText) + tableBytes(m.fileExt) + tableBytes(m.lastFileName) +
                  tableBytes(m.extraText) + m.inputText.size();
    for (const auto& block : m.menuText) used += tableBytes(block);
    const StartState& st = p.start;
    for (const std::string* s :
         {&st.dataPath, &st.currentPath, &st.startDrive, &st.startDir, &st.fileName,
          &st.commandTail, &p.status.statusText, &p.loop.pinnedText, &p.error.errorText})
        used += s->size();
    return segmentBytes - static_cast<int>(std::min<size_t>(used, segmentBytes));
}

int freeArraySpace(const Program& p) {
    const ImageBuffers& b = p.images;
    size_t words = b.screenBuffer.size() + b.blockImage.size() + b.stripBuffer.size() +
                   p.cursor.cursorImageA.size() + p.cursor.cursorImageB.size();
    for (const ImageArray& q : b.quarterBuffer) words += q.size();
    return segmentBytes - static_cast<int>(std::min<size_t>(2 * words, segmentBytes));
}

Stage errorScreen(Program& p, int slot) {
    Console& con = p.machine.console;
    p.recovery.errorShown = true;
    p.prompt.promptMsg = static_cast<Int>(slot);
    stopMacros(p);
    p.machine.files.closeAll();
    commandReset(p);
    const int w = boxChars(p);
    p.machine.graphics.line({0, 0}, {114 + 8 * w, 82}, 0, LineKind::filledBox);
    con.locate(1, 1);
    con.print(static_cast<float>(freeStringSpace(p)));
    con.print(static_cast<float>(freeArraySpace(p)));
    con.newLine();
    settingsSummary(p);
    con.printLine(p.error.errorText);
    con.printLine(p.msg.promptText[static_cast<size_t>(slot)]);
    con.printLine(p.start.fileName);
    frameBox(p, w);
    p.error.errorText.clear();
    p.status.promptLine = p.msg.promptText[11];
    showPromptLine(p);
    waitForKey(p);
    clearStrip(p);
    if (p.start.helpMissing != 0) leaveProgram(p);
    return Stage::undo;
}

Outcome errorOutcome(Program& p, const RuntimeError& first) {
    // An error inside the handler is handled like any other; one that the handling raises
    // each time (a screen that cannot be drawn) ends at the key read after a few rounds.
    constexpr int rounds = 8;
    RuntimeError e = first;
    for (int round = 0; round < rounds; ++round) {
        try {
            return table(p, e);
        } catch (const RuntimeError& again) {
            e = again;
        }
    }
    return at(Stage::loopHead);
}

int errorSlot(int code) {
    switch (code) {
        case err::fileNotFound:
            return 78;
        case err::divisionByZero:
            return 82;
        case err::deviceTimeout:
        case err::deviceFault:
        case err::deviceUnavailable:
        case err::outOfPaper:
            return 83;
        case err::diskFull:
        case err::tooManyFiles:
            return 80;
        case err::badFileName:
        case err::badFileNumber:
            return 81;
        case err::permissionDenied:
            return 84;
        case err::diskNotReady:
            return 85;
        case err::diskMediaError:
            return 86;
        case err::pathNotFound:
            return 87;
        default:
            return 0;  // no text of its own: the error line says the code and place
    }
}

void showErrorOnce(Program& p, const RuntimeError& e) {
    const int slot = errorSlot(e.code);
    const int hostErrno = std::exchange(p.machine.errors.hostErrno, 0);
    p.msg.promptText[0].clear();
    if (e.code == err::deviceIoError || e.code == err::pathFileAccessError)
        p.msg.promptText[0] = unslottedText(e.code, hostErrno);
    p.error.errorText = errorTextFor(p, e.code, locationOf(p, e));
    drawingScreenAgain(p);
    errorScreen(p, slot);
}

Stage recoverFrom(Program& p, const RuntimeError& e) {
    if (errorRecurs(p)) {
        try {
            return fallBack(p, e);
        } catch (const ContinueAt& c) {
            return c.stage;
        }
    }
    return handleError(p, e);
}

Stage handleError(Program& p, const RuntimeError& e) {
    try {
        const Outcome o = errorOutcome(p, e);
        return o.resume == Resume::atStage ? o.stage : Stage::undo;
    } catch (const ContinueAt& c) {
        return c.stage;
    }
}

Resume resumeInside(Program& p, const RuntimeError& e) {
    const Outcome o = errorOutcome(p, e);
    if (o.resume == Resume::atStage) throw ContinueAt{o.stage};
    return o.resume;
}

}  // namespace korv
