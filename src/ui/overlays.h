#pragma once
// What the overlays stage draws into the picture after every command: the layer marks,
// the link navigation labels and the grid.  They go when the picture is put back.
#include "program/program.h"

namespace korv {

// Sets overlayShown when anything was drawn.
void overlayDisplay(Program& p);

}  // namespace korv
