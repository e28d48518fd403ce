/*
 * Works out where a host settings file lives from the environment alone, without touching the
 * disk, and strips surrounding blanks from text.
 */
#include "common/host_config.h"

#include <cstdlib>

namespace korv {

std::filesystem::path hostConfigFile(const std::string& name) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // An empty variable counts as unset, as the XDG base directory rules ask.
    if (config && *config) base = config;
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

}  // namespace korv
