/*
 * Derives layout and cursor values from screenMode; neither function calls the other, so setting
 * the mode alone leaves these values as they were.
 */
#include "program/screen_mode.h"

namespace korv {

void modeValues(Program& p) {
    ScreenState& s = p.screen;
    s.screenWidth = static_cast<Int>(320 * s.screenMode);
    // stepSize 1 gives 0.5 in mode 2.
    p.cursor.stepY = static_cast<Real>(p.cursor.stepSize) / s.screenMode;
    s.textColumns = static_cast<Int>(40 * s.screenMode);
    s.promptColumn = s.screenMode == 1 ? Int{1} : Int{41};
    p.cursor.edgeLeftTo = static_cast<Int>(s.screenWidth - p.cursor.rightMargin);
    s.modeControl = 0;
}

void setGraphicsMode(Program& p) {
    p.machine.setMode(p.screen.screenMode);
}

}  // namespace korv
