#include "home.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace korv {

namespace fs = std::filesystem;

fs::path homeDirectory(const std::string& homeOption) {
    if (!homeOption.empty()) return homeOption;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "korvantelix";  // relative values are ignored
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "korvantelix";
}

namespace {

long defaultWriter(int fd, const void* bytes, size_t count) {
    return static_cast<long>(::write(fd, bytes, count));
}

// The program's shipped files are the ones with DOS names (upper case): the message and
// help files and the fill data.  The sources they are made from (README.md, *.py) stay.
bool shippedFile(const fs::directory_entry& e) {
    if (!e.is_regular_file()) return false;
    std::string name = e.path().filename().string();
    for (char c : name)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

// The fill data (pattern strip, tile sheet) and the demo command files are read from the
// data drive B:.
bool fillData(const fs::path& file) {
    std::string ext = file.extension().string();
    return ext == ".IMG" || ext == ".TIL" || ext == ".MAC";
}

[[noreturn]] void fail(const std::string& what, const fs::path& p, int error) {
    throw fs::filesystem_error(what, p, std::error_code(error, std::generic_category()));
}

std::vector<char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read", p, errno ? errno : EIO);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) fail("cannot read", p, EIO);
    return bytes;
}

// Writes `bytes` as `to` whole or not at all: into a temporary name beside it, flushed
// to the disk, then renamed over it.  On a failure the temporary file is removed and the
// error names its real cause (ENOSPC: "No space left on device").
void writeWhole(const std::vector<char>& bytes, const fs::path& to, const SeedWriter& write) {
    const fs::path temporary = to.parent_path() / (to.filename().string() + ".seeding");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot create", temporary, errno);
    size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const long n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), to.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail("cannot seed", to, error);
    }
}

// What was seeded, as "drive/NAME size" lines in the home (outside every drive, so the
// program never sees it): a file whose size is still the one seeded was not edited.
using SeedRecord = std::map<std::string, std::uintmax_t>;

SeedRecord readRecord(const fs::path& file) {
    SeedRecord r;
    std::ifstream in(file);
    std::string name;
    std::uintmax_t size;
    while (in >> name >> size) r[name] = size;
    return r;
}

void writeRecord(const fs::path& file, const SeedRecord& r, const SeedWriter& write) {
    std::ostringstream text;
    for (const auto& [name, size] : r) text << name << ' ' << size << '\n';
    const std::string s = text.str();
    writeWhole(std::vector<char>(s.begin(), s.end()), file, write);
}

// A copy cut short by an earlier seeding: not larger, and every byte as shipped.
bool cutShort(const fs::path& file, const std::vector<char>& shipped) {
    std::error_code ec;
    if (fs::file_size(file, ec) >= shipped.size() || ec) return false;
    const std::vector<char> have = readAll(file);
    return std::equal(have.begin(), have.end(), shipped.begin());
}

// The record's entry that says the program made the drive folder itself.
std::string ownKey(char letter) { return std::string(1, letter) + "/"; }

// Whether the file at `to` must be (re)seeded from the shipped bytes.  A missing file is,
// in a drive folder the program made; a folder made by hand keeps what it lacks.
bool needsSeeding(const fs::path& to, char letter, const std::string& key,
                  const std::vector<char>& shipped, const SeedRecord& record) {
    std::error_code ec;
    if (!fs::exists(to, ec)) return record.count(ownKey(letter)) != 0;
    const std::uintmax_t size = fs::file_size(to, ec);
    if (ec || size == shipped.size()) return false;
    const auto seeded = record.find(key);
    if (seeded != record.end()) return seeded->second == size;  // not edited since: renew it
    return cutShort(to, shipped);
}

// The desktop's pictures folder: $XDG_PICTURES_DIR, else the one user-dirs.dirs names,
// else ~/Pictures when it is there.  None when it is the home folder itself (how the
// desktop says it has no pictures folder) or cannot be found.
std::optional<fs::path> picturesFolder() {
    const char* homeVar = std::getenv("HOME");
    const std::string userHome = homeVar ? homeVar : "";
    std::string named;
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') named = env;
    if (named.empty() && !userHome.empty()) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const fs::path dirs = (config && *config == '/' ? fs::path(config) : fs::path(userHome) / ".config") /
                              "user-dirs.dirs";
        std::ifstream in(dirs);
        std::string line;
        const std::string key = "XDG_PICTURES_DIR=\"";
        while (std::getline(in, line)) {
            if (line.rfind(key, 0) != 0) continue;
            std::string value = line.substr(key.size());
            value = value.substr(0, value.find('"'));
            if (value.rfind("$HOME", 0) == 0) value = userHome + value.substr(5);
            if (!value.empty() && value[0] == '/') named = value;
        }
    }
    if (named.empty() && !userHome.empty()) {
        std::error_code ec;
        const fs::path pictures = fs::path(userHome) / "Pictures";
        if (fs::is_directory(pictures, ec)) named = pictures.string();
    }
    if (named.empty()) return std::nullopt;
    const fs::path folder = fs::path(named).lexically_normal();
    if (!userHome.empty() && folder == fs::path(userHome).lexically_normal()) return std::nullopt;
    if (folder.relative_path().empty()) return std::nullopt;  // the root
    return folder;
}

// The record of a drive the home keeps outside itself: "B /path" in drives.lst.
std::optional<fs::path> recordedDrive(const fs::path& home, char letter) {
    std::ifstream in(home / "drives.lst");
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 3 && line[0] == letter && line[1] == ' ' && line[2] == '/')
            return fs::path(line.substr(2));
    return std::nullopt;
}

// Where the home keeps the drive the pictures are saved on (B:).  A home that exists
// keeps its own B (or the folder recorded for it); a new one puts it in the desktop's
// pictures folder, where a file manager shows it, and records that choice.
fs::path pictureDrive(const fs::path& home, const SeedWriter& write) {
    if (std::optional<fs::path> recorded = recordedDrive(home, 'B')) return *recorded;
    const fs::path own = home / "B";
    std::error_code ec;
    if (fs::exists(own, ec) || fs::exists(home / "C", ec)) return own;
    const std::optional<fs::path> pictures = picturesFolder();
    if (!pictures) return own;
    const fs::path drive = *pictures / "KORVANTELIX";
    fs::create_directories(home);
    const std::string record = "B " + drive.string() + "\n";
    writeWhole(std::vector<char>(record.begin(), record.end()), home / "drives.lst", write);
    return drive;
}

}  // namespace

void seedDrive(char letter, const fs::path& dir, const fs::path& dataDir, const fs::path& home,
               const SeedWriter& write) {
    std::error_code missing;
    if (!fs::is_directory(dataDir, missing)) return;
    const fs::path recordFile = home / "seeded.lst";
    SeedRecord record = readRecord(recordFile);
    // A drive folder not there yet is the program's own: that goes into the record before
    // the folder is made, so that a start cut short anywhere later seeds it again.
    if (!fs::exists(dir)) {
        record[ownKey(letter)] = 0;
        writeRecord(recordFile, record, write);
    }
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(dataDir)) {
        if (!shippedFile(e)) continue;
        if (letter == 'B' && !fillData(e.path())) continue;
        const fs::path to = dir / e.path().filename();
        const std::string key = std::string(1, letter) + "/" + e.path().filename().string();
        const std::vector<char> shipped = readAll(e.path());
        if (needsSeeding(to, letter, key, shipped, record)) {
            writeWhole(shipped, to, write);
        } else if (record.count(key) != 0 || !fs::exists(to) ||
                   fs::file_size(to) != shipped.size()) {
            continue;  // known, missing from a folder made by hand, or the user's own
        }
        record[key] = shipped.size();
        writeRecord(recordFile, record, write);  // after each file: a later failure keeps it
    }
}

std::map<char, fs::path> prepareDrives(const fs::path& home,
                                       const std::vector<std::pair<char, std::string>>& mapped,
                                       const fs::path& dataDir, bool picturesWhereUsersLook) {
    std::map<char, fs::path> drives;
    for (char letter : {'A', 'B', 'C'}) drives[letter] = home / std::string(1, letter);
    const bool bMapped = std::any_of(mapped.begin(), mapped.end(),
                                     [](const auto& m) { return m.first == 'B'; });
    if (picturesWhereUsersLook && !bMapped) drives['B'] = pictureDrive(home, defaultWriter);
    const fs::path ownB = drives['B'];
    for (const auto& [letter, dir] : mapped) drives[letter] = dir;
    for (const auto& [letter, dir] : drives) {
        bool own = dir == home / std::string(1, letter) || (letter == 'B' && dir == ownB);
        if (!own) {
            if (!fs::is_directory(dir))
                throw fs::filesystem_error("drive " + std::string(1, letter) + ": is no folder",
                                           dir, std::make_error_code(std::errc::not_a_directory));
            continue;
        }
        fs::create_directories(home);
        if (letter == 'C' || letter == 'B') {
            seedDrive(letter, dir, dataDir, home);
        } else {
            fs::create_directories(dir);
        }
    }
    return drives;
}

}  // namespace korv
