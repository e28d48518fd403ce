#pragma once
// The graphics cursor (drawn with XOR, so drawing twice removes it), cursor moves with
// edges, acceleration and measurement, the polar move, and putting the picture back.
#include "program/program.h"

namespace korv {

void buildCursorImages(Program& p);
// The cursor images put with XOR where the shape places them (not rebuilt).
void putCursorImages(Program& p);
void drawCursor(Program& p);  // draws or erases
void cursorMove(Program& p);  // validate target, accelerate, measure, preview, commit, show
// A move made by a pointing device: as cursorMove, but no key repeats are looked for,
// so a key typed while the device moves is kept for the next read.
void pointerMove(Program& p);
void measureFromMark(Program& p);
// The last two steps of a move: the target and the pending anchor become the cursor and
// the anchor, then the coordinates are shown.
void commitAndShow(Program& p);
void toggleEdges(Program& p);
void polarMove(Program& p);
void restorePicture(Program& p);  // cancel: put back when an overlay or tool is shown

}  // namespace korv
