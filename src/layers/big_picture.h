#pragma once
// The big picture of work mode 1: a grid of 16 x 16 tiles, each one quarter of the drawing
// area, kept as tile files on the work drive (one set per layer); the screen shows a view
// of 2 x 2 tiles.  Writing and loading the view's tiles, moving the view, and the map of
// Ctrl-Home.  The picture file's side of the tiles (appending them to a saved picture and
// unpacking them again) is in store/picture_file.cpp.
#include <string>

#include "program/program.h"

namespace korv {

// The tile file's name without the drive: tile base, ".", layer character, column digit,
// row digit ("TILE.0A3" for layer 1, column 10, row 3).
std::string tileName(const Program& p, int layer, int column, int row);
// The quarters of the view written as tile files of the active layer when they were kept
// since the last write; an all-colour-0 quarter writes nothing.
void writeViewTiles(Program& p);
// The view set to (row, column) and the quarters loaded from the tile files of `layer`
// (a missing file is an empty quarter); the work-mode origins follow the view.
void loadViewTiles(Program& p, int layer, int row, int column);
// Write the view, widen the used area to (row, column), load the active layer there.
void moveView(Program& p, int row, int column);
// Ctrl-Home: in work mode 2 or 3 back to work mode 1; in work mode 1 the map.
void bigPictureMap(Program& p);

}  // namespace korv
