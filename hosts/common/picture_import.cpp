/*
 * Checks a file from outside and puts it on a drive folder under a DOS name. importPicture goes
 * through size, optional PNG conversion, content, name and name clash in that order, and touches
 * the disk for writing only when all have passed. The bytes then go to a temporary file that is
 * renamed into place. Each refusal returns an ImportOutcome with a result and a reason, which
 * importReport turns into a message. readImportFile supplies bytes from a host path and stops
 * early on files over the size limit.
 */
#include "common/picture_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "dos/dos_name.h"
#include "files/memory_image.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

constexpr size_t videoSize = 16384;

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // unsigned cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The entry of the drive folder that DOS sees under `name` (any letter case), if any.
std::optional<fs::path> existingEntry(const fs::path& dir, const DosName& name) {
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception, so the name counts as free.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const auto existing = dosNameOfHost(e.path().filename().string());
        if (existing && *existing == name) return e.path();
    }
    return std::nullopt;
}

// NAME1.EXT, NAME2.EXT, ... with the base cut so that base and number fit 8 characters.
std::optional<DosName> freeName(const fs::path& dir, const DosName& name) {
    for (int n = 1; n < 100000; ++n) {
        const std::string number = std::to_string(n);
        DosName candidate = name;
        // The number replaces the end of a long base: "PICTURES" with 12 becomes "PICTUR12", while
        // "FIRST" with 1 becomes "FIRST1".
        candidate.base = name.base.substr(0, 8 - std::min<size_t>(8, number.size())) + number;
        if (!existingEntry(dir, candidate)) return candidate;
    }
    return std::nullopt;
}

ImportOutcome refused(ImportResult r, std::string why, std::string name = "") {
    ImportOutcome o;
    o.result = r;
    o.why = std::move(why);
    o.name = std::move(name);
    return o;
}

}  // namespace

bool isPngName(const std::string& hostName) {
    // The name must be longer than the extension, so ".png" alone does not count and cutting four
    // characters leaves a base.
    return hostName.size() > 4 && upper(hostName.substr(hostName.size() - 4)) == ".PNG";
}

ImportOutcome importPicture(const fs::path& driveDir, const std::string& hostName,
                            std::span<const uint8_t> bytes, IfPresent ifPresent,
                            const PngToPicture& fromPng) {
    if (bytes.size() > largestImport)
        return refused(ImportResult::tooLarge,
                       "larger than " + std::to_string(largestImport >> 20) + " MB");
    const bool png = fromPng && isPngName(hostName);
    std::vector<uint8_t> picture;
    if (png) {
        try {
            picture = fromPng(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        } catch (const std::exception& e) {
            return refused(ImportResult::notPicture, e.what());
        }
        // `bytes` is only a view, so `picture` is declared outside the block to stay alive until
        // the write below.
        bytes = picture;
    }
    // Decoding serves only as a check: the decoded memory is dropped, and the file's own bytes are
    // written.
    std::vector<uint8_t> into(videoSize);
    if (decodeMemoryImage(bytes, into) != image::ok)
        return refused(ImportResult::notPicture, "not a picture the program can open");
    // A PNG comes in as a picture of its base name.
    std::string dosText = hostName;  // a name with a folder in it is no DOS name
    if (png) dosText = dosText.substr(0, dosText.size() - 4) + ".PIC";
    const auto dosName = dosNameOfHost(dosText);
    if (!dosName || dosName->hasWildcards() || isReservedDevice(*dosName))
        return refused(ImportResult::badName, "not an 8.3 DOS name");
    DosName target = *dosName;
    fs::path path = driveDir / target.text();
    if (auto existing = existingEntry(driveDir, target)) {
        switch (ifPresent) {
            case IfPresent::refuse:
                return refused(ImportResult::present, "a file of that name is there",
                               target.text());
            // The existing entry's path is kept, because its host spelling may differ from the DOS
            // text; writing to target.text() could leave two host files for one DOS name.
            case IfPresent::replace:
                path = *existing;
                break;
            case IfPresent::newName: {
                const auto other = freeName(driveDir, target);
                if (!other) return refused(ImportResult::present, "no free name is left");
                target = *other;
                path = driveDir / target.text();
                break;
            }
        }
    }
    std::error_code ec;
    // In the same folder, so the rename stays on one file system and puts the finished file in
    // place in one step.
    const fs::path temporary = driveDir / (target.text() + ".importing");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out a failed open or a full disk before the rename. The errno text is
        // taken first because the clean-up calls may change errno.
        if (!out.flush()) {
            const std::string why = std::strerror(errno);
            out.close();
            fs::remove(temporary, ec);
            return refused(ImportResult::writeFailed, "not written: " + why);
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // The message is copied before remove() reuses `ec`.
        const std::string why = ec.message();
        fs::remove(temporary, ec);
        return refused(ImportResult::writeFailed, "not written: " + why);
    }
    ImportOutcome o;
    o.name = target.text();
    o.hostPath = path;
    return o;
}

bool readImportFile(const fs::path& file, std::vector<uint8_t>& bytes, std::string& why) {
    // Opened without waiting (a named pipe would wait for a writer for good), then only
    // a regular file is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The check is on the open descriptor, so it concerns the very file that is read, even if the
    // path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Passing the limit is enough for importPicture to refuse the file, so a huge one is not
        // read to its end.
        if (bytes.size() > largestImport) break;
    }
    ::close(fd);
    return true;
}

std::string importReport(const std::string& hostName, const ImportOutcome& o, char drive) {
    // Only the last part of the host name is shown: "/tmp/first.pic" on drive C reads "first.pic
    // is C:FIRST.PIC (F8 o opens it)".
    const std::string shown = fs::path(hostName).filename().string();
    if (o.result == ImportResult::imported)
        return shown + " is " + std::string(1, drive) + ":" + o.name + " (F8 o opens it)";
    return shown + " not imported: " + o.why;
}

}  // namespace korv
