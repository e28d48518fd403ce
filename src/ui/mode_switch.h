#pragma once
// The switch between the two graphics modes (which keeps coordinates meaningful by
// scaling horizontal values by two) and the height of the drawing area.
#include "program/program.h"
#include "program/screen_mode.h"

namespace korv {

// Ctrl-R in mode 2, Alt-R in mode 1, Shift-Tab: the caller continues at undo.
void switchScreenMode(Program& p);
// Alt-V: asks the height in user units.
void drawingAreaHeight(Program& p);

}  // namespace korv
