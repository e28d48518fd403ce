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
inline void macroCommands(Program&) {}         // Alt-K
inline void functionKeyMacro(Program&) {}      // Shift-F1 .. Alt-F9
inline void setupScreen(Program&) {}           // Ctrl-S
inline void layerCommand(Program&) {}          // l, L, Ctrl-L, Alt-L, Alt-J
inline void blockPlacingKey(Program&) {}       // k C c Ctrl-A z v Space / while a block is placed
inline void pointListBackspace(Program&) {}    // Backspace while a point list is entered
inline void shapeLinesPenUp(Program&) {}       // Space or / in the shapes' lines mode
inline void addShapePoint(Program&) {}         // Enter while a shape records points
inline void automaticBackup(Program&) {}       // after a kept reference copy
inline void immediateBackup(Program&) {}       // U and u: the backup picture written now
inline void textToolInsertionPoint(Program&) {}

// The keys of the groups whose commands are not built yet: nullopt means the key is not
// in the group's table, so the menu comes again.
inline std::optional<Stage> blockTransformKey(Program&) { return std::nullopt; }  // F1
inline std::optional<Stage> shapeTextKey(Program&) { return std::nullopt; }       // F6
inline std::optional<Stage> blockMenuKey(Program&) { return std::nullopt; }       // F7
inline std::optional<Stage> fileMenuKey(Program&) { return std::nullopt; }        // F8
// Enter repeats of tools not built yet: enterAction 5 and 6.
inline Stage linkForRectangle(Program&) { return Stage::screenRefresh; }
inline Stage printRectangleAsText(Program&) { return Stage::screenRefresh; }

// The F5 group's keys that are not fills; each returns the stage the group goes on at.
inline Stage ditherReplacement(Program&) { return Stage::commandEnd; }  // m M Alt-M Enter; Enter with enterAction 7, 8
inline Stage colourRemap(Program&) { return Stage::commandEnd; }        // s S Ctrl-S
inline Stage paletteKey(Program&) { return Stage::screenRefresh; }      // b c C Alt-C
// The sheet changes the tile picker offers before a tile is picked.
inline void xorDrawingArea(Program&, int) {}   // V, Ctrl-V, v: XOR with 85, 170, 255
inline void rotateColours(Program&, bool) {}   // S: colours 1..3; Ctrl-S: all four

// The way out.
// Quitting: the layer data saved when it changed.
inline void saveChangedLayers(Program&) {}
// The letter "E" recorded into a macro that is being recorded.
inline void recordExitKey(Program&) {}


}  // namespace korv::hooks
