#pragma once
// Small operations the tools share: the anchor at the cursor, the whole area, the
// rectangle's corners in order, typed coordinates, and the reset that ends every
// pending command.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

enum class AnchorVariant { full, redrawAndCopy, copyOnly };
void setAnchorAtCursor(Program& p, AnchorVariant v = AnchorVariant::full);
void wholeArea(Program& p);
void normaliseBlock(Program& p);
// Key x: asks the column and row in user units, then moves the cursor there.
void typedCoordinates(Program& p);
// Ends every pending command; the caller continues at undo.
void commandReset(Program& p);

}  // namespace korv
