#pragma once
// The block image: the current block from word 0 of blockImage upward, a spare block
// from word 8192 downward (word j of the spare at 8192 - j).  The capture and the swap
// are shared by the previews, the block menu and the reference copy of work mode 3.
#include "program/program.h"

namespace korv {

inline constexpr size_t blockArrayWords = 8193;  // indices 0..8192
inline constexpr size_t spareTop = 8192;

// blockImage at its full size (a program that never held a block gets the array).
ImageArray& blockArray(Program& p);

// Exchanges the current block (from word 0 up) with the spare (word j at 8192 - j).
void swapWithSpare(Program& p);

// Takes the rectangle (anchorX, anchorY)-(blockRight, blockBottom) into blockImage,
// keeping the current block as the spare when both fit; a rectangle off the screen
// raises error 5 and leaves both blocks as they were.
void blockCapture(Program& p);
// The same for a rectangle given by its corners.
void blockCaptureRect(Program& p, int left, Real top, int right, Real bottom);

// Whether a block is held (width and height of at least 1).
bool blockHeld(const Program& p);

}  // namespace korv
