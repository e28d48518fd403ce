/*
 * Turns the window's look into a small text file and back. Reading goes from the path through the
 * whole file's text to parseWindowSettings, which starts from the defaults and changes only what a
 * good line names, so damage costs a message and not the other settings. Writing formats the whole
 * file anew, so comments a user added to it are not kept.
 */
#include "common/window_settings.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "common/host_config.h"
#include "dos/host_io.h"

namespace korv {

namespace {

// Keeps control characters and overlong text of a damaged file out of the terminal.
std::string shown(const std::string& s) {
    std::string out;
    // Bytes outside printable ASCII, those of accented letters included, each become a '?'.
    for (char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return s.size() > 40 ? out + "..." : out;
}

}  // namespace

WindowSettings parseWindowSettings(const std::string& text, const std::string& fileName,
                                   std::ostream& errors) {
    // A bad value leaves the field as it was, at its default or at what another line set.
    WindowSettings s;
    forEachSettingLine(text, [&](const SettingLine& line) {
        const std::string& name = line.name;
        const std::string& value = line.value;
        std::string problem;
        if (!line.hasValue) {
            problem = "expected NAME = VALUE";
        } else if (name == "monitor") {
            if (auto look = monitorLookNamed(value))
                s.look = *look;
            else
                problem =
                    "monitor is one of " + monitorLookNames() + ", not '" + shown(value) + "'";
        } else if (name == "scanlines") {
            if (value == "on")
                s.scanlines = true;
            else if (value == "off")
                s.scanlines = false;
            else
                problem = "scanlines is on or off, not '" + shown(value) + "'";
        } else {
            problem = "no setting '" + shown(name) + "'";
        }
        // The problem text doubles as the failure flag, so a line gives at most one message.
        if (!problem.empty())
            errors << "korvantelix: " << fileName << ", line " << line.number << ": " << problem
                   << " (line ignored)\n";
    });
    return s;
}

// The names and the words on and off must stay ones parseWindowSettings accepts, or a saved choice
// is lost at the next read.
std::string formatWindowSettings(const WindowSettings& s) {
    return std::string(
               "# KORVANTELIX window: the monitor look (Shift+F11 changes it) and\n"
               "# scanlines (Shift+F12).  monitor: ") +
           monitorLookNames() + "\nmonitor = " + monitorLookName(s.look) +
           "\nscanlines = " + (s.scanlines ? "on" : "off") + "\n";
}

std::filesystem::path windowSettingsPath() {
    return hostConfigFile("window.conf");
}

WindowSettings readWindowSettings(const std::filesystem::path& path, std::ostream& errors) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // Copying from an empty file sets the fail bit on text and not on in, so an empty file passes
    // this test and gives the defaults without a message.
    if (!in || in.bad()) {
        errors << "korvantelix: cannot read " << path.string()
               << " (window settings left as they are)\n";
        return {};
    }
    return parseWindowSettings(text.str(), path.string(), errors);
}

bool writeWindowSettings(const std::filesystem::path& path, const WindowSettings& settings,
                         std::ostream& errors) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::string text = formatWindowSettings(settings);
    // The bytes are only a view of text, which has to live until the call returns. A result other
    // than 0 is an error number for strerror.
    if (int e = replaceFile(std::filesystem::absolute(path, ec),
                            {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
        errors << "korvantelix: cannot write " << path.string() << ": " << std::strerror(e) << "\n";
        return false;
    }
    return true;
}

}  // namespace korv
