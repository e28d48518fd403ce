#pragma once
// The rotate-and-scale renderer: the current block image drawn as copies scaled about
// the pivot, rotated by a growing angle and stretched in x and y, each source pixel as a
// small filled box so that enlarged copies have no holes.  Colour 0 is transparent.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The factor question: prompt 39 asks the divisor, a Space or "/" switches to prompt 40
// (the multiplier) and back.  sizeFactor = the answer (or 1 / answer at prompt 40).
// An answer of 0 would divide by zero: it is refused with a beep and asked again, except
// the "F" of the zoom questions (allowFollow), which starts a drag-stretch: true then.
bool factorQuestion(Program& p, bool allowFollow);

// The copies loop over blockImage with the family's parameters.
void render(Program& p);

// Grabs the block rectangle (unless groupKey is a or A, which draw the current block
// again), erases the source when asked, then renders or starts the drag-stretch.
Stage grabAndRender(Program& p);

// Enter with blockState 9: the dragged size becomes the stretch and the block is drawn.
Stage finishDragStretch(Program& p);

// Ctrl-R in the F1 group: the drawing area turned a quarter clockwise about (96 x
// screenMode, 96).
Stage quarterTurn(Program& p);

// Key z while a block is placed: the block image itself scaled by the factor question.
Stage stampZoom(Program& p);

}  // namespace korv
