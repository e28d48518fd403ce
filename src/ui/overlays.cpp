/*
 * Draws the overlays afresh and records in overlayShown whether there were any.
 */
#include "ui/overlays.h"

#include "ui/grid.h"

namespace korv {

void overlayDisplay(Program& p) {
    p.loop.overlayShown = 0;
    if (p.screen.workMode == 1 && p.screen.layersOn) {
        p.loop.overlayShown = 1;
        p.calls.layerMarks(p);
    }
    if (p.loop.playbackState < 2 && !p.names.linkTrail.empty()) {
        // The way home and back along the picture links.
        p.loop.overlayShown = 1;
        Console& con = p.machine.console;
        con.locate(24, 1);
        con.print("HOME");
        con.locate(24, p.screen.textColumns - 4);
        con.print("BACK");
    }
    // Runs last, so the grid lies over the marks and labels; it sets overlayShown itself when a
    // grid is on.
    drawGrid(p);
}

}  // namespace korv
