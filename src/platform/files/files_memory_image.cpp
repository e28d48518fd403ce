// BSAVE / BLOAD and the memory-image services with result codes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/dos_errors.h"
#include "files/files.h"
#include "files/open_file.h"

namespace korv {

namespace {
constexpr int kEmptyName = 3;
constexpr int kShortWrite = 5;
constexpr int kAccessDenied = 5;
constexpr int kFileNotFound = 2;
constexpr int kBlockTooLong = 1;  // more than a 16-bit length can say

std::string_view beforeNul(std::string_view s) {
    // Without a NUL, find gives npos and substr keeps the whole name; with one, "A.BAS", NUL,
    // "xyz" becomes "A.BAS".
    return s.substr(0, s.find('\0'));
}

bool isShortWrite(const HostError& e) {
    return (e.op == HostOp::write || e.op == HostOp::sync || e.op == HostOp::close) &&
           (e.errnoValue == ENOSPC || e.errnoValue == EDQUOT || e.errnoValue == EFBIG);
}
}  // namespace

namespace {

// One write over the first bytes of a regular file that is there (see Durability::inPlace);
// false, with nothing written, when it is not a regular file.
bool overwriteInPlace(const HostIo& io, const std::filesystem::path& path,
                      std::span<const uint8_t> bytes) {
    io.check(HostOp::open, path);
    // Without waiting: something other than a file (a pipe with no reader) is refused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A link is replaced, not written through; a pipe or device is left to the rename.
    if (fd < 0 && (errno == ELOOP || errno == ENXIO)) return false;
    HostIo::require(fd, HostOp::open);
    HostFile file(fd);
    struct stat st {};
    // A file with other hard links is replaced too: a write over it would change them all,
    // and one may lie outside the drives.
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) return false;
    io.writeAt(file.fd(), 0, bytes, path);
    if (static_cast<uint64_t>(st.st_size) > bytes.size())
        HostIo::require(::ftruncate(file.fd(), static_cast<off_t>(bytes.size())), HostOp::write);
    HostIo::require(::close(file.release()), HostOp::write);
    return true;
}

}  // namespace

void Files::bsave(std::string_view name, uint16_t segment, uint16_t offset,
                  std::span<const uint8_t> block, Durability durability,
                  std::span<const uint8_t> tail) {
    if (block.size() > 0xFFFF) errors_.raise(err::illegalFunctionCall);
    ResolvedName r = dos_.resolve(name, NameUse::file);
    if (r.printer) errors_.raise(err::badFileMode);
    if (r.isDirectory) errors_.raise(err::fileNotFound);
    if (openElsewhere(r.hostPath)) errors_.raise(err::fileAlreadyOpen);
    checkWritable(r);
    try {
        std::vector<uint8_t> bytes = memoryImageFile(segment, offset, block);
        if (durability == Durability::inPlace && r.exists &&
            bytes.size() + tail.size() <= inPlaceLimit) {
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            if (overwriteInPlace(dos_.io(), r.hostPath, bytes)) return;
            bytes.resize(bytes.size() - tail.size());
        }
        if (durability == Durability::background && dos_.backgroundSaves()) {
            // Its failure is raised later, as if here (Dos::takeSaveFailures).
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            dos_.saveInBackground(r, std::move(bytes),
                                  {std::string(name), errors_.location, false});
            return;
        }
        const Dos::FolderStamp stamp = dos_.folderStamp(r.hostDir);
        // The image and what follows it (a big picture's tiles, maybe megabytes) go out
        // as they are, without first being copied together.
        AtomicFile save(dos_.io(), r.hostPath, bytes);
        if (!tail.empty()) save.write(tail);
        save.commit(durability == Durability::synced ? Durability::synced : Durability::writeBack);
        dos_.folderChanged(stamp, r.hostDir, r.hostPath.filename().string());
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

MemoryImageHeader Files::bload(std::string_view name, std::span<uint8_t> into) {
    ResolvedName r = dos_.resolve(name, NameUse::file);
    if (r.printer) errors_.raise(err::badFileMode);
    if (!r.exists || r.isDirectory) errors_.raise(err::fileNotFound);
    std::vector<uint8_t> bytes;
    try {
        bytes = dos_.io().readAll(r.hostPath);
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
    MemoryImageHeader h;
    // The decoder works on a complete copy of the file, so a read error or a bad header leaves the
    // destination unchanged.
    int result = decodeMemoryImage(bytes, into, &h);
    if (result == image::badFormat) errors_.raise(err::badFileMode);
    if (result == image::tooLarge) errors_.raise(err::illegalFunctionCall);
    return h;
}

int Files::memoryImageSave(std::string_view name, uint16_t segment, uint16_t offset,
                           std::span<const uint8_t> block) {
    name = beforeNul(name);
    if (name.empty()) return kEmptyName;
    if (block.size() > 0xFFFF) return kBlockTooLong;
    ResolvedName r;
    try {
        r = dos_.resolve(name, NameUse::file);
        if (r.printer || r.isDirectory || openElsewhere(r.hostPath)) return kAccessDenied;
        checkWritable(r);
    } catch (const RuntimeError& e) {
        return dosErrorForBasic(e.code);
    }
    try {
        AtomicFile save(dos_.io(), r.hostPath, memoryImageFile(segment, offset, block));
        save.commit();
    } catch (const HostError& e) {
        // The temporary file is gone and the old file untouched.
        if (isShortWrite(e)) return kShortWrite;
        return dosErrorFor(e.errnoValue, e.op == HostOp::write || e.op == HostOp::close
                                             ? IoKind::write
                                             : IoKind::other);
    }
    return 0;
}

int Files::memoryImageLoad(std::string_view name, std::span<uint8_t> into) {
    name = beforeNul(name);
    if (name.empty()) return kEmptyName;
    std::vector<uint8_t> bytes;
    try {
        ResolvedName r = dos_.resolve(name, NameUse::file);
        if (r.printer || r.isDirectory) return kAccessDenied;
        if (!r.exists) return kFileNotFound;
        bytes = dos_.io().readAll(r.hostPath);
    } catch (const RuntimeError& e) {
        return dosErrorForBasic(e.code);
    } catch (const HostError& e) {
        return dosErrorFor(e.errnoValue, e.op == HostOp::read ? IoKind::read : IoKind::other);
    }
    // The decoder's codes are returned as they are: 0, 11 or 8. No header is requested, so the
    // stored segment and offset do not reach the caller.
    return decodeMemoryImage(bytes, into);
}

}  // namespace korv
