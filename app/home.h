#pragma once
// Where the emulated drives live on the host: A:, B: and C: as folders of one home
// (C: is the start directory), each replaceable by --drive.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korv {

// --home, else $XDG_DATA_HOME/korvantelix, else ~/.local/share/korvantelix.
std::filesystem::path homeDirectory(const std::string& homeOption);

// The folder of every drive: home/A, home/B, home/C, with the --drive mappings over them.
// With `picturesWhereUsersLook` (the home the program chose, not --home), a new home puts
// B:, the drive the pictures are saved on, into the desktop's pictures folder as
// KORVANTELIX ($XDG_PICTURES_DIR, the folder user-dirs.dirs names, or ~/Pictures when
// it is there) and records it in drives.lst; a home that exists keeps its B.
// Creates the home folders that are used and seeds C (and B with the fill data) from the
// files of `dataDir` (see seedDrive).  Throws std::filesystem::filesystem_error when that
// fails, naming the real cause.
std::map<char, std::filesystem::path> prepareDrives(
    const std::filesystem::path& home, const std::vector<std::pair<char, std::string>>& mapped,
    const std::filesystem::path& dataDir, bool picturesWhereUsersLook = false);

// The write the seeding uses (::write; a test gives one that fails like a full disk).
using SeedWriter = std::function<long(int fd, const void* bytes, size_t count)>;

// Seeds one of the home's own drives, making its folder `dir` when it is not there: each
// shipped file that is missing (from a folder the program made), was cut short by an
// earlier seeding, or is still as an earlier seeding left it while the shipped one
// changed, is copied whole or not at all (a temporary name, then renamed).  A record in
// the home (seeded.lst: the folders made, name and size of each file seeded) tells a
// file the user edited, which is never overwritten.
void seedDrive(
    char letter, const std::filesystem::path& dir, const std::filesystem::path& dataDir,
    const std::filesystem::path& home,
    const SeedWriter& write = [](int fd, const void* b, size_t n) {
        return static_cast<long>(::write(fd, b, n));
    });

// --reseed: puts the shipped files back into the home's own drives C: and B: (a drive that
// --drive maps elsewhere is left alone).  A shipped file that is missing, cut short, or
// still as an earlier seeding left it is restored at once.  One that differs from the
// shipped file and was changed since (edited, or saved over by a picture or a macro) is
// restored only when `ask` says yes to its question; its contents are kept first in
// HOME/replaced/<drive>/<NAME>, so nothing is lost.  Returns one line for each file it
// restored or kept, for the user.  Throws std::filesystem::filesystem_error like
// prepareDrives.
using ReseedQuestion = std::function<bool(const std::string& question)>;
std::vector<std::string> reseedHome(const std::filesystem::path& home,
                                    const std::vector<std::pair<char, std::string>>& mapped,
                                    const std::filesystem::path& dataDir,
                                    const ReseedQuestion& ask);

// The pictures folder a user-dirs.dirs text names (its last XDG_PICTURES_DIR line, with
// $HOME standing for `userHome`), or "" when it names none that is an absolute path.
std::string picturesDirOfUserDirs(const std::string& text, const std::string& userHome);

// The folder a drives.lst text records for drive `letter` ("B /path"), if any.
std::optional<std::filesystem::path> driveOfRecord(const std::string& text, char letter);

}  // namespace korv
