#pragma once
// The rubber-band preview that follows the cursor: selected by toolMode.
#include "core/program.h"

namespace korv {

// Runs the preview of p.loop.toolMode for the move to the target (state 0: the plain
// cursor and the overview-box marker).
void runPreview(Program& p);

}  // namespace korv
