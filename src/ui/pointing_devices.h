#pragma once
// The mouse and the two joysticks of the game port as the key readers see them: in the
// main loop the device moves the cursor (with Shift, the pending anchor); elsewhere its
// motion becomes cursor-pad keys.  The buttons give Enter (first), / (second) and Esc
// (both) when they are let go.  The same poll keeps the running time and the lock-key
// indicators with the colour under the cursor on the screen.
#include <string>

#include "program/program.h"

namespace korv {

// Start-up and key j: finds the device to use (a joystick at rest wins over the mouse;
// a reading above 100 at rest means no device at all) and takes the rest readings.
void setUpPointer(Program& p);
// One poll of every key read: returns the key text the devices give ("" when none),
// also left in interact.pointerKey.
std::string pollPointer(Program& p);
// Whether device motion moves the cursor now (the main loop, no macro, steady mode off).
bool cursorFollowsDevice(const Program& p);

}  // namespace korv
