#pragma once
// Host file I/O under the emulated DOS: plain POSIX calls that report failures as
// HostError{errno}, a fault hook so tests can make the next write fail with ENOSPC,
// the atomic save (temporary file in the same directory, renamed over the old one on
// commit) that keeps the old file whole when a save fails, and `replaceFile`, the one
// place every writer of the program (and of its hosts and tools) replaces a file whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace korv {

enum class HostOp { open, create, read, write, sync, close, rename, remove, makeDir, removeDir };

struct HostError {
    int errnoValue;
    HostOp op;
};

// Runs every host call the DOS layer makes, first asking the fault hook whether the
// call should fail (the hook returns an errno, or 0 to let the call go ahead).
class HostIo {
  public:
    using FaultHook = std::function<int(HostOp op, const std::filesystem::path& path)>;

    // The raw write(2) a save makes; a test puts a disk that fills up in its place.
    using WriteCall = std::function<long(int fd, const void* bytes, size_t count)>;

    void setFaultHook(FaultHook hook) { hook_ = std::move(hook); }
    void setWriteCall(WriteCall call) { write_ = std::move(call); }
    // The folders a save may write into (the drives' roots and everything under them).
    // With none given any absolute path is allowed (the hosts' own files).
    void addRoot(const std::filesystem::path& canonicalRoot) { roots_.push_back(canonicalRoot); }
    // True when `target` names an entry (not "." or "..") in an existing folder inside
    // one of the roots; the folder is checked as it is on the disk, links resolved.
    bool writableTarget(const std::filesystem::path& target) const;
    // clearSaveTemporaries for a folder the first time this program writes into it.
    void clearTemporariesOnce(const std::filesystem::path& folder) const;
    // One-shot: the next call of kind `op` fails with `errnoValue`.
    void failNext(HostOp op, int errnoValue);
    // For a save of `target` that another thread then writes with AtomicFile::prepared
    // (after its own writableTarget check): the fault hook asked for every call the save
    // makes, in their order (create, write, sync, close, rename), and the folder's
    // temporaries cleared.  Throws the HostError the save would have failed with.
    void prepareSave(const std::filesystem::path& target) const;
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // Throws HostError{e, op} when the hook injects a fault for this call.
    void check(HostOp op, const std::filesystem::path& path) const;
    // Throws HostError{errno, op} when `result` is negative.
    static void require(long result, HostOp op);

    int openFile(const std::filesystem::path& path, int flags) const;
    // Opens an existing file for reading (with O_RDWR when `forWriting`).  Only a regular
    // file is opened: a FIFO, device, socket or directory is refused at once, before an
    // open that could wait for a writer (HostError EISDIR for a directory, ENOTSUP for
    // the rest).
    int openRegular(const std::filesystem::path& path, bool forWriting = false) const;
    std::vector<uint8_t> readAll(const std::filesystem::path& path) const;
    // Reads the first into.size() bytes of a file that a listing has just shown to be a
    // regular file (so no look before the open: the open does not wait, and the type is
    // checked again on the descriptor, as openRegular does) straight into `into`; the
    // number of bytes read, fewer when the file is shorter.
    size_t readListedFile(const std::filesystem::path& path, std::span<uint8_t> into) const;
    // All such a file holds at its open, in one read.
    std::vector<uint8_t> readListedFile(const std::filesystem::path& path) const;
    void writeAll(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& path) const;
    size_t readAt(int fd, uint64_t offset, std::span<uint8_t> into) const;
    void writeAt(int fd, uint64_t offset, std::span<const uint8_t> bytes,
                 const std::filesystem::path& path) const;
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
    void remove(const std::filesystem::path& path) const;
    void makeDir(const std::filesystem::path& path) const;
    void removeDir(const std::filesystem::path& path) const;

  private:
    FaultHook hook_;
    WriteCall write_;
    std::vector<std::filesystem::path> roots_;
    mutable std::set<std::string> cleared_;
};

// A file name a save in progress uses for its temporary file, ".korv-save-" and six
// characters: hidden from every DOS listing.
bool isSaveTemporary(const std::string& fileName);

// Removes the temporary files of saves that were killed before they finished from one
// folder.  A save holds a lock on its temporary file while it runs, so the file of a
// save still in progress (in this program or another) is left alone; nothing but a
// regular file named as a temporary is ever removed.  Returns how many were removed.
int clearSaveTemporaries(const std::filesystem::path& folder);

// An open host file descriptor, closed on destruction.
class HostFile {
  public:
    HostFile() = default;
    explicit HostFile(int fd) : fd_(fd) {}
    HostFile(HostFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    HostFile& operator=(HostFile&& o) noexcept;
    ~HostFile();
    int fd() const { return fd_; }
    // Gives the descriptor up (the caller closes it).
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    uint64_t size() const { return sizeOf(fd_); }
    static uint64_t sizeOf(int fd);

  private:
    int fd_ = -1;
};

// How far a committed save waits for the disk.  `synced`: the bytes are on the disk before
// the new file takes the old one's name (a save the user asked for).  `writeBack`: the
// rename follows the last write at once; the old file is still replaced whole (a crash
// of the program loses nothing), and the kernel writes the bytes out in its own time
// (starting that writing from here costs a disk request, as much as the rest of the save).  The
// automatic backup uses it, so that it does not hold up the key that triggers it for a disk's
// flush.
// `inPlace`: for a file of at most one page (4096 bytes) that is already there as a regular
// file, one write over its first bytes (and a cut to the new length when it was longer);
// a new file is made as `writeBack` makes it.  A write of one page is never torn by the
// program's end (the kernel copies a page whole or not at all), so the file is still the
// old one or the new one, and no rename is needed: replacing a file by a rename starts the
// disk's writing of it at once on ext4, which a write over the old bytes does not.  The
// big picture's tile files use it, so that a view move costs no more than its writes.
// `background`: as `writeBack`, written by the background writer when the program has
// one running (see Dos::setBackgroundSaves), so that the key that made it does not wait
// for the file's writing at all; a failure is taken up later (Dos::takeSaveFailures).
enum class Durability { synced, writeBack, inPlace, background };

// The largest file a Durability::inPlace save overwrites in place.
inline constexpr size_t inPlaceLimit = 4096;

// A save in progress: bytes go to a temporary file beside the target; commit() makes
// them the target in one rename, and destruction without commit() removes the
// temporary file, so the file that was there before stays as it was.
class AtomicFile {
  public:
    // `initial` is written first (the old contents when appending).
    AtomicFile(const HostIo& io, std::filesystem::path target, std::span<const uint8_t> initial);
    // The same for a target HostIo::prepareSave checked already (on another thread).
    struct Prepared {};
    static constexpr Prepared prepared{};
    AtomicFile(const HostIo& io, std::filesystem::path target, std::span<const uint8_t> initial,
               Prepared);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    void write(std::span<const uint8_t> bytes);
    void commit(Durability durability = Durability::synced);
    // The temporary file's descriptor, for a save that writes in place (random access).
    int fd() const { return file_.fd(); }
    uint64_t size() const { return size_; }
    const std::filesystem::path& target() const { return target_; }

  private:
    const HostIo& io_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    HostFile file_;
    HostFile lock_;  // a second descriptor holding the lock that marks the save as running
    uint64_t size_ = 0;
    bool done_ = false;
};

// Writes `bytes` as `target`, whole or not at all, through an AtomicFile: a temporary
// file beside the target, synced when asked, closed with its result checked, renamed over
// the target.  Throws HostError; on a failure the target is as it was and the temporary
// file is gone.
void replaceFile(const HostIo& io, const std::filesystem::path& target,
                 std::span<const uint8_t> bytes, Durability durability = Durability::synced);
// The same for a caller outside the emulated DOS: 0 when done, otherwise the errno of
// the call that failed.
int replaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                Durability durability = Durability::synced) noexcept;

}  // namespace korv
