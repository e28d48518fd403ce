#pragma once
// The one key reader of the loop head and of every prompt: pointing devices first, then
// the macro being played or the keyboard; the key is decoded into p.key.
#include "program/program.h"

namespace korv {

// Reads one key (waiting) into p.key.keyText / rawKey and decodes it; the key is
// normalised and recorded into a macro being recorded (keyContext says where it is read:
// the caller sets it, the reader sets it back to 0), and Alt-P pauses and reads on.
void readKey(Program& p);

// The same key without recording, mapping or Alt-P: for the prompts and the menu line,
// which record the whole answer or the chosen key themselves.
void readPromptKey(Program& p);

// Fills keyCode, scanCode, padIndex, padDX, padDY from p.key.keyText.
void decodeKey(Program& p);

// The key state of function key n (F1..F10) as the reader gives it: the loop hands a key
// on as a function key (Enter to the last group or to the overview box's row, the
// function-key number prompt's answer) with the key text the group then sees.
void takeFunctionKey(Program& p, int n);

// A waiting key without waiting ("" when none), for the cursor acceleration.
std::string pollKey(Program& p);

}  // namespace korv
