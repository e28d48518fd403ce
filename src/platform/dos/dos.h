#pragma once
// The emulated DOS: drive letters mapped to host directories, a current drive and a
// current directory per drive, 8.3 names resolved to host paths, and the directory
// search.  A name never reaches outside its drive's directory: ".." stops at the drive
// root, host absolute paths are bad names, and symbolic links that lead out of the
// root are refused.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/runtime_error.h"
#include "dos/background_saves.h"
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

    // The host calls, once every background save is written (see settleSaves).
    HostIo& io() {
        settleSaves();
        return io_;
    }
    const HostIo& io() const {
        settleSaves();
        return io_;
    }
    ErrorContext& errors() const { return errors_; }
    // Raises the BASIC error for a failed host call.
    [[noreturn]] void raiseHost(const HostError& e) const;
    // The same, as the operation at `location` raised it.
    [[noreturn]] void raiseHostAt(const HostError& e, int location) const;

    // The background writer (BackgroundSaves) for the saves made with
    // Durability::background, while the program runs its keys; off, or without threads,
    // those saves are written at once as Durability::writeBack.
    // Turning it on starts the writer at once: making a thread takes tens of
    // microseconds, which the first backup's key would otherwise wait for.
    void setBackgroundSaves(bool on) {
        backgroundSaves_ = on && BackgroundSaves::available();
        if (backgroundSaves_) saves().startWriter();
    }
    bool backgroundSaves() const { return backgroundSaves_; }
    // Every file service begins here: it waits until the background writer has written
    // all it was given, so that no open, listing, delete, rename or other save can see a
    // file it is still writing, and takes the outcomes over (a failure is kept for
    // takeSaveFailures).  Does nothing while a SavingInBackground scope is open.
    void settleSaves() const;
    // What a save handed to the background writer said about itself: the DOS name it was
    // made for, the operation that was running (the error's location) and whether its
    // failure is to be shown (a quiet one is only noted, like the history file's).
    struct SaveTag {
        std::string dosName;
        int location = 0;
        bool quiet = false;
    };
    struct SaveFailure {
        SaveTag tag;
        HostError error;
    };
    // The failures of the background saves written so far, in their order; first waits
    // until every whole save handed over is written (not a streamed one, which may go on).
    std::vector<SaveFailure> takeSaveFailures();
    // Hands a whole file to the background writer, `target` resolved already; the fault
    // hook and the folder checks are run here (a fault found here is kept as the save's
    // failure, as if the writer had met it).
    void saveInBackground(const ResolvedName& target, std::vector<uint8_t> bytes, SaveTag tag);
    // The same for a file the writer codes as it writes it (a host path of the drives).
    void saveStreamedInBackground(const std::filesystem::path& target,
                                  BackgroundSaves::Producer produce, SaveTag tag);
    // While one is open the file services do not wait for the background writer: the
    // saves being handed to it look up their own names, which its writing cannot change
    // the meaning of (a write replaces the file of that same name).
    class SavingInBackground {
      public:
        explicit SavingInBackground(const Dos& dos) : dos_(dos) { ++dos_.deferred_; }
        ~SavingInBackground() { --dos_.deferred_; }
        SavingInBackground(const SavingInBackground&) = delete;
        SavingInBackground& operator=(const SavingInBackground&) = delete;

      private:
        const Dos& dos_;
    };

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

    // The folder change of a background save, taken over when its outcome comes.
    struct LaterSave {
        SaveTag tag;
        FolderStamp stamp;
        std::filesystem::path hostDir;
        std::string hostName;  // empty: no folder index to keep
    };
    void absorbSaveOutcomes() const;
    BackgroundSaves& saves() const;
    void folderChangedAt(const FolderStamp& before, const std::filesystem::path& hostDir,
                         const std::string& hostName, int64_t sec, int64_t nsec) const;

    ErrorContext& errors_;
    HostIo io_;
    bool backgroundSaves_ = false;
    mutable int deferred_ = 0;
    mutable std::unique_ptr<BackgroundSaves> saves_;  // made at the first background save
    mutable std::unordered_map<uint64_t, LaterSave> laterSaves_;
    mutable std::vector<SaveFailure> saveFailures_;
    std::array<std::optional<Drive>, 26> drives_;
    int currentDrive_ = 2;
    DeviceStream* printer_ = nullptr;

    // The private search state of find first / find next: one search at a time.
    std::vector<DirEntry> searchHits_;
    size_t searchNext_ = 0;
    DirEntry found_;
};

}  // namespace korv
