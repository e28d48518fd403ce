#pragma once
// Where the emulated drives live on the host: A:, B: and C: as folders of one home
// (C: is the start directory), each replaceable by --drive.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korv {

// --home, else $XDG_DATA_HOME/korvantelix, else ~/.local/share/korvantelix.
std::filesystem::path homeDirectory(const std::string& homeOption);

// The folder of every drive: home/A, home/B, home/C, with the --drive mappings over them.
// Creates the home folders that are used; on the first run (no C folder yet) seeds C with
// the files of `dataDir`.  Throws std::filesystem::filesystem_error when that fails.
std::map<char, std::filesystem::path> prepareDrives(
    const std::filesystem::path& home, const std::vector<std::pair<char, std::string>>& mapped,
    const std::filesystem::path& dataDir);

}  // namespace korv
