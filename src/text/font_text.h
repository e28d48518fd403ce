#pragma once
// Font text (F6 Alt-T): a line set in a bitmap font from a font file, captured as the
// current block and carried.
#include <string>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

Stage fontText(Program& p);

// The rendering on its own, for a font file already open as file 1: draws `text` at the
// top of the screen and returns the pen position and the lowest row used.  Errors of one
// character end the line there (the pen goes back to the last blank).
struct FontLine {
    int pen = 0;
    int lowest = 0;
};
FontLine setFontLine(Program& p, const std::string& text);

}  // namespace korv
