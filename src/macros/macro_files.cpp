#include "macros/macro_files.h"

#include <algorithm>

#include "base/numeric.h"
#include "errors/error_handler.h"
#include "format/number_format.h"
#include "program/abort_check.h"
#include "program/file_names.h"
#include "store/strip.h"
#include "ui/cursor.h"
#include "ui/exit_path.h"

namespace korv {

namespace {

constexpr int recordFile = 2, playFile = 3;
constexpr int stringTooLong = 15;
constexpr size_t longestString = 255;

std::string extendedKey(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// Outside prompts four characters stand for cursor keys (keyboards without a pad).
void mapPadCharacter(std::string& item) {
    static const struct {
        char c;
        int scan;
    } pad[] = {{'\\', 71}, {'~', 72}, {'|', 75}, {'`', 80}};
    for (const auto& m : pad)
        if (item.size() == 1 && item[0] == m.c) item = extendedKey(m.scan);
}

void writeRun(Program& p, const std::string& item, int count) {
    Files& f = p.machine.files;
    f.print(recordFile, item + "|" + std::to_string(count));
    f.printLineEnd(recordFile);
}

const std::string& controlText(const Program& p, int slot) {
    return p.msg.promptText[static_cast<size_t>(slot)];
}

// Step 4: the item text up to "|" (double quotes dropped, line ends kept), and the rest
// of the line as the count; the end item at the end of the file.
std::string readItem(Program& p) {
    Files& f = p.machine.files;
    std::string item;
    for (;;) {
        if (f.eof(playFile)) return controlText(p, 126);
        const char c = f.inputChars(playFile, 1)[0];
        if (c == '"') continue;
        if (c == '|') break;
        if (item.size() == longestString) throw RuntimeError(stringTooLong);
        item += c;
    }
    p.macro.pendingItem = f.lineInput(playFile);
    p.macro.repeatLeft = cint(val(p.macro.pendingItem));
    return item;
}

// The opening steps: the file opened first, so that a file that cannot be opened leaves
// the menu mode and the playback as they were.
void openPlayFile(Program& p, bool chained) {
    located(p, Location::macroStart,
            [&] { p.machine.files.open(playFile, "I", p.start.fileName); });
    p.macro.chainPending = 0;
    // A chained file keeps the menu mode the first one found, so the user's own setting
    // comes back when the chain ends.
    if (!chained) p.menu.savedMenuMode = p.menu.menuMode;
    p.menu.menuMode = 0;
}

// The end item: the queued macro follows, or the playback ends.
void endOfMacro(Program& p) {
    p.machine.files.close(playFile);
    if (p.macro.chainPending == 1) {
        p.start.fileName = p.macro.chainName;
        resolveName(p);
        openPlayFile(p, true);
        return;
    }
    p.loop.playbackState = 0;
    p.menu.menuMode = p.menu.savedMenuMode;
    // Without a help file here the program only runs its command file, and ends with it.
    if (p.start.helpMissing != 0) leaveProgram(p);
}

}  // namespace

void recordItem(Program& p, std::string& item) {
    LoopState& l = p.loop;
    MacroState& m = p.macro;
    if (item == "\x1a") item = "\x11";
    if (p.tools.keyContext != 0) mapPadCharacter(item);
    if (item == extendedKey(244)) item = extendedKey(77);
    if (l.playbackState < 0) l.playbackState = static_cast<Int>(-l.playbackState);
    if (p.macro.recording == 0 || l.playbackState > 0) return;
    if (p.macro.recordStarted == 0) {
        m.pendingItem = item;
        p.macro.repeatLeft = 0;
        p.macro.recordStarted = 1;
    }
    if (item != m.pendingItem) {
        writeRun(p, m.pendingItem, p.macro.repeatLeft);
        p.macro.repeatLeft = 0;
        m.pendingItem = item;
    }
    p.macro.repeatLeft = checkedInt(p.macro.repeatLeft + 1);
}

void readMacroItem(Program& p) {
    LoopState& l = p.loop;
    MacroState& m = p.macro;
    std::string& keyText = p.key.keyText;
    for (;;) {
        if (l.playbackState < 1) return;
        if (p.macro.repeatLeft > 1) {
            --p.macro.repeatLeft;
            keyText = m.lastItem;
            return;
        }
        keyText.clear();
        abortCheck(p);
        keyText = readItem(p);
        while (keyText == ">") {
            findLabel(p, m.pendingItem);
            keyText = readItem(p);
        }
        if (keyText == "*") {
            restorePicture(p);
            clearStrip(p);
            // A level below 1 would stop the playback with its file still open (or make
            // it wait): the lowest level is 1.
            l.playbackState = checkedInt(std::max(p.macro.repeatLeft + 1, 1));
            p.macro.repeatLeft = 1;
        } else if (keyText == controlText(p, 125)) {
            p.menu.menuMode = p.macro.repeatLeft;
            p.macro.repeatLeft = 1;
        } else if (keyText == controlText(p, 126)) {
            endOfMacro(p);
        } else {
            if (keyText == controlText(p, 127))
                l.playbackState = static_cast<Int>(-l.playbackState);
            m.lastItem = keyText;
            return;
        }
    }
}

void findLabel(Program& p, const std::string& label) {
    Files& f = p.machine.files;
    std::string line = " ";
    for (;;) {
        if (line[0] == ':' && upperCased(line) == ":" + label) return;
        if (f.eof(playFile)) return;
        line = f.lineInput(playFile);
        if (line.empty()) line = " ";
    }
}

void startPlayback(Program& p) {
    LoopState& l = p.loop;
    MacroState& m = p.macro;
    m.chainPending = 0;
    if (l.playbackState != 0) {
        // The name is kept with its directory: by the time the running macro ends, the
        // file name and the current directory may have served other files.
        m.chainPending = 1;
        m.chainName = p.names.parsedPath + p.start.fileName;
        return;
    }
    if (p.macro.recording == 1) closeMacroFiles(p);
    openPlayFile(p, false);
    if (l.playbackState < 1) l.playbackState = 1;
}

void closeMacroFiles(Program& p) {
    LoopState& l = p.loop;
    p.macro.recordStarted = 0;
    p.macro.repeatLeft = 0;
    if (l.playbackState != 0) {
        p.machine.files.close(playFile);
        p.menu.menuMode = p.menu.savedMenuMode;
        return;
    }
    if (p.macro.recording == 1) {
        writeRun(p, p.macro.pendingItem, 1);
        p.macro.recording = 0;
        p.machine.files.close(recordFile);
    }
}

}  // namespace korv
