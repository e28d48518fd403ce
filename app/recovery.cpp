/*
 * Carries an unsaved picture over from a closed window to the next start. The writer first
 * rebuilds the picture in the program's own video memory, so a call changes what that memory
 * holds, and then stores the whole of it behind a 7-byte header. The report at start looks only at
 * whether the file exists.
 */
#include "recovery.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "dos/host_io.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "ui/recovery_offer.h"

namespace korv {

std::filesystem::path recoveryPicturePath(const std::filesystem::path& startDir) {
    return startDir / recoveryPictureName;  // the name the next start offers
}

bool writeRecoveryPicture(Program& p, const std::filesystem::path& file) {
    VideoMemory& video = p.machine.video;
    if (!video.graphics()) return false;
    restoreReferenceCopy(p);
    // The strip is put back on top of the restored copy, and both steps must come before the bytes
    // are tested and written.
    if (p.status.stripSaved) putStripBack(p);
    const auto& b = video.bytes;
    // Rows 0..191 of both banks: the drawing area.
    const bool blank =
        std::all_of(b.begin(), b.begin() + 96 * 80, [](uint8_t v) { return v == 0; }) &&
        std::all_of(b.begin() + 0x2000, b.begin() + 0x2000 + 96 * 80,
                    [](uint8_t v) { return v == 0; });
    // Marks in the bottom strip alone still count as blank, since rows 192 to 199 are not tested.
    if (blank) return false;
    // The memory-image layout of a picture file: FD, segment B800, offset 0, length 16384.
    const char header[7] = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
    // The header's words are low byte first: 00 B8 is segment B800, 00 40 is 4000 hex or 16384.
    std::vector<uint8_t> bytes(header, header + sizeof header);
    bytes.insert(bytes.end(), b.begin(), b.end());
    if (int e = replaceFile(std::filesystem::absolute(file), bytes))
        throw std::runtime_error("cannot keep the picture in " + file.string() + ": " +
                                 std::strerror(e));
    return true;
}

void reportRecoveryPicture(const std::filesystem::path& file, std::ostream& out) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    out << "korvantelix: the picture of a window closed without saving is in " << file.string()
        << " (drive C: " << file.filename().string() << ")\n";
}

}  // namespace korv
