/*
 * Prints the current settings and ends the program. Both ways out finish in leaveProgram, which
 * records the exit, goes back to the start directory and throws ProgramExit, so exitPath returns
 * to its caller only when the question is declined.
 */
#include "ui/exit_path.h"

#include "program/macro_calls.h"
#include "ui/help.h"
#include "ui/prompt.h"

namespace korv {

void settingsSummary(Program& p) {
    Console& con = p.machine.console;
    const StartState& st = p.start;
    const auto& text = p.msg.promptText;
    con.printLine(text[108] + " " + st.startDrive + st.startDir);
    con.printLine(text[109] + " " + st.dataPath);
    con.print(text[88] + " ");
    con.print(static_cast<float>(p.backup.backupInterval));
    con.newLine();
    con.printLine(text[111] + " " + st.currentPath);
    con.print(text[112] + " ");
    con.print(p.cursor.aspect);
    con.newLine();
    con.newLine();
}

void exitPath(Program& p, bool ask) {
    if (ask) {
        p.status.promptLine = p.menuEntry(121);
        p.prompt.promptDefault = p.start.yesNoKeys;
        choicePrompt(p);
        // Choice 2 returns before anything is saved or shown, so the session carries on unchanged.
        if (p.prompt.keyChoice == 2) return;
        // Changed layers are dealt with before the closing screens and before the directory
        // changes.
        p.calls.saveChangedLayers(p);
        helpViewer(p, closingTopic);
        p.machine.console.locate(1, 1);
        p.machine.console.print(titleBanner);
        waitForKey(p);
    }
    leaveProgram(p);
}

void leaveProgram(Program& p, int exitCode) {
    std::string exitKey = "E";
    macro::recordItem(p, exitKey);
    // Before step 9 of start-up the start directory is not known yet, and nothing has
    // moved away from it.
    const StartState& st = p.start;
    if (!st.startDrive.empty()) {
        p.machine.dos.selectDrive(st.startDrive[0]);
        // The drive is selected first, and an empty start directory stands for the root.
        p.machine.dos.changeDirectoryService(st.startDir.empty() ? "\\" : st.startDir);
    }
    throw ProgramExit{exitCode};
}

}  // namespace korv
