#pragma once
// The whole-screen transforms on the video memory bytes: XOR with a value, left-right
// and top-bottom flips, and zooming the whole picture
// (the byte loops they share with other commands are in program/video_bytes.h).
#include "program/program.h"
#include "program/stages.h"
#include "program/video_bytes.h"

namespace korv {

// The drawing area mirrored left to right byte by byte (mode 2 keeps pixel pairs).
void flipLeftRight(Program& p);

// F1 V, Ctrl-V, v (k = 1, 2, 3) and Alt-V (a typed value).
Stage xorKey(Program& p, int k);
Stage xorTypedValue(Program& p);
// F1 M: the flip, h or v.
Stage flipArea(Program& p);
// F1 Z: the picture shrunk towards its centre or its top-left part enlarged.
Stage zoomArea(Program& p);

}  // namespace korv
