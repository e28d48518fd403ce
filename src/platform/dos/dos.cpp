/*
 * Gives the program DOS drives, paths, directories and file searches on top of host folders. A
 * path is first split and checked as DOS text, then walked folder by folder from the drive's root,
 * matching names whatever their host spelling and refusing links that lead out of the drive. A
 * cached index of each folder's names speeds up that matching and is trusted only while the
 * folder's identity and time are unchanged. Saves go to a background writer; lookups first let
 * them finish and take in their outcomes, which also keeps the index up to date.
 */
#include "dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "dos/dos_errors.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Without a NUL, find gives npos and the whole text is returned.
std::string_view beforeNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// There is at least one part, even for empty text, so the caller may take back(). A trailing
// backslash gives an empty last part: "A\B\" becomes "A", "B" and "".
std::vector<std::string_view> splitPath(std::string_view s) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end = s.find('\\', start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// DOS date and time words of a host time; DOS cannot show times before 1980.
void setDosTime(DirEntry& e, time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    auto set = [&tm](int y, int mo, int d, int h, int mi, int s) {
        tm.tm_year = y, tm.tm_mon = mo, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi,
        tm.tm_sec = s;
    };
    // tm_year counts from 1900, and the date word has seven bits for years from 1980, so the range
    // is 80 to 207, that is 1980 to 2107. Times outside it are moved to its nearest end.
    if (tm.tm_year < 80) set(80, 0, 1, 0, 0, 0);
    if (tm.tm_year > 207) set(207, 11, 31, 23, 59, 58);
    // Seconds are stored halved to fit five bits. 13:45:30 gives 13 x 2048 + 45 x 32 + 15 = 28079,
    // and 15 March 2024 gives 44 x 512 + 3 x 32 + 15 = 22639.
    e.time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    e.date = static_cast<uint16_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

DirEntry entryFor(std::string name, const fs::path& host, const struct stat& st) {
    DirEntry e;
    e.name = std::move(name);
    e.hostPath = host;
    bool dir = S_ISDIR(st.st_mode);
    // The DOS size is 32 bits wide, so a larger host file shows as 0xFFFFFFFF and not as its size
    // cut to the low bits.
    e.size = dir ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    e.attribute = dir ? attr::directory : attr::archive;
    if (!(st.st_mode & S_IWUSR)) e.attribute |= attr::readOnly;
    setDosTime(e, st.st_mtime);
    return e;
}

}  // namespace

// A failed call leaves the earlier mapping in place. Mapping a letter again starts it at its root
// directory.
bool Dos::mapDrive(char letter, const fs::path& hostDir) {
    settleSaves();
    char l = upper(letter);
    std::error_code ec;
    // The root is stored with its links resolved, because insideRoot compares it part by part with
    // paths resolved the same way.
    fs::path root = fs::canonical(hostDir, ec);
    if (l < 'A' || l > 'Z' || ec || !fs::is_directory(root, ec)) return false;
    drives_[static_cast<size_t>(l - 'A')] = Drive{root, {}};
    io_.addRoot(root);
    // The writer keeps its own copy of the roots, so a new one must be passed on.
    if (saves_) saves_->setRoots(io_.roots());
    // What a save killed in an earlier run left in the drive's folder goes now.
    io_.clearTemporariesOnce(root);
    return true;
}

bool Dos::isMapped(int d) const {
    return d >= 0 && d < 26 && drives_[static_cast<size_t>(d)];
}

void Dos::selectDrive(char letter) {
    // The low five bits of a letter are the same in both cases: 'C' and 'c' both give 3, hence
    // drive 2. An unmapped drive leaves the current one unchanged.
    int d = (static_cast<unsigned char>(letter) & 31) - 1;
    if (isMapped(d)) currentDrive_ = d;
}

// The text has no drive and no leading backslash, so the root gives an empty string, as an
// unmapped drive does.
std::string Dos::currentDirectory(int d) const {
    if (!isMapped(d)) return "";
    std::string out;
    for (const auto& c : drive(d).cwd) out += (out.empty() ? "" : "\\") + c;
    return out;
}

bool Dos::insideRoot(const Drive& d, const fs::path& p) const {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec) return false;  // a dangling link leads nowhere we can check
    // Whole path components are compared, so a root of /data/a does not take in /data/ab.
    auto [r, _] = std::mismatch(d.root.begin(), d.root.end(), c.begin(), c.end());
    return r == d.root.end();
}

// The host entry in hostDir that shows as `name` under another spelling (lower case, say),
// from the folder's name index.  The index is rebuilt when the folder has changed; a folder
// changed less than a second ago is read but not kept, since a change in the same tick of
// the file system's clock would leave its time as it was.
std::optional<fs::path> Dos::spelledOtherwise(const fs::path& hostDir, const DosName& name,
                                              bool again) const {
    struct stat st {};
    if (::stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    const std::string key = hostDir.string();
    auto cached = nameIndex_.find(key);
    const bool current = cached != nameIndex_.end() &&
                         cached->second.device == static_cast<uint64_t>(st.st_dev) &&
                         cached->second.inode == static_cast<uint64_t>(st.st_ino) &&
                         cached->second.mtimeSec == st.st_mtim.tv_sec &&
                         cached->second.mtimeNsec == st.st_mtim.tv_nsec;
    NameIndex fresh;
    const NameIndex* index = current ? &cached->second : &fresh;
    if (!current) {
        fresh.device = st.st_dev;
        fresh.inode = st.st_ino;
        fresh.mtimeSec = st.st_mtim.tv_sec;
        fresh.mtimeNsec = st.st_mtim.tv_nsec;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(hostDir, ec)) {
            const std::string host = e.path().filename().string();
            // When several host names show as the same DOS name, the first one listed is kept.
            if (auto n = dosNameOfHost(host)) fresh.hostNames.try_emplace(n->text(), host);
        }
        // The stale entry must go first, since emplace would leave an existing key as it is.
        if (cached != nameIndex_.end()) nameIndex_.erase(cached);
        // In whole seconds: a folder changed at 100 is kept from 102 on.
        const bool settled = std::time(nullptr) > st.st_mtim.tv_sec + 1;
        if (settled) {
            if (nameIndex_.size() >= 64) nameIndex_.clear();
            // The names have moved into the cache, so the pointer has to follow them there.
            index = &nameIndex_.emplace(key, std::move(fresh)).first->second;
        }
    }
    auto hit = index->hostNames.find(name.text());
    if (hit == index->hostNames.end()) return std::nullopt;
    fs::path found = hostDir / hit->second;
    std::error_code ec;
    if (fs::symlink_status(found, ec).type() == fs::file_type::not_found || ec) {
        // Gone behind an unchanged folder time: the folder is read again, once.
        nameIndex_.erase(key);
        // The second attempt passes false, so the recursion ends even if the entry vanishes again.
        return again ? spelledOtherwise(hostDir, name, false) : std::nullopt;
    }
    return found;
}

// Tells whether the cached index matches the folder at this moment. It has to be taken before a
// change of our own, because afterwards the folder's time differs and nothing shows whether the
// index was good.
Dos::FolderStamp Dos::folderStamp(const fs::path& hostDir) const {
    struct stat st {};
    const auto cached = nameIndex_.find(hostDir.string());
    if (cached == nameIndex_.end() || ::stat(hostDir.c_str(), &st) != 0) return {};
    const NameIndex& i = cached->second;
    return {i.device == static_cast<uint64_t>(st.st_dev) &&
            i.inode == static_cast<uint64_t>(st.st_ino) && i.mtimeSec == st.st_mtim.tv_sec &&
            i.mtimeNsec == st.st_mtim.tv_nsec};
}

void Dos::folderChanged(const FolderStamp& before, const fs::path& hostDir,
                        const std::string& hostName) const {
    struct stat st {};
    const bool read = ::stat(hostDir.c_str(), &st) == 0;
    folderChangedAt(read ? before : FolderStamp{}, hostDir, hostName, st.st_mtim.tv_sec,
                    st.st_mtim.tv_nsec);
}

// `sec` and `nsec`: the folder's time right after the change.
void Dos::folderChangedAt(const FolderStamp& before, const fs::path& hostDir,
                          const std::string& hostName, int64_t sec, int64_t nsec) const {
    const auto cached = nameIndex_.find(hostDir.string());
    if (cached == nameIndex_.end()) return;
    // An index that was already out of date may lack other changes, so it is dropped. A current
    // one needs just the new time and the new name, which spares rereading the folder after our
    // own save.
    if (!before.current) {
        nameIndex_.erase(cached);
        return;
    }
    NameIndex& i = cached->second;
    i.mtimeSec = sec;
    i.mtimeNsec = nsec;
    if (auto n = dosNameOfHost(hostName)) i.hostNames.try_emplace(n->text(), hostName);
}

// Lookups call this first, so that they see finished files and an index that knows of them. The
// wait covers streamed saves too.
void Dos::settleSaves() const {
    if (!saves_ || deferred_ > 0 || saves_->settled()) return;
    saves_->waitForAll();
    absorbSaveOutcomes();
}

// Files each outcome under the save it belongs to. A failure is kept for takeSaveFailures, and a
// written file updates the name index. Streamed saves carry no host name and so leave the index
// alone.
void Dos::absorbSaveOutcomes() const {
    for (const BackgroundSaves::Outcome& o : saves_->takeOutcomes()) {
        const auto later = laterSaves_.find(o.id);
        if (later == laterSaves_.end()) continue;
        const LaterSave& s = later->second;
        if (o.error) {
            saveFailures_.push_back({s.tag, *o.error});
        } else if (!o.dropped && !s.hostName.empty()) {
            if (o.folderTimeKnown)
                folderChangedAt(s.stamp, s.hostDir, s.hostName, o.folderTimeSec, o.folderTimeNsec);
            else
                folderChangedAt(FolderStamp{}, s.hostDir, s.hostName, 0, 0);
        }
        laterSaves_.erase(later);
    }
}

// Waits for whole saves only, so a streamed save still running reports its failure in a later
// call. Each failure is handed out once.
std::vector<Dos::SaveFailure> Dos::takeSaveFailures() {
    if (saves_) {
        saves_->waitForWholeSaves();
        absorbSaveOutcomes();
    }
    std::vector<SaveFailure> taken;
    taken.swap(saveFailures_);
    return taken;
}

BackgroundSaves& Dos::saves() const {
    if (!saves_) {
        saves_ = std::make_unique<BackgroundSaves>();
        saves_->setRoots(io_.roots());
    }
    return *saves_;
}

void Dos::saveInBackground(const ResolvedName& target, std::vector<uint8_t> bytes, SaveTag tag) {
    // The stamp is taken before the hand-over, since the writer may change the folder as soon as
    // it has the job.
    LaterSave later{std::move(tag), folderStamp(target.hostDir), target.hostDir,
                    target.hostPath.filename().string()};
    uint64_t id;
    try {
        io_.prepareSave(target.hostPath);
        id = saves().save(target.hostPath, std::move(bytes));
    } catch (const HostError& e) {
        // An error found here gets an id as well, and so reaches the program the same way as one
        // met by the writer.
        id = saves().failed(e);
    }
    laterSaves_.emplace(id, std::move(later));
}

void Dos::saveStreamedInBackground(const fs::path& target, BackgroundSaves::Producer produce,
                                   SaveTag tag) {
    LaterSave later{std::move(tag), {}, {}, {}};
    uint64_t id;
    try {
        io_.prepareSave(target);
        id = saves().saveStreamed(target, std::move(produce));
    } catch (const HostError& e) {
        id = saves().failed(e);
    }
    laterSaves_.emplace(id, std::move(later));
}

// The host entry showing as `name` in hostDir: an empty path when there is none, no
// value when it is a link that leads out of the drive.
std::optional<fs::path> Dos::findEntry(const Drive& d, const fs::path& hostDir, const DosName& name,
                                       fs::file_type* type) const {
    std::error_code ec;
    fs::path hit;
    // The exact spelling is tried first, which needs no folder listing. Links are not followed in
    // this check, so that the kind tells a link from what it leads to.
    fs::path exact = hostDir / name.text();
    fs::file_type kind = fs::symlink_status(exact, ec).type();
    if (kind != fs::file_type::not_found && !ec) {
        hit = exact;
    } else if (auto other = spelledOtherwise(hostDir, name)) {
        hit = *other;
        kind = fs::symlink_status(hit, ec).type();
    }
    if (hit.empty()) return fs::path();
    if (kind == fs::file_type::symlink && !insideRoot(d, hit)) return std::nullopt;
    if (type) *type = kind;
    return hit;
}

fs::path Dos::hostDirOf(const Drive& d, const std::vector<std::string>& dir) const {
    fs::path p = d.root;
    for (const auto& comp : dir) {
        // The parsed name can be used unchecked because the components were stored as the text of
        // names that had already parsed. Each folder is looked up afresh, so one that has since
        // gone raises path not found.
        auto entry = findEntry(d, p, *parseDosName(comp, false));
        std::error_code ec;
        if (!entry || entry->empty() || !fs::is_directory(*entry, ec))
            errors_.raise(err::pathNotFound);
        p = *entry;
    }
    return p;
}

// Takes a path apart from the left: drive, starting directory, folders, last name. The text is
// settled before the host is touched, so "NOSUCH\..\A" resolves even if NOSUCH does not exist. In
// directory and pattern use the last name may be empty, which means the directory itself.
ResolvedName Dos::resolve(std::string_view text, NameUse use) const {
    settleSaves();
    text = beforeNul(text);
    ResolvedName r;
    r.drive = currentDrive_;
    if (text.size() >= 2 && text[1] == ':') {
        char l = upper(text[0]);
        if (l < 'A' || l > 'Z') errors_.raise(err::badFileName);
        r.drive = l - 'A';
        text.remove_prefix(2);
    } else if (!text.empty() && text.back() == ':') {
        // A device name such as "LPT1:".
        auto dev = parseDosName(text.substr(0, text.size() - 1), false);
        if (!dev || !isReservedDevice(*dev)) errors_.raise(err::badFileName);
        if (use != NameUse::file || dev->base != "LPT1") errors_.raise(err::deviceUnavailable);
        r.name = *dev;
        r.printer = true;
        return r;
    }
    if (!isMapped(r.drive)) errors_.raise(err::pathNotFound);
    const Drive& d = drive(r.drive);
    bool fromRoot = !text.empty() && text[0] == '\\';
    if (fromRoot) text.remove_prefix(1);
    // Each drive has its own current directory, so "B:X" starts from the one of B and not from
    // that of the current drive.
    r.dir = fromRoot ? std::vector<std::string>{} : d.cwd;

    auto parts = splitPath(text);
    std::string_view last = parts.back();
    parts.pop_back();
    auto walk = [&](std::string_view part) {
        if (part == ".") return;
        if (part == "..") {
            if (!r.dir.empty()) r.dir.pop_back();  // ".." stops at the root
            return;
        }
        // An empty part here comes from a doubled backslash, as in "A\\B".
        if (part.empty()) errors_.raise(err::pathNotFound);
        auto n = parseDosName(part, false);
        if (!n) errors_.raise(err::badFileName);
        if (isReservedDevice(*n)) errors_.raise(err::pathNotFound);
        r.dir.push_back(n->text());
    };
    for (auto part : parts) walk(part);
    if (last == "." || last == "..") {
        // "." and ".." name a directory, never a file: "..", "B:.", "\.." are bad file
        // names, as an empty one is.
        if (use == NameUse::file) errors_.raise(err::badFileName);
        walk(last);
    } else if (!last.empty()) {
        auto n = parseDosName(last, use == NameUse::pattern);
        if (!n) errors_.raise(err::badFileName);
        r.name = *n;
    } else if (use == NameUse::file) {
        errors_.raise(err::badFileName);
    }
    // A device name counts in any directory, so "\GAMES\LPT1" is the printer. It returns before
    // the folders are looked up, and they need not exist.
    if (isReservedDevice(r.name)) {
        if (use != NameUse::file) errors_.raise(err::badFileName);
        if (r.name.base != "LPT1") errors_.raise(err::deviceUnavailable);
        r.printer = true;
        return r;
    }

    r.hostDir = hostDirOf(d, r.dir);
    // With an empty or wildcard name there is no single entry to look for, so exists stays unset
    // and hostPath empty.
    if (r.name.empty() || r.name.hasWildcards()) return r;
    fs::file_type kind = fs::file_type::none;
    auto entry = findEntry(d, r.hostDir, r.name, &kind);
    if (!entry) errors_.raise(use == NameUse::file ? err::badFileName : err::pathNotFound);
    std::error_code ec;
    r.exists = !entry->empty();
    // A new file takes its DOS name on the host, while an existing one keeps the spelling found.
    r.hostPath = r.exists ? *entry : r.hostDir / r.name.text();
    // Only a link needs a look at what it leads to.
    r.isDirectory = r.exists && (kind == fs::file_type::symlink ? fs::is_directory(r.hostPath, ec)
                                                                : kind == fs::file_type::directory);
    return r;
}

// Regular files are listed whatever the attribute says, except for a search for the volume label
// alone. Directories need their bit. An empty name lists everything.
std::vector<DirEntry> Dos::search(const ResolvedName& pattern, int attribute) const {
    settleSaves();
    std::vector<DirEntry> hits;
    if (attribute == attr::volumeLabel) return hits;  // our drives carry no label
    DosName all{"*", "*"};
    const DosName& p = pattern.name.empty() ? all : pattern.name;
    bool dirs = attribute & attr::directory;
    struct stat st {};
    // The root has no "." and "..". Elsewhere both are made from the searched folder's own host
    // data.
    if (dirs && !pattern.dir.empty() && ::stat(pattern.hostDir.c_str(), &st) == 0) {
        for (const char* dot : {".", ".."})
            if (wildcardMatch(p, DosName{dot, ""}))
                hits.push_back(entryFor(dot, pattern.hostDir, st));
    }
    if (!p.hasWildcards()) {
        // One name: the entry resolving it found (the name as given, or its one host
        // spelling), without reading the whole directory.
        if (!pattern.exists || ::stat(pattern.hostPath.c_str(), &st) != 0) return hits;
        bool isDir = S_ISDIR(st.st_mode);
        if ((S_ISREG(st.st_mode) || isDir) && !(isDir && !dirs))
            hits.push_back(entryFor(p.text(), pattern.hostPath, st));
        return hits;
    }
    const Drive& d = drive(pattern.drive);
    std::vector<DirEntry> found;
    // Each entry is looked at relative to the open folder (no walk of the whole path for
    // each), and a link only when the folder's listing says it is one.
    DIR* folder = ::opendir(pattern.hostDir.c_str());
    if (!folder) return hits;
    const int fd = ::dirfd(folder);
    while (const dirent* e = ::readdir(folder)) {
        const std::string_view hostName = e->d_name;
        if (hostName == "." || hostName == "..") continue;
        auto n = dosNameOfHost(hostName);
        if (!n || !wildcardMatch(p, *n)) continue;
        bool link = e->d_type == DT_LNK;
        // Some file systems do not give the type in the listing, so the entry itself is asked.
        if (e->d_type == DT_UNKNOWN)
            link = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        const fs::path host = pattern.hostDir / hostName;
        if (link && !insideRoot(d, host)) continue;
        // This call follows links, so a link inside the drive shows the size and time of its
        // target.
        if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;
        bool isDir = S_ISDIR(st.st_mode);
        if (!(S_ISREG(st.st_mode) || isDir) || (isDir && !dirs)) continue;
        found.push_back(entryFor(n->text(), host, st));
    }
    ::closedir(folder);
    // The host lists entries in no fixed order. Sorting makes searches repeatable, and the dot
    // entries stay in front because they are already in hits.
    std::sort(found.begin(), found.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    hits.insert(hits.end(), found.begin(), found.end());
    return hits;
}

void Dos::changeDirectory(std::string_view path) {
    // Tested here because resolve takes an empty path in directory use as the current directory.
    if (beforeNul(path).empty()) errors_.raise(err::pathNotFound);
    ResolvedName r = resolve(path, NameUse::directory);
    // Paths such as "\" or ".." leave no name, and resolve has already checked their folders.
    // Otherwise the last name must be an existing directory. The change applies to the drive in
    // the path, which need not be the current one.
    if (!r.name.empty()) {
        if (!r.isDirectory) errors_.raise(err::pathNotFound);
        r.dir.push_back(r.name.text());
    }
    drives_[static_cast<size_t>(r.drive)]->cwd = r.dir;
}

void Dos::makeDirectory(std::string_view path) {
    ResolvedName r = resolve(path, NameUse::directory);
    // Without a name the path means a directory that is already there, such as the root.
    if (r.name.empty() || r.exists) errors_.raise(err::pathFileAccessError);
    try {
        io_.makeDir(r.hostPath);
    } catch (const HostError& e) {
        raiseHost(e);
    }
}

void Dos::removeDirectory(std::string_view path) {
    ResolvedName r = resolve(path, NameUse::directory);
    if (r.name.empty()) errors_.raise(err::pathFileAccessError);
    if (!r.isDirectory) errors_.raise(err::pathNotFound);
    // DOS refuses to remove a directory that is current on its drive.
    std::vector<std::string> full = r.dir;
    full.push_back(r.name.text());
    const auto& cwd = drive(r.drive).cwd;
    // The comparison is by leading components, so with GAMES\SAVE current, removing GAMES is
    // refused as well.
    if (cwd.size() >= full.size() && std::equal(full.begin(), full.end(), cwd.begin()))
        errors_.raise(err::pathFileAccessError);
    try {
        io_.removeDir(r.hostPath);
    } catch (const HostError& e) {
        raiseHost(e);
    }
}

void Dos::raiseHost(const HostError& e) const {
    raiseHostAt(e, errors_.location);
}

void Dos::raiseHostAt(const HostError& e, int location) const {
    // The same errno can mean different BASIC errors when reading and writing, so the failed
    // operation goes along. Sync and close count as writing.
    IoKind kind = e.op == HostOp::read ? IoKind::read
                  : (e.op == HostOp::write || e.op == HostOp::sync || e.op == HostOp::close)
                      ? IoKind::write
                      : IoKind::other;
    errors_.hostErrno = e.errnoValue;
    throw RuntimeError(basicErrorFor(e.errnoValue, kind), location);
}

int Dos::changeDirectoryService(std::string_view path) {
    try {
        changeDirectory(path);
        return 0;
    } catch (const RuntimeError&) {
        return 1;
    }
}

// Writes the directory and a closing NUL, growing the buffer if needed but never shrinking it. The
// result leaves out the NUL: for "GAMES" six bytes are written and 5 is returned.
int Dos::currentDirectoryService(std::string& buffer) const {
    std::string dir = currentDirectory(currentDrive_);
    std::string text = dir + '\0';
    if (buffer.size() < text.size()) buffer.resize(text.size());
    buffer.replace(0, text.size(), text);
    return static_cast<int>(dir.size());
}

// Collects all hits at once, and findNext then deals them out, so later changes in the folder do
// not disturb a running search. Returns 0 for a hit, 2 for no match or a printer name, 3 for a
// path without a name, and otherwise the DOS code of the error raised. An empty pattern returns -1
// and leaves the previous search as it was.
int Dos::findFirst(std::string_view pattern, int attribute) {
    pattern = beforeNul(pattern);
    if (pattern.empty()) return -1;
    searchHits_.clear();
    searchNext_ = 0;
    try {
        ResolvedName r = resolve(pattern, NameUse::pattern);
        if (r.printer) return 2;
        if (r.name.empty()) return 3;
        searchHits_ = search(r, attribute);
    } catch (const RuntimeError& e) {
        return dosErrorForBasic(e.code);
    }
    if (searchHits_.empty()) return 2;
    return findNext();
}

int Dos::findNext() {
    // At the end of the list found_ keeps the last hit.
    if (searchNext_ >= searchHits_.size()) return 18;
    found_ = searchHits_[searchNext_++];
    return 0;
}

int Dos::foundName(std::string& buffer) const {
    // Twelve bytes hold the longest name: eight characters, the dot and three more. Bytes past the
    // name stay as they were, so the caller needs the returned length.
    if (buffer.size() < 12) return -1;
    buffer.replace(0, found_.name.size(), found_.name);
    return static_cast<int>(found_.name.size());
}

}  // namespace korv
