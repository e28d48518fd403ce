#pragma once
// The reveal effects of Alt-O and Alt-F: the 16 KB image in blockImage copied into video
// memory in the order of one of five styles.
#include <vector>

#include "program/program.h"

namespace korv {

// The video offsets in the order style 1..5 copies them: 1 dissolve (steps of 1301), 2 top
// to bottom, 3 bottom to top, 4 left to right and 5 right to left by byte columns (both
// banks together).
std::vector<int> revealOrder(int style);
// Copies byte n of blockImage to video offset n in that order, showing the screen as it
// goes.
void reveal(Program& p, int style);

}  // namespace korv
