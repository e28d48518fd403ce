#pragma once
// Picture links: up to eighteen rectangles of a picture, each leading to another
// picture, a block or a macro, and the trail of pictures passed on the way back.
#include <optional>
#include <string>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The link table's record of link `i` (0..17): type, left and right in four-colour
// pixels, top and bottom rows, the 8-character name.
struct LinkRecord {
    int type = 0, left = 0, top = 0, right = 0, bottom = 0;
    std::string name;
};
LinkRecord linkRecord(const std::string& table, int i);

// Enter after the macro menu's t: the rectangle between the anchor and the cursor becomes
// the link whose number, type and target are asked.  Goes on at undo.
Stage defineLink(Program& p);

// J: asks a link's number and moves the cursor to its top-left corner.
void goToLink(Program& p);

// Enter in the main loop: the HOME and BACK corners while a trail exists, else the link
// whose rectangle holds the cursor (not the one followed last).  The stage to go on at
// when something was followed, nullopt when Enter has no link meaning here.
std::optional<Stage> followLinkAtCursor(Program& p);

// Backspace with a trail: back to the previous picture of the trail; path entries met on
// the way make their path current again.
Stage linkTrailBack(Program& p);

// Follows a link of type links.linkType to start.fileName (a bare name or one with its
// path): a picture is loaded, a block put at the anchor, a macro played.  A changed link
// table is saved with the picture on the screen first.
void followLink(Program& p);

}  // namespace korv
