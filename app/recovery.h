#pragma once
// A picture that the closed window would otherwise lose: written into the start
// directory (drive C:) as a picture file, so the next run can say where it is and the
// user can open it there.
#include <filesystem>
#include <ostream>

#include "program/program.h"

namespace korv {

// The recovery picture of a start directory.
std::filesystem::path recoveryPicturePath(const std::filesystem::path& startDir);

// The picture as the last kept command left it (the reference copy, with the picture's
// own bottom strip when it has one), written to `file`; false and nothing written when
// the picture is blank.  Throws std::runtime_error when the file cannot be written.
bool writeRecoveryPicture(Program& p, const std::filesystem::path& file);

// At start: tells where the picture of an earlier closed window is, when there is one.
void reportRecoveryPicture(const std::filesystem::path& file, std::ostream& out);

}  // namespace korv
