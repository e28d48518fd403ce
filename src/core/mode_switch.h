#pragma once
// The two graphics modes: the values that depend on the mode, the switch between them
// (which keeps coordinates meaningful by scaling horizontal values by two) and the
// height of the drawing area.
#include "core/program.h"

namespace korv {

// Mode values of the current screenMode: width, vertical step, columns, prompt column,
// the wrap-around left edge; the mode-control value is cleared.
void modeValues(Program& p);
// Sets the graphics mode screenMode (clearing the screen).
void setGraphicsMode(Program& p);
// Ctrl-R in mode 2, Alt-R in mode 1, Shift-Tab: the caller continues at undo.
void switchScreenMode(Program& p);
// Alt-V: asks the height in user units.
void drawingAreaHeight(Program& p);

}  // namespace korv
