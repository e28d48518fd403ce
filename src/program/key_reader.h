#pragma once
// The one key reader of the loop head and of every prompt: pointing devices first, then
// the macro being played or the keyboard; the key is decoded into p.key.
#include "program/program.h"

namespace korv {

// Reads one key (waiting) into p.key.keyText / rawKey and decodes it.
void readKey(Program& p);

// Fills keyCode, scanCode, padIndex, padDX, padDY from p.key.keyText.
void decodeKey(Program& p);

// A waiting key without waiting ("" when none), for the cursor acceleration.
std::string pollKey(Program& p);

}  // namespace korv
