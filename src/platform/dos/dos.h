#pragma once
// The emulated DOS: drive letters mapped to host directories, a current drive and a
// current directory per drive, 8.3 names resolved to host paths, and the directory
// search.  A name never reaches outside its drive's directory: ".." stops at the drive
// root, host absolute paths are bad names, and symbolic links that lead out of the
// root are refused.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/runtime_error.h"
#include "dos/dos_name.h"
#include "dos/host_io.h"

namespace korv {

// Attribute bits of a directory entry.
namespace attr {
inline constexpr uint8_t readOnly = 0x01;
inline constexpr uint8_t hidden = 0x02;
inline constexpr uint8_t system = 0x04;
inline constexpr uint8_t volumeLabel = 0x08;
inline constexpr uint8_t directory = 0x10;
inline constexpr uint8_t archive = 0x20;
}  // namespace attr

// One entry as find first / find next report it.
struct DirEntry {
    std::string name;  // "NAME.EXT", or "NAME" without an extension; "." and ".." too
    uint32_t size = 0;
    uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
    uint16_t date = 0;  // bits 15-9 year - 1980, 8-5 month, 4-0 day
    uint8_t attribute = 0;
    std::filesystem::path hostPath;
};

// A byte stream behind a device name (the printer behind "LPT1:").
class DeviceStream {
  public:
    virtual ~DeviceStream() = default;
    virtual void write(std::span<const uint8_t> bytes) = 0;
};

// How a name is going to be used: a file to open, a search pattern, or a directory.
enum class NameUse { file, pattern, directory };

// A DOS name turned into the host path the file services use.
struct ResolvedName {
    int drive = 0;                   // 0 = A:
    std::vector<std::string> dir;    // DOS directory components from the root
    DosName name;                    // the last component; empty for a bare directory
    std::filesystem::path hostDir;   // the existing host directory holding it
    std::filesystem::path hostPath;  // the existing entry, or hostDir / "NAME.EXT"
    bool exists = false;             // an entry of that name is there
    bool isDirectory = false;        // ... and it is a directory
    bool printer = false;            // the name is the printer device LPT1
};

class Dos {
  public:
    explicit Dos(ErrorContext& errors) : errors_(errors) {}

    // Maps a drive letter to an existing host directory; false when it is not one.
    bool mapDrive(char letter, const std::filesystem::path& hostDir);
    bool isMapped(int drive) const;
    int currentDrive() const { return currentDrive_; }
    char currentDriveLetter() const { return static_cast<char>('A' + currentDrive_); }
    // The drive numbered (code AND 31) - 1, so "a" and "A" both mean drive A; a letter
    // that is not mapped leaves the current drive as it is (as DOS does).
    void selectDrive(char letter);
    // The current directory of a drive: "SUB\DIR", "" in the root.
    std::string currentDirectory(int drive) const;

    // The directory commands; errors 76 (missing path), 75 (exists / not empty / in use),
    // 64 (bad name).
    void changeDirectory(std::string_view path);
    void makeDirectory(std::string_view path);
    void removeDirectory(std::string_view path);

    // A DOS name relative to the current drive and directory.  Raises 64 for a bad name,
    // 76 for a missing or unmapped path, 68 for a device other than LPT1.
    ResolvedName resolve(std::string_view name, NameUse use) const;
    // The entries of a resolved pattern's directory that match it, sorted by name.
    // Normal files always; hidden, system and directories only when asked for.
    std::vector<DirEntry> search(const ResolvedName& pattern, int attribute) const;

    // Machine-level services with result codes instead of errors.  Text after a
    // character 0 is ignored, as the callers end their strings with one.
    int changeDirectoryService(std::string_view path);       // 0 done, 1 failed
    int currentDirectoryService(std::string& buffer) const;  // writes dir + "\0"; its length
    int findFirst(std::string_view pattern, int attribute);  // 0 found, DOS code, -1 empty
    int findNext();                                          // 0 found, 18 no more files
    int foundName(std::string& buffer) const;                // characters copied, -1 short
    const DirEntry& found() const { return found_; }

    void attachPrinter(DeviceStream* printer) { printer_ = printer; }
    DeviceStream* printer() const { return printer_; }

    // A change this program makes itself to a host folder (a file made or replaced by a
    // rename) keeps the folder's name index: folderStamp() before the change says whether
    // the kept index matches the folder, folderChanged() after it takes the folder's new
    // time over and adds the entry's name.  Without it every change would make the next
    // look-up of a missing name read the whole folder again.
    struct FolderStamp {
        bool current = false;
    };
    FolderStamp folderStamp(const std::filesystem::path& hostDir) const;
    void folderChanged(const FolderStamp& before, const std::filesystem::path& hostDir,
                       const std::string& hostName) const;

    HostIo& io() { return io_; }
    const HostIo& io() const { return io_; }
    ErrorContext& errors() const { return errors_; }
    // Raises the BASIC error for a failed host call.
    [[noreturn]] void raiseHost(const HostError& e) const;

  private:
    struct Drive {
        std::filesystem::path root;  // canonical
        std::vector<std::string> cwd;
    };

    const Drive& drive(int d) const { return *drives_[static_cast<size_t>(d)]; }
    std::filesystem::path hostDirOf(const Drive& d, const std::vector<std::string>& dir) const;
    std::optional<std::filesystem::path> findEntry(
        const Drive& d, const std::filesystem::path& hostDir, const DosName& name,
        std::filesystem::file_type* type = nullptr) const;
    bool insideRoot(const Drive& d, const std::filesystem::path& p) const;
    std::optional<std::filesystem::path> spelledOtherwise(const std::filesystem::path& hostDir,
                                                          const DosName& name,
                                                          bool again = true) const;

    // The DOS names of one host folder's entries with their host spellings, read once and
    // used again while the folder is unchanged (same inode and modification time), so that
    // looking up a name that is not there costs one stat instead of a read of the folder.
    struct NameIndex {
        uint64_t device = 0, inode = 0;
        int64_t mtimeSec = 0, mtimeNsec = 0;
        std::unordered_map<std::string, std::string> hostNames;  // DOS text -> host name
    };
    mutable std::unordered_map<std::string, NameIndex> nameIndex_;

    ErrorContext& errors_;
    HostIo io_;
    std::array<std::optional<Drive>, 26> drives_;
    int currentDrive_ = 2;
    DeviceStream* printer_ = nullptr;

    // The private search state of find first / find next: one search at a time.
    std::vector<DirEntry> searchHits_;
    size_t searchNext_ = 0;
    DirEntry found_;
};

}  // namespace korv
