#pragma once
// The undo history kept on the work drive beside the backups, as `undo.history` in the
// backups' folder: a name longer than DOS allows, so no listing, open or delete of the
// program ever sees it.  It is written whole under a temporary name and renamed over the
// old one, so a crash leaves the previous history or the new one, never half of one.
#include <filesystem>
#include <optional>

#include "program/program.h"

namespace korv {

// The host path of the history file, when the backups' folder can be found.
std::optional<std::filesystem::path> historyFilePath(Program& p);
// Writes the history when it changed since it was last written (a failure leaves the
// file as it was; the history stays in memory).
void writeHistoryFile(Program& p);
// Reads the history back; a missing or damaged file leaves the history empty.
void readHistoryFile(Program& p);

}  // namespace korv
