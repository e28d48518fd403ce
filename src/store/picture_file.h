#pragma once
// Picture files: the 16 KB of video memory as one memory image, with the picture's
// settings kept in the undisplayed bytes (a high block at 16193..16383, a low block at
// 8001..8191) and, for a big picture, its tile files appended as 128-byte records.
#include <string>

#include "program/program.h"

namespace korv {

// The product name that signs the settings of a picture (the banner's first 11 characters).
std::string pictureSignature();

// Loads the picture named by the bare name p.start.fileName (already completed) into video
// memory: a file that is not a memory image only beeps and leaves the screen as it was;
// then the stored settings are taken over and the bottom rows kept as the strip.
void loadPicture(Program& p);
// The stored-settings step of a load, on what video memory holds now: with a matching
// signature the units, grid, colours, clock positions, pinned strip and link table; a
// big picture unpacked in work mode 1; the layer fields in any case.
void applyStoredSettings(Program& p);
// Writes the settings into the undisplayed bytes and saves video memory to
// p.start.fileName; in work mode 1 a big picture gets its tile files appended.
void savePicture(Program& p, Durability durability = Durability::synced);

// The backup picture of work mode digit `digit` ('1'..'3'): dataPath + extraText3 + digit,
// completed with the picture extension into p.start.fileName.
void backupName(Program& p, char digit);
// After every keeping of the reference copy: every backupInterval-th time the picture is
// written to the backup of the current work mode.
void automaticBackup(Program& p);
// The backup of the current work mode written now (U, u).
void immediateBackup(Program& p);
// The failures of the backups the background writer wrote since the last call: the first
// failed backup raises its error as the save would have (its name in p.start.fileName);
// a failed history file is only written again at the next chance.  Waits until the
// backup pictures handed over are written (a few kilobytes), not for the history file.
void reportBackgroundSaves(Program& p);
// The end of a run: waits until the background writer has written every file it was
// given and turns it off (the saves after it are written at once); a failed history file
// is written again by the next writeHistoryFile, a failed backup is not shown any more.
void endBackgroundSaves(Program& p);
// When the window is closed: the kept picture written as the backup, if start-up got far
// enough to know where; a failure is not reported, the program is ending.
void closingBackup(Program& p);

}  // namespace korv
