/*
 * Locates the host's settings files and splits their text into trimmed name and value pairs,
 * handed to a callback in file order.
 */
#include "common/host_config.h"

#include <cstdlib>
#include <sstream>

namespace korv {

std::filesystem::path hostConfigFile(const std::string& name) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, so the search moves on to HOME.
    if (config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    return base / "korvantelix" / name;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

void forEachSettingLine(const std::string& text,
                        const std::function<void(const SettingLine&)>& each) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment is cut before the search for '=', so "a = b # c=d" gives "a" and "b", and no
        // value can contain '#'.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trimmed(line);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            each({number, line, "", false});
        else
            each({number, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)), true});
    }
}

}  // namespace korv
