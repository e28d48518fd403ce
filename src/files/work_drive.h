#pragma once
// The work drive of the big picture: tile names, the search for a layer's tiles and the
// reset a new picture makes; the picture state a new picture starts with.
#include <string>

#include "program/program.h"

namespace korv {

// The layer character of layer n (1..64): "0".."9" for 1..10, then the character of code
// n + 86 ("a" for 11); layer 38 is "!" and layer 41 "#" (their codes 124 and 127 are not
// allowed in a file name).
char layerCharacter(int n);
// The hexadecimal digit of 0..15.
char hexDigit(int v);
// True when a file of that name (dataPath + name, wildcards allowed) is on the work drive.
// p.start.fileName is kept.
bool onWorkDrive(Program& p, const std::string& name);
// The name pattern of layer n's tile files: the tile base, ".", the layer character, "??".
std::string layerPattern(const Program& p, int layer);
// Layers 1..64 take `letter` when their tiles are on the work drive, else "H"; the active
// layer is "A".  Position 0 (the overlay letter) is kept.
void markLayersOnWorkDrive(Program& p, char letter);
// The layer states of a fresh picture: the overlay letter, layer 1 shown ("A"), the other
// 63 layers hidden ("H").
void freshLayerStates(Program& p);
// The tile files of the active layer (layers on) or of every layer deleted; the layer
// states of a fresh picture.
void resetWorkDrive(Program& p);
// The link table emptied, the pinned strip and the clock positions dropped.
void clearPictureState(Program& p);

}  // namespace korv
