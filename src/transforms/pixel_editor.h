#pragma once
// The pixel editor: a frame of textColumns x 24 pixels follows the cursor; Enter shows
// the pixels under it on the text screen, one coloured cell each, where they are typed or
// painted with a pen.  Esc puts the picture back with the edits; the windows visited
// become the current block.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Ctrl-Z, Ctrl-Q in the F1 group: the frame as the block cursor (blockState 8).
Stage pixelEditorFrame(Program& p);
// Enter with blockState 8: the editor until Esc.
Stage pixelEditor(Program& p);

}  // namespace korv
