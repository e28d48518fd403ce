#pragma once
// The values that depend on the graphics mode, and setting the mode itself.
#include "program/program.h"

namespace korv {

// Mode values of the current screenMode: width, vertical step, columns, prompt column,
// the wrap-around left edge; the mode-control value is cleared.
void modeValues(Program& p);
// Sets the graphics mode screenMode (clearing the screen).
void setGraphicsMode(Program& p);

}  // namespace korv
