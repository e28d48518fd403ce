// The key remap file (keys.txt) of the window and the page: any text gives a map whose
// every value is one BIOS key text (one character, or NUL and a scan code); lines that
// cannot be read are reported and skipped.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "key_test.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ostringstream errors;
    for (const auto& [host, bios] : korv::readKeyRemap(text, errors)) {
        if (host.empty()) std::abort();
        if (bios.empty() || bios.size() > 2 || (bios.size() == 2 && bios[0] != '\0')) std::abort();
    }
    return 0;
}
