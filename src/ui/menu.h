#pragma once
// The menu line of every command group, the menu box with its framed shadow, and the
// overview box of the groups.
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Offers the menu of group p.loop.commandGroup and returns the chosen key in p.key
// (rawKey, keyText, keyCode, scanCode) and p.key.lastKey.  Leaves the command by
// throwing ContinueAt (Esc, n, Space, / -> undo or screenRefresh; another function key ->
// loopHead with p.loop.redispatch set and the key in p.key).
void menuLine(Program& p);

// The loop of a group's menu: commandGroup = group (then `beforeMenu`, when given), the
// menu line reads a key and `key` runs it; a key not in the group's table (nullopt)
// shows the menu again.
template <class Key>
Stage menuUntilKey(Program& p, int group, Key key, void (*beforeMenu)(Program&) = nullptr) {
    for (;;) {
        p.loop.commandGroup = static_cast<Int>(group);
        if (beforeMenu) beforeMenu(p);
        menuLine(p);
        if (std::optional<Stage> next = key(p)) return *next;
    }
}
// The letters of helpKeys in the main loop.
void menuToggle(Program& p);
// Stage overlays with the menu box on: the first entry of each group.
void overviewBox(Program& p);
// The framed box with its shadow, bottom row `bottom`, for the menu-box setting.
void framedBox(Program& p, int bottom);
// The same box `w` pixels wide whatever the menu-box setting (an information box).
void framedBox(Program& p, int bottom, int w);

}  // namespace korv
