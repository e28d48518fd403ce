#pragma once
// Steps of start-up and of the way out whose subsystems are not built yet.  Each hook is
// named after the step it will run; until then it leaves the state as start-up set it.
#include "program/program.h"

namespace korv::hooks {

// The layer-state string: the first-letter default, "A", then 63 times "H".
inline void layerStateStart(Program&) {}
// The file-menu state of a new picture (link table, picture flags).
inline void clearPictureState(Program&) {}
// With no help file here the command tail names the directory to work in: it becomes
// dataPath and currentPath.
inline void pathFromCommandTail(Program&) {}
// "/W": the picture the program left behind when it restarted itself.
inline void openStartPicture(Program&) {}
}  // namespace korv::hooks
