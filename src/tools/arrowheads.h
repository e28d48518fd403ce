#pragma once
// Arrowheads: a move string of the message file drawn with its tip at the cursor in one
// of eight directions, filled for Alt-A, made larger or smaller before it is kept.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// a and Alt-A of the box group: the direction menu, then the arrowhead at the cursor.
// Every later Enter repeats it (enterAction 4).  Returns keep or undo.
Stage arrowheadKey(Program& p);
// The Enter repeat: the arrowhead of arrowKey at the cursor and the keep question;
// leaves the command by throwing ContinueAt (keep or undo).
void arrowheadAtCursor(Program& p);
// Draws the arrowhead of arrowKey, arrowSize and groupKey at the cursor, no question.
void drawArrowhead(Program& p);

}  // namespace korv
