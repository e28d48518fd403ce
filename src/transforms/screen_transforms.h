#pragma once
// The whole-screen transforms on the video memory bytes: XOR with a value, left-right
// and top-bottom flips, zooming the whole picture, and the colour remaps.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The drawing area's bytes (rows 0..191) XORed with v; the tile picker uses it as is.
void xorDrawingArea(Program& p, int v);
// The four 2-bit fields of every video byte rotated: S 1 -> 2 -> 3 -> 1, Ctrl-S all four
// (p -> p + 1 MOD 4).  The tile picker uses it as is.
void rotateColours(Program& p, bool allFour);

// The drawing area mirrored left to right byte by byte (mode 2 keeps pixel pairs).
void flipLeftRight(Program& p);

// F1 V, Ctrl-V, v (k = 1, 2, 3) and Alt-V (a typed value).
Stage xorKey(Program& p, int k);
Stage xorTypedValue(Program& p);
// F1 M: the flip, h or v.
Stage flipArea(Program& p);
// F1 Z: the picture shrunk towards its centre or its top-left part enlarged.
Stage zoomArea(Program& p);
// F5 s, S, Ctrl-S.
Stage colourRemap(Program& p);

}  // namespace korv
