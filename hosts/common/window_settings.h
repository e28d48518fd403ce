#pragma once
// The window's own settings (the monitor look and scanlines), kept in a host settings
// file apart from the program's configuration: $XDG_CONFIG_HOME/korvantelix/window.conf
// (~/.config/korvantelix/window.conf).  The file is plain text, one "NAME = VALUE" a
// line, # starts a comment:
//     monitor = green        (rgbi, dark-yellow, green, amber, composite)
//     scanlines = on         (on or off)
// A line that cannot be read is skipped with a message naming the file and the line;
// the other lines still count.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "common/monitor_look.h"

namespace korv {

struct WindowSettings {
    MonitorLook look = MonitorLook::rgbi;
    bool scanlines = false;
    bool operator==(const WindowSettings&) const = default;
};

// Reads the settings text; `fileName` names the file in messages to `errors`.
WindowSettings parseWindowSettings(const std::string& text, const std::string& fileName,
                                   std::ostream& errors);
std::string formatWindowSettings(const WindowSettings& settings);

std::filesystem::path windowSettingsPath();

// The file's settings; a missing file gives the defaults without a message, one that
// cannot be read gives them with one.
WindowSettings readWindowSettings(const std::filesystem::path& path, std::ostream& errors);
// Writes the file (and its folder), through a temporary file renamed over the old one;
// false, with a message, when that fails.
bool writeWindowSettings(const std::filesystem::path& path, const WindowSettings& settings,
                         std::ostream& errors);

}  // namespace korv
