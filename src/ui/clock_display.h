#pragma once
// The time and the date shown at chosen text positions of the graphics screen: the time
// is printed again at every poll while the main loop waits for a key, the date at every
// refresh of the bottom line.  A position is row + 128 x column, the column counted in
// 40-column units; 0 hides the text.
#include "program/program.h"

namespace korv {

// Alt-T (scanCode 20) and Alt-D (32): asks for "row,column", or "OFF" to hide.
void askClockPosition(Program& p);
void showTime(Program& p);
void showDate(Program& p);

}  // namespace korv
