/*
 * Probes folders in order for one marker file; the last candidate is returned unchecked.
 */
#include "data_dir.h"

#include <system_error>

namespace korv {

namespace {

bool holdsData(const std::filesystem::path& dir) {
    // With `ec`, a failed lookup counts as no data instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "VANTORL.TXT", ec);
}

}  // namespace

std::filesystem::path dataDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two parents drop the program's name and its folder: /opt/k/bin/prog gives
        // /opt/k/share/korvantelix.
        const std::filesystem::path besideBinary =
            exe.parent_path().parent_path() / "share" / "korvantelix";
        if (holdsData(besideBinary)) return besideBinary;
    }
    if (holdsData(KORV_INSTALLED_DATA_DIR)) return KORV_INSTALLED_DATA_DIR;
    return KORV_DATA_DIR;
}

}  // namespace korv
