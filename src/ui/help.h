#pragma once
// The help viewer: pages of the help file baseName + helpExt shown on the 80-column text
// screen with simple colour highlighting, paged with PgUp and PgDn, left with Esc.
//
// The help file is a text file of 79-character lines ended by CR LF, read as fixed
// records of 81 bytes (record n is line n).  Records 1 and 2 hold the index: the 79
// characters of record 1 and the first 76 of record 2 form 4-character cells; the first
// three characters of cell t are the record s(t) after which topic t's first page of 24
// lines starts.  Cell 18 is no topic: s(18) + 1 is the furthest page start that paging
// reaches.
#include "program/program.h"

namespace korv {

// Topics past the pageable ones: shown and left on the text screen at once.
inline constexpr int setupScreenTopic = 19;   // the set-up screen's labels
inline constexpr int printerTableTopic = 20;  // the printer table's labels
inline constexpr int closingTopic = 21;       // the closing screen of the way out
inline constexpr int leaveForDosTopic = 22;   // leaving for DOS and coming back

// Shows topic `topic` (the open command group, 0 in the main loop).  Nothing happens
// when the help file is not in the start directory.  For topics up to 18 the viewer
// waits for keys: PgUp and PgDn page, Esc closes the file, sets the graphics mode
// screenMode again, runs the colour set-up and puts the picture back from the reference
// copy.  Topics above 18 are shown and the text mode is left set; the caller waits.
void helpViewer(Program& p, int topic);

// The highlighting of the 80 x 25 text screen in video memory: a character above 128
// gets attribute 1, every run from a "<" to the next ">" (both included) attribute 6;
// other cells keep their attribute.  A "<" with no ">" after it colours to the end.
void highlightHelpText(VideoMemory& video);

}  // namespace korv
