#pragma once
// The configuration file: fifteen settings kept from one run to the next in one line of
// comma-separated items beside the program (baseName + fileExt(11) in the start
// directory).  Start-up reads it once; the set-up screen writes it and reads it again.
#include <string>

#include "program/program.h"

namespace korv {

// The file's DOS name: the start drive and directory, baseName and fileExt(11).  The
// directory is named so that the file never follows a data directory made current.
std::string configFileName(const Program& p);

// Reads the fifteen settings in file order as file 1, then lets a stored monoSetting
// other than 0 replace the detected monochrome flag.  Any failure is a RuntimeError
// stamped with Location::configurationRead: 53 no file, 62 a short line, 6 an integer
// beyond 16 bits, 5 a value its setting cannot take (screenMode not 1 or 2, cursorShape
// not 0..2, aspect 0, menuLevel not 0..12, pointerDivisor not 1..5000, overlayLetter not
// one character).  Items read before the failure keep their new values; file 1 is then
// left open for the caller to close.
void readConfiguration(Program& p);

// Writes the fifteen settings as one line, replacing the old file only once the new one
// is complete; file 1 is closed afterwards.  Failures (disk full, write protection) are
// raised for the error screen.
void writeConfiguration(Program& p);

// The start-up step: reads the file, and when that fails either continues with the
// fallback values (no help file here, so not the program's own directory) or marks the
// first run and opens the set-up screen, after which start-up goes on.
void startUpConfiguration(Program& p);

}  // namespace korv
