/*
 * Reads the window's key remap file and lays out the rows of the key test screen. Remap values go
 * through the key-script token reader, so they take the names a script takes. A bad line throws
 * and is caught inside its own callback, so the lines after it are still read.
 */
#include "key_test.h"

#include <sstream>

#include "common/host_config.h"
#include "headless/key_script.h"

namespace korv {

std::map<std::string, std::string> readKeyRemap(const std::string& text, std::ostream& errors) {
    std::map<std::string, std::string> remap;
    forEachSettingLine(text, [&](const SettingLine& line) {
        const std::string& host = line.name;
        const std::string token = line.hasValue ? line.value : "";
        try {
            if (!line.hasValue || host.empty() || token.empty())
                throw ScriptError(1, 1, "expected HOSTKEY = KEY");
            const std::string bios = biosTextOfToken(token);
            if (bios.empty()) throw ScriptError(1, 1, "'" + token + "' gives no key code");
            // A host key named twice keeps its later entry.
            remap[host] = bios;
        } catch (const ScriptError& e) {
            // What stands before the first ": " is dropped; the remap file's own line number takes
            // its place.
            const std::string what = e.what();
            errors << "korvantelix: " << keyRemapPath().string() << ", line " << line.number << ": "
                   << what.substr(what.find(": ") + 2) << "\n";
        }
    });
    return remap;
}

std::filesystem::path keyRemapPath() {
    return hostConfigFile("keys.txt");
}

std::string keyTestLine(const std::string& hostKey, const std::string& biosText,
                        const std::string& token) {
    std::string codes;
    // A zero followed by the letter H shows as 0;72.
    if (biosText.size() == 2 && biosText[0] == '\0') {
        codes = "0;" + std::to_string(static_cast<uint8_t>(biosText[1]));
    } else if (biosText.size() == 1) {
        const auto c = static_cast<uint8_t>(biosText[0]);
        codes = std::to_string(c);
        if (c >= 32 && c < 127) codes += " '" + biosText + "'";
    } else {
        codes = "(nothing)";
    }
    // A name of 24 characters or more still keeps one space after it: 30 characters give 31.
    std::string line =
        (hostKey + std::string(24, ' ')).substr(0, std::max<size_t>(24, hostKey.size() + 1));
    line += (codes + std::string(14, ' ')).substr(0, 14);
    line += token.empty() ? "(no script name)" : token;
    return line;
}

}  // namespace korv
