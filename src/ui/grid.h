#pragma once
// The grid over the picture: dots (g), solid lines (Alt-G) or XOR hair lines (Ctrl-G),
// spaced in user units and kept aligned across the pages of a big picture, and the
// jumps from grid line to grid line (Ctrl-Left, Ctrl-Right).
#include "program/program.h"

namespace korv {

// Asks for the spacing (2 / unitScale to screenWidth / unitScale), puts the picture
// back and sets the grid of `mode` (1 dots, 2 solid lines, 3 XOR lines) in drawColour.
void askForGrid(Program& p, int mode);
// g while a grid is shown: the grid goes; the caller continues at undo.
void hideGrid(Program& p);
// Draws the grid of gridMode into the picture (the overlays stage).
void drawGrid(Program& p);
// Ctrl-Left (scan 115) and Ctrl-Right (116): the cursor to the previous / next grid column.
void gridLineJump(Program& p);

}  // namespace korv
