#include "macros/abort_check.h"

#include "base/numeric.h"
#include "macros/macro_files.h"
#include "program/stages.h"
#include "ui/anchor.h"
#include "ui/exit_path.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

const std::string escKey = "\x1b";
const std::string f10Key = std::string(1, '\0') + "D";

// The bottom line shows on every level while the question waits: a command file plays
// at a level that hides the prompt line, and the user who pressed Esc must see why the
// program stopped.
template <class Show>
void showAtAnyLevel(Program& p, Show show) {
    const Int level = p.loop.playbackState;
    p.loop.playbackState = 0;
    show();
    p.loop.playbackState = level;
}

}  // namespace

void runAbortCheck(Program& p) {
    MacroState& m = p.macro;
    m.polledKey = p.machine.inkey();
    if (m.polledKey != escKey) {
        if (m.polledKey == f10Key)
            p.pen.drawColour = intMod(p.pen.drawColour + 1, intDiv(4, p.screen.screenMode));
        return;
    }
    while (!p.machine.keyboard.empty()) p.machine.keyboard.pop();
    const std::string question = p.status.promptLine, answerDefault = p.prompt.promptDefault;
    p.status.promptLine = p.msg.promptText[54];
    showAtAnyLevel(p, [&] { showPromptLine(p); });
    const std::string answer = p.machine.waitKey();  // never from the macro
    showAtAnyLevel(p, [&] { showBottomLine(p); });
    p.status.promptLine = question;
    p.prompt.promptDefault = answerDefault;
    if (answer != "y" && answer != "Y") return;
    if (p.start.helpMissing != 0) leaveProgram(p);
    commandReset(p);
    p.machine.files.close(1);
    closeMacroFiles(p);
    p.loop.playbackState = 0;
    throw ContinueAt{Stage::commandEnd};
}

void pauseCommand(Program& p) {
    const std::string question = p.status.promptLine, answerDefault = p.prompt.promptDefault;
    p.prompt.promptMsg = 31;
    p.prompt.promptDefault = '0';
    numberPrompt(p);
    if (p.loop.playbackState != 0) {
        const int n = cint(p.prompt.inputValue);
        for (int i = 0; i <= n; ++i) {
            p.machine.sound.play("P2");
            runAbortCheck(p);
            if (p.macro.polledKey == "\r") break;
        }
    }
    // The question that was asked before the pause comes back, or the bottom line.
    if (question.empty()) {
        showBottomLine(p);
    } else {
        p.status.promptLine = question;
        showPromptLine(p);
    }
    p.prompt.promptDefault = answerDefault;
}

}  // namespace korv
