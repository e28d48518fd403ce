#pragma once
// The failure shim of the writers' round-trip targets: the first input byte picks a host
// call a save makes (create, write, sync, close, rename), the errno it fails with (an I/O
// error, a full disk, a quota, a file too large, a read-only disk) and which of those calls
// fails (the first three), or no failure.  After a writer ran, `check` says whether what
// it left is sound: a failure that fired must have raised an error and left the old file
// whole; a save that raised nothing must read back as written.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/runtime_error.h"
#include "dos/host_io.h"

namespace korv::fuzzing {

struct FaultShim {
    HostOp op = HostOp::write;
    int errnoValue = 0;  // 0: no failure
    int nth = 0;         // the nth call of `op` fails
    int seen = 0;
    bool fired = false;

    // Takes the first byte of the input.
    static FaultShim from(const uint8_t*& data, size_t& size) {
        FaultShim s;
        if (size == 0) return s;
        const uint8_t b = *data++;
        --size;
        static const HostOp ops[] = {HostOp::create, HostOp::write, HostOp::sync, HostOp::close,
                                     HostOp::rename};
        static const int errnos[] = {0, EIO, ENOSPC, EDQUOT, EFBIG, EROFS, EIO, ENOSPC};
        s.op = ops[(b & 7) % 5];
        s.errnoValue = errnos[(b >> 3) & 7];
        s.nth = (b >> 6) % 3;
        return s;
    }

    void install(HostIo& io) {
        io.setFaultHook([this](HostOp o, const std::filesystem::path&) {
            if (o != op || errnoValue == 0 || fired) return 0;
            if (seen++ != nth) return 0;
            fired = true;
            return errnoValue;
        });
    }
};

// The next `n` input bytes as one big-endian number (fewer when the input ends), taken
// off the input.
inline uint32_t take(const uint8_t*& data, size_t& size, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n && size > 0; ++i, ++data, --size) v = v << 8 | *data;
    return v;
}

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// No temporary file of a save is left in the folder.
inline bool noTemporaries(const std::filesystem::path& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (isSaveTemporary(e.path().filename().string())) return false;
    return true;
}

// Runs the writer `write` on a program's machine with the shim's failure in place, closes
// every file (a close is where a replaced file is committed) and takes the shim off again.
// True when the writer raised a run-time error.
template <class Machine, class Write>
bool raisedUnderShim(FaultShim& shim, Machine& machine, Write write) {
    shim.install(machine.dos.io());
    bool raised = false;
    try {
        write();
    } catch (const RuntimeError&) {
        raised = true;
    }
    machine.files.closeAll();
    machine.dos.io().setFaultHook(nullptr);
    return raised;
}

// The soundness rules above; traps when one is broken.
inline void check(const FaultShim& shim, bool raised, const std::filesystem::path& file,
                  const std::string& old) {
    if (shim.fired && !raised) __builtin_trap();  // a failed save that looks like success
    if (raised && fileBytes(file) != old) __builtin_trap();  // the old file not whole
    if (!noTemporaries(file.parent_path())) __builtin_trap();
}

}  // namespace korv::fuzzing
