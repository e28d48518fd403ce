#pragma once
// A small demonstration run through the Machine, so both hosts can be tried until the
// program's own main loop takes its place.
namespace korv {

class Machine;

// Mode 1 with a title, the clock, the command tail and a few figures, then a dot that the
// cursor keys move; 1 and 2 switch the mode, p steps through the palettes, s prints the
// screen, Esc ends.
void runDemonstration(Machine& machine);

}  // namespace korv
