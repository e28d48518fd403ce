#include "home.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "dos/host_io.h"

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
    HostIo io;
    io.setWriteCall(write);
    try {
        std::error_code ec;
        replaceFile(io, fs::absolute(to, ec),
                    {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const HostError& e) {
        fail("cannot seed", to, e.errnoValue);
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
std::string ownKey(char letter) {
    return std::string(1, letter) + "/";
}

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
        const fs::path dirs =
            (config && *config == '/' ? fs::path(config) : fs::path(userHome) / ".config") /
            "user-dirs.dirs";
        std::ifstream in(dirs);
        named = picturesDirOfUserDirs(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            userHome);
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
    return driveOfRecord(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), letter);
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
    const bool bMapped =
        std::any_of(mapped.begin(), mapped.end(), [](const auto& m) { return m.first == 'B'; });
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

std::vector<std::string> reseedHome(const fs::path& home,
                                    const std::vector<std::pair<char, std::string>>& mapped,
                                    const fs::path& dataDir, const ReseedQuestion& ask) {
    std::vector<std::string> said;
    const SeedWriter plainWrite = [](int fd, const void* b, size_t n) {
        return static_cast<long>(::write(fd, b, n));
    };
    const fs::path recordFile = home / "seeded.lst";
    for (char letter : {'C', 'B'}) {
        const bool elsewhere = std::any_of(mapped.begin(), mapped.end(),
                                           [&](const auto& m) { return m.first == letter; });
        if (elsewhere || !fs::is_directory(dataDir)) continue;
        const fs::path dir = home / std::string(1, letter);
        fs::create_directories(dir);
        SeedRecord record = readRecord(recordFile);
        // In the order of their names, so that what is said reads the same every time.
        std::vector<fs::directory_entry> shipped;
        for (const auto& e : fs::directory_iterator(dataDir))
            if (shippedFile(e) && (letter != 'B' || fillData(e.path()))) shipped.push_back(e);
        std::sort(shipped.begin(), shipped.end(),
                  [](const auto& a, const auto& b) { return a.path() < b.path(); });
        for (const auto& e : shipped) {
            const std::string name = e.path().filename().string();
            const fs::path to = dir / name;
            const std::string key = std::string(1, letter) + "/" + name;
            const std::string shown = std::string(1, letter) + ":" + name;
            const std::vector<char> shippedBytes = readAll(e.path());
            std::error_code ec;
            const bool there = fs::exists(to, ec);
            if (there && !fs::is_regular_file(to, ec)) {
                said.push_back(shown + ": kept (not a file; remove it by hand)");
                continue;
            }
            std::vector<char> have;
            if (there) have = readAll(to);
            if (there && have == shippedBytes) continue;
            const auto seeded = record.find(key);
            const bool unedited = !there ||
                                  (seeded != record.end() && seeded->second == have.size()) ||
                                  cutShort(to, shippedBytes);
            if (!unedited) {
                if (!ask(shown + " differs from the shipped file: put the shipped one back?")) {
                    said.push_back(shown + ": kept as it is");
                    continue;
                }
                const fs::path keep = home / "replaced" / std::string(1, letter) / name;
                fs::create_directories(keep.parent_path());
                writeWhole(have, keep, plainWrite);
                said.push_back(shown + ": restored; the copy that was there is in " +
                               keep.string());
            } else {
                said.push_back(shown + ": restored");
            }
            writeWhole(shippedBytes, to, plainWrite);
            record[key] = shippedBytes.size();
            writeRecord(recordFile, record, plainWrite);
        }
    }
    return said;
}

std::string picturesDirOfUserDirs(const std::string& text, const std::string& userHome) {
    std::istringstream in(text);
    std::string line, named;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        value = value.substr(0, value.find('"'));
        if (value.rfind("$HOME", 0) == 0) value = userHome + value.substr(5);
        if (!value.empty() && value[0] == '/') named = value;
    }
    return named;
}

std::optional<fs::path> driveOfRecord(const std::string& text, char letter) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 3 && line[0] == letter && line[1] == ' ' && line[2] == '/')
            return fs::path(line.substr(2));
    return std::nullopt;
}

}  // namespace korv
