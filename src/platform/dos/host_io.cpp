#include "dos/host_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace korv {

namespace fs = std::filesystem;

void HostIo::failNext(HostOp op, int errnoValue) {
    hook_ = [this, op, errnoValue](HostOp o, const fs::path&) {
        if (o != op) return 0;
        hook_ = nullptr;  // one shot; the lambda's captures stay valid until it returns
        return errnoValue;
    };
}

void HostIo::check(HostOp op, const fs::path& path) const {
    if (!hook_) return;
    // Copy: a one-shot hook clears itself while it runs.
    FaultHook hook = hook_;
    if (int e = hook(op, path)) throw HostError{e, op};
}

void HostIo::require(long result, HostOp op) {
    if (result < 0) throw HostError{errno, op};
}

int HostIo::openFile(const fs::path& path, int flags) const {
    HostOp op = (flags & O_CREAT) ? HostOp::create : HostOp::open;
    check(op, path);
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    require(fd, op);
    return fd;
}

std::vector<uint8_t> HostIo::readAll(const fs::path& path) const {
    HostFile f(openFile(path, O_RDONLY));
    check(HostOp::read, path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(f.fd(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        require(n, HostOp::read);
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

void HostIo::writeAll(int fd, std::span<const uint8_t> bytes, const fs::path& path) const {
    check(HostOp::write, path);
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        require(n, HostOp::write);
        if (n == 0) throw HostError{ENOSPC, HostOp::write};
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
}

size_t HostIo::readAt(int fd, uint64_t offset, std::span<uint8_t> into) const {
    size_t got = 0;
    while (got < into.size()) {
        ssize_t n =
            ::pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        require(n, HostOp::read);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

void HostIo::writeAt(int fd, uint64_t offset, std::span<const uint8_t> bytes,
                     const fs::path& path) const {
    check(HostOp::write, path);
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        require(n, HostOp::write);
        if (n == 0) throw HostError{ENOSPC, HostOp::write};
        bytes = bytes.subspan(static_cast<size_t>(n));
        offset += static_cast<uint64_t>(n);
    }
}

void HostIo::rename(const fs::path& from, const fs::path& to) const {
    check(HostOp::rename, to);
    require(::rename(from.c_str(), to.c_str()), HostOp::rename);
}

void HostIo::remove(const fs::path& path) const {
    check(HostOp::remove, path);
    require(::unlink(path.c_str()), HostOp::remove);
}

void HostIo::makeDir(const fs::path& path) const {
    check(HostOp::makeDir, path);
    require(::mkdir(path.c_str(), 0755), HostOp::makeDir);
}

void HostIo::removeDir(const fs::path& path) const {
    check(HostOp::removeDir, path);
    require(::rmdir(path.c_str()), HostOp::removeDir);
}

HostFile& HostFile::operator=(HostFile&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

HostFile::~HostFile() {
    if (fd_ >= 0) ::close(fd_);
}

uint64_t HostFile::size() const {
    struct stat st {};
    HostIo::require(::fstat(fd_, &st), HostOp::read);
    return static_cast<uint64_t>(st.st_size);
}

AtomicFile::AtomicFile(const HostIo& io, fs::path target, std::span<const uint8_t> initial)
    : io_(io), target_(std::move(target)) {
    // A leading dot keeps the temporary file out of every DOS listing.
    std::string pattern = (target_.parent_path() / ".korv-save-XXXXXX").string();
    io_.check(HostOp::create, target_);
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    HostIo::require(fd, HostOp::create);
    file_ = HostFile(fd);
    temp_ = pattern;
    struct stat old {};
    ::fchmod(fd, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    try {
        if (!initial.empty()) write(initial);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        ::unlink(temp_.c_str());
        throw;
    }
}

AtomicFile::~AtomicFile() {
    if (!done_) ::unlink(temp_.c_str());
}

void AtomicFile::write(std::span<const uint8_t> bytes) {
    io_.writeAll(file_.fd(), bytes, target_);
    size_ += bytes.size();
}

void AtomicFile::commit(Durability durability) {
    io_.check(HostOp::sync, target_);
    if (durability == Durability::synced) HostIo::require(::fsync(file_.fd()), HostOp::sync);
    // Closed before the rename, and its result checked: a file system that writes only
    // now (over a network, say) reports a failed write here, and the old file stays.
    HostIo::require(::close(file_.release()), HostOp::write);
    io_.rename(temp_, target_);
    done_ = true;
}

}  // namespace korv
