#pragma once
// The optional caption on the bottom line before a picture is saved or printed.
#include "program/program.h"

namespace korv {

// The caption question on the bottom strip: Enter, y or Y goes on without one, Esc ends
// the command at undo, any other key asks for the caption's line, which is centred on
// the strip and kept as the strip image.
void captionStep(Program& p);

}  // namespace korv
