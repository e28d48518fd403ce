#pragma once
// The F5 group's own keys that are not fills: replacing a colour or a two-colour
// pattern by a pattern (a dither) over the block or the whole area, and the keys that
// change the colour set-up of the display.
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// m, M, Alt-M, Enter of the F5 menu; Enter with enterAction 7 or 8 (the block normalised
// by the group) runs the replacement on the block.
Stage ditherReplacement(Program& p);
// Every pixel of sourceColour over the rectangle laid as patternNumber.
void colourToPattern(Program& p);
// Every pair of pixels that reads as sourcePattern replaced by patternNumber's pair.
void patternToPattern(Program& p);

// s, S, Ctrl-S of the F5 menu: s gives every colour but drawColour the second colour,
// S and Ctrl-S rotate the colours (rotateColours).
Stage colourRemap(Program& p);

// b, c, C, Alt-C of the F5 menu; nullopt when the menu is to come again.
std::optional<Stage> paletteKey(Program& p);

}  // namespace korv
