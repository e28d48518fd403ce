#pragma once
// Layers of the big picture: 64 layer states (H hidden, A active, V shown with XOR,
// W shown with OR) in p.picture.layerStates, position 0 the overlay letter.  The active
// layer is in the quarter copies; the other visible layers, combined, are the overlay in
// screenBuffer, laid over the screen by the overlays stage.
#include "program/program.h"

namespace korv {

// l, L, Ctrl-L, Alt-L and Alt-J of the main loop (work mode 1).
void layerCommand(Program& p);
// The visible layers combined at (row, column) into screenBuffer; with `search` the first
// layer that changes the pixel under the cursor from secondColour becomes the active
// one.  Then the view moves there for the active layer.
void composeLayers(Program& p, int row, int column, bool search);
// The overlays stage: screenBuffer over the screen (OR for overlay letter W, else XOR).
void layerMarks(Program& p);
// Every layer given the letter s, but H for a layer without tile files; the active
// layer A.
void rebuildLayerStates(Program& p, char s);
// On the way out: the view's tiles written when they changed since the last write.
void saveChangedLayers(Program& p);

}  // namespace korv
