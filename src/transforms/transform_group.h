#pragma once
// F1, the block transform group: rotated and scaled copies about a pivot, the
// drag-stretch, bend, mirror, tilt, revolve, the whole-screen flips, zooms and XORs, the
// area measurement and the pixel editor.  Its pending state is blockState.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

Stage blockTransformGroup(Program& p);

}  // namespace korv
