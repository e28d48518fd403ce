#pragma once
// The stages of the main loop.  Every command ends by naming the stage the loop goes
// on at; a prompt or an abort deep inside a command throws ContinueAt to get there.

namespace korv {

enum class Stage {
    commandEnd,     // ask whether to keep the result
    keep,           // take a new reference copy
    undo,           // put the reference copy back
    groupReset,     // no group open; menu settings back
    overlays,       // clear the strip, grid and overlays, overview box
    statusRefresh,  // cursor and status text
    screenRefresh,  // colour set-up, coordinate format
    lineRefresh,    // the bottom line
    loopHead,       // read a key and dispatch it
};

struct ContinueAt {
    Stage stage;
};

}  // namespace korv
