#pragma once
// The function-key command groups: F1..F8 and the groups reached by number (11..13).
// Each group runs the common protocol: its pending state first, else its menu, then the
// key's command.
#include "core/program.h"
#include "core/stages.h"

namespace korv {

// Runs group g (1..8, 11..13) for the key in p.key and returns the stage to continue at.
Stage runGroup(Program& p, int group);

}  // namespace korv
