#include "setup/setup_screen.h"

#include <string>

#include "base/numeric.h"
#include "errors/error_handler.h"
#include "format/number_format.h"
#include "program/file_names.h"
#include "program/key_reader.h"
#include "program/screen_mode.h"
#include "setup/config_file.h"
#include "setup/printer_page.h"
#include "ui/exit_path.h"
#include "ui/help.h"

namespace korv {

namespace {

constexpr int fileNumber = 1, firstPageColumn = 59, firstPageItems = 12, shownWidth = 19;
constexpr int keyBackspace = 8, keyEnter = 13, ctrlR = 18, ctrlS = 19, keyEsc = 27;

Console& console(Program& p) {
    return p.machine.console;
}

std::string& inputText(Program& p) {
    return p.msg.inputText;
}

// ---- the twelve items of the first page -------------------------------------------

// Enter on item i with the typed text t (v its value, 0 when it is no number).
void accept(Program& p, int i) {
    const std::string t = inputText(p);
    const float v = val(t);
    switch (i) {
        case 1:
            p.menu.menuLevel = intMod(cint(v), 13);
            break;
        case 2:
            p.cursor.aspect = v;
            break;
        case 3:
            p.backup.backupInterval = cint(v);
            break;
        case 4:
            p.start.dataPath = normalisePath(p, t);
            break;
        case 5:
            p.start.currentPath = normalisePath(p, t);
            break;
        case 6:
            p.cursor.yStepDivisor = cint(v);
            break;
        case 7:
            p.units.unitScale = v == 0 ? 1.0f : realDiv(p.screen.screenWidth, v);
            break;
        case 8:
            p.menu.menuMode = cint(v);
            break;
        case 9:
            p.cursor.cursorShape = cint(v);
            break;
        case 10:
            p.config.printerRepeat = cint(v);
            break;
        case 11:
            p.config.printerLineSpacing = cint(v);
            break;
        case 12:
            p.config.printerType = cint(v);
            if (p.loop.playbackState <= 2 && p.config.printerType != 0) openPrinterPage(p);
            break;
        default:
            break;
    }
}

std::string number(float v) {
    return numberText(v);
}

// Item i's value as text in inputText, the value normalised on the way.
void show(Program& p, int i) {
    std::string& text = inputText(p);
    switch (i) {
        case 1:
            text = number(p.menu.menuLevel);
            p.menu.menuLevelSaved = p.menu.menuLevel == 0 ? Int{1} : p.menu.menuLevel;
            break;
        case 2:
            if (p.cursor.aspect == 0) p.cursor.aspect = p.screen.screenMode;
            text = number(p.cursor.aspect);
            break;
        case 3:
            text = number(p.backup.backupInterval);
            break;
        case 4:
            text = " " + p.start.dataPath;
            break;
        case 5:
            text = " " + p.start.currentPath;
            break;
        case 6:
            if (p.cursor.yStepDivisor == 0) p.cursor.yStepDivisor = 1;
            text = number(p.cursor.yStepDivisor);
            break;
        case 7:
            text = number(realDiv(p.screen.screenWidth, p.units.unitScale));
            break;
        case 8:
            text = number(p.menu.menuMode);
            p.menu.savedMenuMode = p.menu.menuMode;
            break;
        case 9:
            p.cursor.cursorShape = intMod(p.cursor.cursorShape, 3);
            text = number(p.cursor.cursorShape);
            break;
        case 10:
            text = number(p.config.printerRepeat);
            break;
        case 11:
            text = number(p.config.printerLineSpacing);
            break;
        case 12:
            text = number(p.config.printerType);
            break;
        default:
            break;
    }
}

// ---- drawing ----------------------------------------------------------------------

void firstPage(Program& p) {
    SetupState& s = p.setup;
    p.loop.commandGroup = setupScreenTopic;
    p.start.fileName.clear();
    resolveName(p);  // back to the start drive and directory
    s.setupCol = 1;
    s.setupItem = 1;
    s.setupPage = 0;
    s.setupCount = firstPageItems;
    if (p.loop.playbackState > 2) return;
    helpViewer(p, setupScreenTopic);
    if (p.machine.video.screen() != 0) p.machine.setMode(0);  // no help file here
    console(p).locate(1, 1);
    console(p).print(titleBanner);
    if (p.error.setupFirstRun != 0) {
        console(p).locate(2, 1);
        console(p).print(p.msg.extraText[7] + std::string(45, ' '));
    }
    s.setupCol = firstPageColumn;
    for (int i = 1; i <= firstPageItems; ++i) {
        console(p).locate(i + 3, firstPageColumn, true);
        show(p, i);
        console(p).print(inputText(p).substr(0, shownWidth));
    }
}

void showField(Program& p) {
    const SetupState& s = p.setup;
    if (p.loop.playbackState >= 3) return;
    const size_t width = static_cast<size_t>(79 - s.setupCol);
    std::string text = inputText(p);
    text.resize(width, ' ');
    console(p).locate(s.setupItem + 3, s.setupCol);
    console(p).print(text);
}

void leave(Program& p) {
    p.machine.files.close(fileNumber);
    setGraphicsMode(p);
    modeValues(p);
    p.key.rawKey.clear();
    inputText(p).clear();
    p.msg.extraText[7].clear();
}

// Ctrl-R: the saved settings again; the unit scale is kept per pixel of mode 1 around
// the read.  A failed read is a first run again in the program's own directory.
void reload(Program& p) {
    UnitState& u = p.units;
    u.unitScale = u.unitScale / p.screen.screenMode;
    try {
        readConfiguration(p);
    } catch (const RuntimeError& e) {
        p.machine.files.close(fileNumber);
        resumeInside(p, e);
    }
    u.unitScale = u.unitScale * p.screen.screenMode;
}

// Enter on the current item.  A value its setting cannot hold (a number beyond 16 bits,
// a code above 255) is refused with a beep and the old value stays: the screen is not
// left for the error screen over a typing slip.
void acceptEntry(Program& p) {
    SetupState& s = p.setup;
    const int item = s.setupItem;
    try {
        if (s.setupPage == 0) {
            accept(p, item);
        } else {
            acceptPrinterItem(p, item);
        }
    } catch (const RuntimeError& e) {
        if (e.code != err::overflow && e.code != err::illegalFunctionCall) throw;
        p.machine.sound.beep();
        if (s.setupPage != 0) inputText(p).clear();
    }
    // Item 12 may have opened the printer page, which shows its own value.
    if (s.setupPage == 0) show(p, item);
}

// A file that cannot be written or read (the configuration, the printer table) is shown
// on the error screen; then the set-up screen comes back, so that a first run is not
// ended by it.
void afterFileError(Program& p, const RuntimeError& e) {
    errorOutcome(p, e);
    p.machine.files.close(fileNumber);
    firstPage(p);
}

// One key of the key loop; false when the screen is left.
bool dispatch(Program& p, bool& newEntry) {
    SetupState& s = p.setup;
    const KeyState& k = p.key;
    if (k.keyText.size() == 2 && k.keyCode == 0) return true;  // extended keys: ignored
    switch (k.keyCode) {
        case ctrlR:
            if (p.error.setupFirstRun != 0) return true;  // nothing to read on a first run
            reload(p);
            firstPage(p);
            newEntry = true;
            return true;
        case ctrlS:
            if (s.setupPage == 0) {
                writeConfiguration(p);
                leave(p);
                return false;
            }
            savePrinterPage(p);
            firstPage(p);
            newEntry = true;
            return true;
        case keyEsc:
            if (s.setupPage == 0) {
                leave(p);
                return false;
            }
            p.machine.files.close(fileNumber);
            firstPage(p);
            newEntry = true;
            return true;
        case keyEnter:
            if (!inputText(p).empty()) {
                acceptEntry(p);
                showField(p);
            }
            ++s.setupItem;
            newEntry = true;
            return true;
        case keyBackspace:
            if (inputText(p).empty()) {
                --s.setupItem;
                newEntry = true;
            } else {
                inputText(p).pop_back();
                showField(p);
            }
            return true;
        default:
            inputText(p) += k.keyText;
            showField(p);
            return true;
    }
}

// A first run with --defaults: the values the first page would show (normalised as
// showing them does) are written as Ctrl-S writes them, and start-up goes on.
bool keptDefaults(Program& p) {
    // Only the first opening of the run counts: later ones (Ctrl-S in the main loop)
    // always show the screen.
    const bool wanted = p.start.firstRunDefaults;
    p.start.firstRunDefaults = false;
    if (!wanted || p.error.setupFirstRun == 0) return false;
    p.start.fileName.clear();
    resolveName(p);  // the configuration file lives in the start directory
    for (int i = 1; i <= firstPageItems; ++i) show(p, i);
    try {
        writeConfiguration(p);
    } catch (const RuntimeError& e) {
        // Not written (a read-only start directory): the error screen says so, and the
        // values hold for this run as they would after Esc.
        errorOutcome(p, e);
    }
    leave(p);
    return true;
}

}  // namespace

void setupScreen(Program& p) {
    SetupState& s = p.setup;
    if (keptDefaults(p)) return;
    firstPage(p);
    bool newEntry = true;
    for (;;) {
        if (newEntry) inputText(p).clear();
        newEntry = false;
        p.loop.commandGroup = 0;
        if (s.setupItem < 1) s.setupItem = s.setupCount;
        if (s.setupItem > s.setupCount) s.setupItem = 1;
        if (p.loop.playbackState < 3)
            console(p).locate(s.setupItem + 3,
                              std::min(80, s.setupCol + static_cast<int>(inputText(p).size())),
                              true);
        readKey(p);
        try {
            if (!dispatch(p, newEntry)) return;
        } catch (const RuntimeError& e) {
            afterFileError(p, e);
            newEntry = true;
        }
    }
}

}  // namespace korv
