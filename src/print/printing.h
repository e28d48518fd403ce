#pragma once
// Printing the picture on the printer of the first parallel port: dot graphics (the raw
// bits of video memory for printer type 1, the machine's print-screen service for the
// other types) and the character printout (one character string per colour, in bands
// across the paper, with the pitch strings of the printer table).
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The F8 menu's print keys: p dot graphics, P the character printout of the whole
// screen, Ctrl-P the character printout of a rectangle (then Enter repeats it);
// nullopt for any other key.
std::optional<Stage> printMenuKey(Program& p);

// p: the dot-graphics print of the whole screen.
Stage dotGraphicsPrint(Program& p);

// P: the character printout of (0, 0)-(screenWidth - 1, 199).
Stage characterPrintScreen(Program& p);

// Enter while enterAction is 6: the rectangle from the anchor to the cursor printed as
// characters.
Stage printRectangleAsText(Program& p);

// The dot-graphics bytes of printer type 1 for `video` (80 x 200 bytes in the CGA layout),
// from the set-up string to the closing form feed: what `p` sends.
std::string dotGraphicsBytes(const uint8_t* video, int lineSpacing, int repeat);

}  // namespace korv
