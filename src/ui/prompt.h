#pragma once
// The six forms of question on the prompt line.  Esc in the number and file-name forms
// ends the whole command: they throw ContinueAt{undo} (or commandEnd).
#include <string>

#include "program/program.h"

namespace korv {

// promptMsg, promptDefault, inputMin, inputMax -> inputValue.  Space or / (unless
// spaceAllowed) cancels: inputText is "/" and inputValue the value of promptDefault, so a
// caller that offers the current value as the default keeps it.  inputValue never holds
// an answer the bounds rejected.
void numberPrompt(Program& p);
// The last number prompt was cancelled with Space or /.
bool numberCancelled(const Program& p);
// promptDefault as the number form shows a numeric default.
void setNumberDefault(Program& p, float value);
// Sets promptMsg and the numeric default, asks, and returns inputValue.
float askNumber(Program& p, int slot, float defaultValue);
// The same, returning `current` (the setting as it was) when the prompt is cancelled.
float askNumberOr(Program& p, int slot, float defaultValue, float current);
void choicePrompt(Program& p);  // promptLine, promptDefault -> keyChoice, key
void textLineAt(Program& p);    // line editor at row round(anchorY), column anchorX -> keyText
// The line editor at the console's position: the line typed, recorded into a macro being
// recorded as one answer, or taken from the macro being played (then nothing is read
// from the keyboard).  p.key is left as the caller had it.
std::string typedLine(Program& p);
void workingMessage(Program& p);  // promptText(9) + menuEntry(promptMsg)
void waitForKey(Program& p);      // one key from the keyboard into rawKey
void fileNamePrompt(Program& p);  // promptMsg = 16 q + kind -> fileName

}  // namespace korv
