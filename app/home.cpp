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

// The program's shipped files are the ones with DOS names (upper case): the message and
// help files and the fill data.  The sources they are made from (README.md, *.py) stay.
bool shippedFile(const fs::directory_entry& e) {
    if (!e.is_regular_file()) return false;
    std::string name = e.path().filename().string();
    for (char c : name)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

// The fill data (pattern strip, tile sheet) and the demo command files are read from the
// data drive B:.
bool fillData(const fs::path& file) {
    std::string ext = file.extension().string();
    return ext == ".IMG" || ext == ".TIL" || ext == ".MAC";
}

// Copies the shipped files where the user may edit them (C:, the start directory) and the
// fill data onto the data drive; files already there are kept.
void seedDrive(char letter, const fs::path& dir, const fs::path& dataDir) {
    std::error_code missing;
    if (!fs::is_directory(dataDir, missing)) return;
    for (const auto& e : fs::directory_iterator(dataDir)) {
        if (!shippedFile(e)) continue;
        if (letter == 'B' && !fillData(e.path())) continue;
        fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::skip_existing);
    }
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
        if ((letter == 'C' || letter == 'B') && firstRun) seedDrive(letter, dir, dataDir);
    }
    return drives;
}

}  // namespace korv
