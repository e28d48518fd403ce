// BSAVE / BLOAD and the memory-image services with result codes.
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
    return s.substr(0, s.find('\0'));
}

bool isShortWrite(const HostError& e) {
    return (e.op == HostOp::write || e.op == HostOp::sync || e.op == HostOp::close) &&
           (e.errnoValue == ENOSPC || e.errnoValue == EDQUOT || e.errnoValue == EFBIG);
}
}  // namespace

void Files::bsave(std::string_view name, uint16_t segment, uint16_t offset,
                  std::span<const uint8_t> block, Durability durability) {
    if (block.size() > 0xFFFF) errors_.raise(err::illegalFunctionCall);
    ResolvedName r = dos_.resolve(name, NameUse::file);
    if (r.printer) errors_.raise(err::badFileMode);
    if (r.isDirectory) errors_.raise(err::fileNotFound);
    if (openElsewhere(r.hostPath)) errors_.raise(err::fileAlreadyOpen);
    checkWritable(r);
    try {
        AtomicFile save(dos_.io(), r.hostPath, memoryImageFile(segment, offset, block));
        save.commit(durability);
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
        return dosErrorFor(e.errnoValue, e.op == HostOp::write || e.op == HostOp::close ? IoKind::write : IoKind::other);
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
    return decodeMemoryImage(bytes, into);
}

}  // namespace korv
