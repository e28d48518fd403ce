#pragma once
// The menu line of every command group, the menu box with its framed shadow, and the
// overview box of the groups.
#include "program/program.h"

namespace korv {

// Offers the menu of group p.loop.commandGroup and returns the chosen key in p.key
// (rawKey, keyText, keyCode, scanCode) and p.key.lastKey.  Leaves the command by
// throwing ContinueAt (Esc, n, Space, / -> undo or screenRefresh; another function key ->
// loopHead with p.loop.redispatch set and the key in p.key).
void menuLine(Program& p);
// The letters of helpKeys in the main loop.
void menuToggle(Program& p);
// Stage overlays with the menu box on: the first entry of each group.
void overviewBox(Program& p);
// The framed box with its shadow, bottom row `bottom`, for the menu-box setting.
void framedBox(Program& p, int bottom);
// The same box `w` pixels wide whatever the menu-box setting (an information box).
void framedBox(Program& p, int bottom, int w);

}  // namespace korv
