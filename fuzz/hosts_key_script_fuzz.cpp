// The key-script language on arbitrary text: every script parses into key groups or is
// refused with a ScriptError naming a line and column inside the text; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const korv::KeyGroup& g : korv::parseKeyScript(text))
            for (const korv::ScriptKey& k : g)
                if (k.key == korv::PcKey::None && k.toggleLocks == 0) __builtin_trap();
    } catch (const korv::ScriptError& e) {
        if (e.line < 1 || e.column < 1) __builtin_trap();
    }
    return 0;
}
