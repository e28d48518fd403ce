#pragma once
// The host's own settings files (the window's look, the key remap): plain "name = value"
// lines in $XDG_CONFIG_HOME/korvantelix, apart from the program's configuration file.
#include <filesystem>
#include <functional>
#include <string>

namespace korv {

// $XDG_CONFIG_HOME/korvantelix/NAME, else ~/.config/korvantelix/NAME.
std::filesystem::path hostConfigFile(const std::string& name);

// The text without the blanks, tabs and carriage returns around it.
std::string trimmed(const std::string& s);

// One "name = value" line of a settings file, comments (from '#') and blanks taken off.
// `hasValue` is false for a line without '='; `name` is then the whole line.
struct SettingLine {
    int number;
    std::string name, value;
    bool hasValue;
};

// Calls `each` for every line of `text` that is not empty once its comment is gone.
void forEachSettingLine(const std::string& text,
                        const std::function<void(const SettingLine&)>& each);

}  // namespace korv
