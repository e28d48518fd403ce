#pragma once
// The key test screen (--key-test) and the key remap file of the window.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace korv {

// "HOSTKEY = TOKEN" lines (# comments, blank lines) as host key -> BIOS key text.  Lines
// that cannot be read are reported on `errors` with their number and skipped.
std::map<std::string, std::string> readKeyRemap(const std::string& text, std::ostream& errors);

// $XDG_CONFIG_HOME/korvantelix/keys.txt (~/.config/korvantelix/keys.txt).
std::filesystem::path keyRemapPath();

// One line of the key test screen: the host key, the codes the program receives, and
// the script token ("" when a script cannot name it).
std::string keyTestLine(const std::string& hostKey, const std::string& biosText,
                        const std::string& token);

}  // namespace korv
