#pragma once
// The host's own settings files (the window's look, the key remap): plain "name = value"
// lines in $XDG_CONFIG_HOME/korvantelix, apart from the program's configuration file.
#include <filesystem>
#include <string>

namespace korv {

// $XDG_CONFIG_HOME/korvantelix/NAME, else ~/.config/korvantelix/NAME.
std::filesystem::path hostConfigFile(const std::string& name);

// The text without the blanks, tabs and carriage returns around it.
std::string trimmed(const std::string& s);

}  // namespace korv
