#include "dos/host_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace korv {

namespace fs = std::filesystem;

void HostIo::failNext(HostOp op, int errnoValue) {
    // The hook keeps a pointer to this object, so the HostIo must stay at the same address while a
    // fault is armed. Calls of other kinds return 0 and leave it armed.
    hook_ = [this, op, errnoValue](HostOp o, const fs::path&) {
        if (o != op) return 0;
        hook_ = nullptr;  // one shot; the lambda's captures stay valid until it returns
        return errnoValue;
    };
}

void HostIo::prepareSave(const fs::path& target) const {
    check(HostOp::create, target);
    clearTemporariesOnce(target.parent_path());
    for (HostOp op : {HostOp::write, HostOp::sync, HostOp::close, HostOp::rename})
        check(op, target);
}

void HostIo::check(HostOp op, const fs::path& path) const {
    if (!hook_) return;
    // Copy: a one-shot hook clears itself while it runs.
    FaultHook hook = hook_;
    if (int e = hook(op, path)) throw HostError{e, op};
}

void HostIo::require(long result, HostOp op) {
    // Reads errno, so it must directly follow the system call; another library call in between
    // could overwrite the reason.
    if (result < 0) throw HostError{errno, op};
}

int HostIo::openFile(const fs::path& path, int flags) const {
    HostOp op = (flags & O_CREAT) ? HostOp::create : HostOp::open;
    check(op, path);
    // The permission bits matter only when O_CREAT makes a new file, and the umask still applies
    // to them.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    require(fd, op);
    return fd;
}

namespace {

// EISDIR for a directory, ENOTSUP for anything else that is not a regular file.
int notRegular(mode_t mode) {
    return S_ISREG(mode) ? 0 : S_ISDIR(mode) ? EISDIR : ENOTSUP;
}

// Opens `path` without waiting (a FIFO put there cannot hold the program) and refuses the
// descriptor unless it is a regular file; `st` gets its status.
HostFile openRegularDescriptor(const fs::path& path, int flags, struct stat& st) {
    HostFile f(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC));
    HostIo::require(f.fd(), HostOp::open);
    HostIo::require(::fstat(f.fd(), &st), HostOp::open);
    if (int e = notRegular(st.st_mode)) throw HostError{e, HostOp::open};
    return f;
}

}  // namespace

int HostIo::openRegular(const fs::path& path, bool forWriting) const {
    check(HostOp::open, path);
    // The type is looked at before the open (opening a device can already do something)
    // and again on the descriptor, in case the entry was replaced in between; the open
    // itself does not wait, so a FIFO put there in between cannot hold the program.
    struct stat st {};
    require(::stat(path.c_str(), &st), HostOp::open);
    if (int e = notRegular(st.st_mode)) throw HostError{e, HostOp::open};
    HostFile f = openRegularDescriptor(path, forWriting ? O_RDWR : O_RDONLY, st);
    require(::fcntl(f.fd(), F_SETFL, ::fcntl(f.fd(), F_GETFL) & ~O_NONBLOCK), HostOp::open);
    return f.release();
}

bool HostIo::writableTarget(const fs::path& target) const {
    const fs::path name = target.filename();
    if (!target.is_absolute() || name.empty() || name == "." || name == "..") return false;
    std::error_code ec;
    const fs::path folder = fs::canonical(target.parent_path(), ec);
    if (ec || !fs::is_directory(folder, ec)) return false;
    if (roots_.empty()) return true;
    for (const fs::path& root : roots_) {
        auto [r, f] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
        if (r == root.end()) return true;
    }
    return false;
}

void HostIo::clearTemporariesOnce(const fs::path& folder) const {
    if (cleared_.insert(folder.string()).second) clearSaveTemporaries(folder);
}

std::vector<uint8_t> HostIo::readAll(const fs::path& path) const {
    HostFile f(openRegular(path));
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

namespace {

// Opens a file a listing or a look-up has just shown to be a regular file, and checks on
// the descriptor that it still is one; its length at the open goes to `size`.
HostFile openListed(const HostIo& io, const fs::path& path, uint64_t& size) {
    io.check(HostOp::open, path);
    struct stat st {};
    HostFile f = openRegularDescriptor(path, O_RDONLY, st);
    io.check(HostOp::read, path);
    size = static_cast<uint64_t>(st.st_size);
    return f;
}

}  // namespace

size_t HostIo::readListedFile(const fs::path& path, std::span<uint8_t> into) const {
    uint64_t size = 0;
    HostFile f = openListed(*this, path, size);
    // O_NONBLOCK means nothing to a regular file's reads, so it stays set.  No more than
    // the file holds is asked for, so a short file takes one read, not a second at its end.
    return readAt(f.fd(), 0,
                  into.first(static_cast<size_t>(std::min<uint64_t>(size, into.size()))));
}

std::vector<uint8_t> HostIo::readListedFile(const fs::path& path) const {
    uint64_t size = 0;
    HostFile f = openListed(*this, path, size);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // What the file held at its open, in one read: bytes written to it since are not
    // waited for (as a read that had reached them first would not have).
    bytes.resize(readAt(f.fd(), 0, bytes));
    return bytes;
}

void HostIo::writeAll(int fd, std::span<const uint8_t> bytes, const fs::path& path) const {
    check(HostOp::write, path);
    while (!bytes.empty()) {
        ssize_t n = write_ ? write_(fd, bytes.data(), bytes.size())
                           : ::write(fd, bytes.data(), bytes.size());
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
        // End of file is not an error here: the caller gets a short count. Asking for 128 bytes at
        // offset 100 of a 150-byte file returns 50.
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
    // Without this test, self-assignment would close the descriptor and then keep its number.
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

uint64_t HostFile::sizeOf(int fd) {
    struct stat st {};
    HostIo::require(::fstat(fd, &st), HostOp::read);
    return static_cast<uint64_t>(st.st_size);
}

bool isSaveTemporary(const std::string& name) {
    static constexpr std::string_view prefix = ".korv-save-";
    return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

int clearSaveTemporaries(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!isSaveTemporary(e->d_name)) continue;
        const int fd =
            ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A lock that can be had means no save holds it any more: its program is gone.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(::dirfd(dir), e->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

AtomicFile::AtomicFile(const HostIo& io, fs::path target, std::span<const uint8_t> initial)
    : AtomicFile(
          io,
          [&] {
              // Nothing is created for a name that is no file in a drive's folder (an empty
              // path would put the temporary file in the program's working directory).
              if (!io.writableTarget(target)) throw HostError{EINVAL, HostOp::create};
              io.check(HostOp::create, target);
              io.clearTemporariesOnce(target.parent_path());
              return std::move(target);
          }(),
          initial, prepared) {}

AtomicFile::AtomicFile(const HostIo& io, fs::path target, std::span<const uint8_t> initial,
                       Prepared)
    : io_(io), target_(std::move(target)) {
    // A leading dot keeps the temporary file out of every DOS listing.
    std::string pattern = (target_.parent_path() / ".korv-save-XXXXXX").string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    HostIo::require(fd, HostOp::create);
    file_ = HostFile(fd);
    temp_ = pattern;
    try {
        // Held until the save is over: clearSaveTemporaries leaves a locked file alone.
        lock_ = HostFile(::open(temp_.c_str(), O_RDONLY | O_CLOEXEC));
        if (lock_.fd() >= 0) ::flock(lock_.fd(), LOCK_EX | LOCK_NB);
        struct stat old {};
        ::fchmod(fd, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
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
    // The hook is given the target, not the temporary name. The size grows only after all bytes
    // are written.
    io_.writeAll(file_.fd(), bytes, target_);
    size_ += bytes.size();
}

void AtomicFile::commit(Durability durability) {
    io_.check(HostOp::sync, target_);
    // A file system without a flush (EINVAL) has nothing more to wait for.
    if (durability == Durability::synced && ::fsync(file_.fd()) != 0 && errno != EINVAL)
        throw HostError{errno, HostOp::sync};
    // Closed before the rename, and its result checked: a file system that writes only
    // now (over a network, say) reports a failed write here, and the old file stays.
    io_.check(HostOp::close, target_);
    HostIo::require(::close(file_.release()), HostOp::close);
    io_.rename(temp_, target_);
    done_ = true;
    // The rename is an entry of the folder: a save that waits for the disk waits for
    // that too, or a power cut could bring back the old picture under its name.
    if (durability == Durability::synced) {
        HostFile folder(::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.fd() >= 0 && ::fsync(folder.fd()) != 0 && errno != EINVAL)
            throw HostError{errno, HostOp::sync};
    }
}

void replaceFile(const HostIo& io, const fs::path& target, std::span<const uint8_t> bytes,
                 Durability durability) {
    AtomicFile save(io, target, bytes);
    save.commit(durability);
}

int replaceFile(const fs::path& target, std::span<const uint8_t> bytes,
                Durability durability) noexcept {
    try {
        const HostIo io;
        replaceFile(io, target, bytes, durability);
        return 0;
    } catch (const HostError& e) {
        return e.errnoValue ? e.errnoValue : EIO;
    } catch (...) {
        return ENOMEM;
    }
}

}  // namespace korv
