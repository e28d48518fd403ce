#pragma once
// Entry routines of the tool groups with a command set of their own: F2 boxes, F3 curves,
// F4 textures, F5 fills.  runGroup calls them with p.key the group's key or the key read
// after the group's menu; each returns the stage the main loop goes on at.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

Stage boxGroup(Program& p);
Stage curveGroup(Program& p);
Stage textureGroup(Program& p);
Stage fillGroup(Program& p);

}  // namespace korv
