#pragma once
// The two keys that walk the undo history: Alt-- (Alt and the minus key, NUL + 130)
// steps back, Alt-= (the key with + on it, NUL + 131) steps forward again.  Both are
// codes the keyboard gives through the classic BIOS interface that no test of the
// dispatch and no menu (whose Alt variants have two-digit codes) takes.
#include <string>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

constexpr int scanHistoryBack = 130, scanHistoryForward = 131;

bool isHistoryKey(const KeyState& k);
// A command in progress is reset as Esc resets it, then the picture and the reference
// copy both become the picture one step back or forward; the bottom line shows where
// the walk is ("undo 3 of 17").  At either end: a beep.
Stage walkHistory(Program& p);
// The bottom line, with the walk's place standing in for the status text once.
void showBottomLineWithNote(Program& p);

// Around a layer command: a change of the layer states counts as an unsaved change,
// also when a prompt's Esc ends the command half-way.
struct LayerChangeWatch {
    Program& p;
    std::string before;
    ~LayerChangeWatch();
};

}  // namespace korv
