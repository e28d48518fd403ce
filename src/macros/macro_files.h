#pragma once
// Macro files: the recorder that writes every key and answer as a line "item|count"
// (file 2), and the player that reads them back as the program's input (file 3), with
// its control items: level "*", menu mode, end, wait, jump ">" to a label line.
#include <string>

#include "program/program.h"

namespace korv {

// Normalises `item` (Ctrl-Z is Ctrl-Q; outside prompts \ ~ | ` are Home Up Left Down;
// scan 244 is Right), ends a wait for a live key, and counts it into the recording.
void recordItem(Program& p, std::string& item);

// The next item of the playing macro into key.keyText (the same again while repeatLeft
// > 1); control items act and the reading goes on.  playbackState below 1 afterwards:
// the caller reads the keyboard.
void readMacroItem(Program& p);

// Plays the file named by start.fileName (already resolved): opened as file 3, or
// queued to follow when a macro plays already.
void startPlayback(Program& p);

// Ends the playback (file 3) or the recording (file 2, its pending item written).
void closeMacroFiles(Program& p);

// Reads forward in the playing file up to the line ":" + label (compared upper-cased
// line against the label as given); at the end of the file when there is none.
void findLabel(Program& p, const std::string& label);

}  // namespace korv
