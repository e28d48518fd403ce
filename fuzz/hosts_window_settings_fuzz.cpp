// The window settings file on arbitrary text: it always gives settings (a known look,
// scanlines on or off); every message names a line of the text and holds no control
// characters; and what the program writes back reads as the same settings, silently.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/window_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ostringstream errors;
    const korv::WindowSettings s = korv::parseWindowSettings(text, "window.conf", errors);
    if (static_cast<int>(s.look) < 0 || static_cast<int>(s.look) >= korv::monitorLookCount)
        __builtin_trap();
    for (char c : errors.str())
        if (c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) __builtin_trap();
    std::ostringstream again;
    if (!(korv::parseWindowSettings(korv::formatWindowSettings(s), "w", again) == s) ||
        !again.str().empty())
        __builtin_trap();
    return 0;
}
