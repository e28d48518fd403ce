#pragma once
// Commands whose subsystems are not built yet.  Each key of the dispatch table that
// reaches one of these does nothing more yet and continues at the stage the table
// names; each hook is named after the command it will run.
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv::hooks {

inline void pictureLinks(Program&) {}          // J
inline void followLinkAtCursor(Program&) {}    // Enter
inline void linkTrailBack(Program&) {}         // Backspace with a link trail
inline void bigPictureMap(Program&) {}         // Ctrl-Home
inline void layerCommand(Program&) {}          // l, L, Ctrl-L, Alt-L, Alt-J

// The keys of the groups whose commands are not built yet: nullopt means the key is not
// in the group's table, so the menu comes again.
// Enter repeats of tools not built yet: enterAction 5.
inline Stage linkForRectangle(Program&) { return Stage::screenRefresh; }

// The way out.
// Quitting: the layer data saved when it changed.
inline void saveChangedLayers(Program&) {}


}  // namespace korv::hooks
