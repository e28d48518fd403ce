#pragma once
// The six forms of question on the prompt line.  Esc in the number and file-name forms
// ends the whole command: they throw ContinueAt{undo} (or commandEnd).
#include "program/program.h"

namespace korv {

void numberPrompt(Program& p);        // promptMsg, promptDefault, inputMin, inputMax -> inputValue
// promptDefault as the number form shows a numeric default.
void setNumberDefault(Program& p, float value);
// Sets promptMsg and the numeric default, asks, and returns inputValue.
float askNumber(Program& p, int slot, float defaultValue);
void choicePrompt(Program& p);        // promptLine, promptDefault -> keyChoice, key
void textLineAt(Program& p);          // line editor at row round(anchorY), column anchorX -> keyText
void workingMessage(Program& p);      // promptText(9) + menuEntry(promptMsg)
void waitForKey(Program& p);          // one key from the keyboard into rawKey
void fileNamePrompt(Program& p);      // promptMsg = 16 q + kind -> fileName

}  // namespace korv
