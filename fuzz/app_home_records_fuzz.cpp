// The two small texts a home's start reads: the desktop's user-dirs.dirs (where the
// pictures folder is) and the home's own drives.lst (the folder a drive was put in).
// Any text gives either nothing or an absolute path.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string named = korv::picturesDirOfUserDirs(text, "/home/user");
    if (!named.empty() && named[0] != '/') std::abort();
    for (char letter : {'A', 'B', 'C'}) {
        const auto drive = korv::driveOfRecord(text, letter);
        if (drive && !drive->is_absolute()) std::abort();
    }
    return 0;
}
