#include "home.h"

#include <cstdlib>
#include <system_error>

namespace korv {

namespace fs = std::filesystem;

fs::path homeDirectory(const std::string& homeOption) {
    if (!homeOption.empty()) return homeOption;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "korvantelix";  // relative values are ignored
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "korvantelix";
}

namespace {

// The message, help and other shipped files, copied where the user may edit them;
// files already there are kept.
void seedStartDirectory(const fs::path& c, const fs::path& dataDir) {
    std::error_code missing;
    if (!fs::is_directory(dataDir, missing)) return;
    fs::copy(dataDir, c, fs::copy_options::recursive | fs::copy_options::skip_existing);
}

}  // namespace

std::map<char, fs::path> prepareDrives(const fs::path& home,
                                       const std::vector<std::pair<char, std::string>>& mapped,
                                       const fs::path& dataDir) {
    std::map<char, fs::path> drives;
    for (char letter : {'A', 'B', 'C'}) drives[letter] = home / std::string(1, letter);
    for (const auto& [letter, dir] : mapped) drives[letter] = dir;
    for (const auto& [letter, dir] : drives) {
        bool own = dir == home / std::string(1, letter);
        if (!own) {
            if (!fs::is_directory(dir))
                throw fs::filesystem_error("drive " + std::string(1, letter) + ": is no folder",
                                           dir, std::make_error_code(std::errc::not_a_directory));
            continue;
        }
        bool firstRun = !fs::exists(dir);
        fs::create_directories(dir);
        if (letter == 'C' && firstRun) seedStartDirectory(dir, dataDir);
    }
    return drives;
}

}  // namespace korv
