#include "macros/macro_menu.h"

#include <optional>

#include "macros/macro_files.h"
#include "program/file_names.h"
#include "ui/anchor.h"
#include "ui/exit_path.h"
#include "ui/menu.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int macroMenu = 14;
constexpr int macroKind = 1, keyTableQuestion = 16 + 8;
constexpr int recordFile = 2;
constexpr int linkEditor = 5;  // the Enter repeat that defines a link (enterAction)
constexpr int keyEnter = 13;

// The file-name prompt for a macro file (it leaves the name resolved for the open).
void askMacroName(Program& p) {
    p.prompt.promptMsg = macroKind;
    fileNamePrompt(p);
}

void startRecording(Program& p) {
    askMacroName(p);
    closeMacroFiles(p);
    p.loop.playbackState = 0;
    Files& f = p.machine.files;
    // The file is opened before recording is switched on: a name that cannot be
    // written leaves no recording that every key would fail to write.
    f.open(recordFile, "O", p.start.fileName);
    p.macro.recording = 1;
    f.print(recordFile, p.msg.promptText[125] + "|");
    f.print(recordFile, static_cast<float>(p.menu.menuMode));
    f.printLineEnd(recordFile);
}

// The Alt-K menu's keys; nullopt brings the menu again.
std::optional<Stage> macroMenuKey(Program& p) {
    switch (p.key.keyCode) {
        case 't':
            // The menu is done with: the next Enter goes to the link editor, not to the
            // macro menu's group.
            p.loop.commandGroup = 0;
            setAnchorAtCursor(p);
            p.loop.enterAction = linkEditor;
            return Stage::screenRefresh;
        case 'f':
            p.prompt.promptMsg = keyTableQuestion;
            fileNamePrompt(p);
            return Stage::undo;
        case 'e':
        case keyEnter:
            closeMacroFiles(p);
            p.loop.playbackState = 0;
            p.loop.lastGroup = 0;
            if (p.start.helpMissing != 0) leaveProgram(p);
            return Stage::undo;
        case 'r':
            askMacroName(p);
            startPlayback(p);
            return Stage::undo;
        case 'c':
            startRecording(p);
            return Stage::undo;
        default:
            return std::nullopt;
    }
}

}  // namespace

Stage macroCommands(Program& p) {
    p.macro.macroFromTable = 0;
    return menuUntilKey(p, macroMenu, macroMenuKey);
}

void startCommandFile(Program& p) {
    p.names.parsedPath = p.start.currentPath;
    p.prompt.promptMsg = macroKind;
    completeName(p);
    startPlayback(p);
}

}  // namespace korv
