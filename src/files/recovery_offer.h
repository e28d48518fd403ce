#pragma once
// The recovery picture: a window closed before the program's own way out keeps the
// picture as RECOVER.PIC in the start directory (drive C:).  The next start says so on
// the screen and offers to open it; the file goes once the user has declined it, or
// opened it and saved the picture.
#include <string>

#include "program/program.h"

namespace korv {

inline constexpr const char* recoveryPictureName = "RECOVER.PIC";

// At the end of start-up, unless a command file plays: when the recovery picture is
// there, two lines on the screen say where it is and the bottom line asks whether to
// open it.
void offerRecoveryPicture(Program& p);

// A save succeeded: a recovery picture that was opened has served its purpose.
void recoveryPictureSaved(Program& p);

}  // namespace korv
