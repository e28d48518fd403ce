#pragma once
// The transforms that move whole rows or columns of the block rectangle (anchor to
// blockRight, blockBottom) or of the whole area: bend, mirror, tilt and the solid of
// revolution.  Each asks its questions, draws, and returns the stage the command ends at.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Rows shifted sideways (or columns up or down) by A x (distance / 60)^e \ e.
Stage bend(Program& p, bool askExponent);
// The strip between the anchor and the cursor reflected across the anchor's row (h) or
// column (v); the source stays.
Stage mirror(Program& p);
// Foreshortened as if turned about the top edge and the left edge.
Stage tilt(Program& p);
// Each column (or row) swept round an axis through the pivot.
Stage revolve(Program& p);

}  // namespace korv
