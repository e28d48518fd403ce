#pragma once
// Commands whose subsystems are not built yet.  Each key of the dispatch table that
// reaches one of these does nothing more yet and continues at the stage the table
// names; each hook is named after the command it will run.
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv::hooks {

inline void pointListBackspace(Program&) {}    // Backspace while a point list is entered
inline void shapeLinesPenUp(Program&) {}       // Space or / in the shapes' lines mode
inline void addShapePoint(Program&) {}         // Enter while a shape records points

// The keys of the groups whose commands are not built yet: nullopt means the key is not
// in the group's table, so the menu comes again.
inline std::optional<Stage> shapeTextKey(Program&) { return std::nullopt; }       // F6 shapes

}  // namespace korv::hooks
