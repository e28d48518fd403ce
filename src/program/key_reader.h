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

// A waiting key without waiting ("" when none), for the cursor acceleration.
std::string pollKey(Program& p);

}  // namespace korv
