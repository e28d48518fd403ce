#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/numeric.h"
#include "dos/dos_errors.h"
#include "files/open_file.h"
#include "format/number_format.h"

namespace korv {

namespace {
// A threshold, not a limit: emit appends first and then flushes everything pending, so a single
// write can be larger.
constexpr size_t kFlushSize = 4096;
constexpr char kCtrlZ = 0x1A;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

Files::Files(Dos& dos, ErrorContext& errors) : dos_(dos), errors_(errors) {}

Files::~Files() {
    for (int n = 1; n <= maxFiles; ++n) {
        try {
            close(n);
        } catch (...) {
            // Nobody is left to hear it; the old file is kept.
        }
    }
}

// The check and the return rely on raise never coming back, because the slot is dereferenced right
// after it.
Files::OpenFile& Files::get(int n) {
    if (n < 1 || n > maxFiles || !files_[static_cast<size_t>(n - 1)])
        errors_.raise(err::badFileNumber);
    return *files_[static_cast<size_t>(n - 1)];
}

// modes is a set of accepted letters, so "OA" admits both output and append. A closed number is
// reported before a wrong mode.
Files::OpenFile& Files::getMode(int n, std::string_view modes) {
    OpenFile& f = get(n);
    if (modes.find(f.mode) == std::string_view::npos) errors_.raise(err::badFileMode);
    return f;
}

bool Files::isOpen(int n) const {
    return n >= 1 && n <= maxFiles && files_[static_cast<size_t>(n - 1)];
}

// Device slots are skipped because open never gives them a host path.
bool Files::openElsewhere(const std::filesystem::path& hostPath) const {
    return std::any_of(files_.begin(), files_.end(),
                       [&](const auto& f) { return f && !f->device && f->hostPath == hostPath; });
}

// A read-only file (DOS attribute, the host's owner write bit) cannot be written.
void Files::checkWritable(const ResolvedName& r) const {
    std::error_code ec;
    auto perms = std::filesystem::status(r.hostPath, ec).permissions();
    if (r.exists && !ec &&
        (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
        errors_.raise(err::permissionDenied);
}

void Files::open(int n, std::string_view modeText, std::string_view name, int recordLength) {
    if (n < 1 || n > maxFiles) errors_.raise(err::badFileNumber);
    if (isOpen(n)) errors_.raise(err::fileAlreadyOpen);
    char mode = modeText.size() == 1 ? upper(modeText[0]) : '?';
    if (std::string_view("IOAR").find(mode) == std::string_view::npos)
        errors_.raise(err::badFileMode);
    if (mode == 'R' && (recordLength < 1 || recordLength > 32767))
        errors_.raise(err::illegalFunctionCall);

    ResolvedName r = dos_.resolve(name, NameUse::file);
    auto f = std::make_unique<OpenFile>();
    f->mode = mode;
    if (r.printer) {
        if (mode == 'I' || mode == 'R') errors_.raise(err::badFileMode);
        if (!dos_.printer()) errors_.raise(err::deviceUnavailable);
        f->device = dos_.printer();
        files_[static_cast<size_t>(n - 1)] = std::move(f);
        return;
    }
    if (r.isDirectory) errors_.raise(err::fileNotFound);
    if (mode == 'I' && !r.exists) errors_.raise(err::fileNotFound);
    // Several input files may share a host file; any other sharing is refused.
    for (const auto& other : files_)
        if (other && !other->device && other->hostPath == r.hostPath &&
            (mode != 'I' || other->mode != 'I'))
            errors_.raise(err::fileAlreadyOpen);
    if (mode != 'I') checkWritable(r);
    f->hostPath = r.hostPath;
    try {
        if (mode == 'I') {
            f->reader.emplace(dos_.io().readAll(r.hostPath));
        } else if (mode == 'R') {
            openRandom(*f, r);
            f->recordLength = recordLength;
            f->buffer.assign(static_cast<size_t>(recordLength), 0);
        } else {
            std::vector<uint8_t> old;
            if (mode == 'A' && r.exists) old = dos_.io().readAll(r.hostPath);
            // Appending after the old end-of-file mark would hide the new lines.
            if (!old.empty() && old.back() == kCtrlZ) old.pop_back();
            f->save = std::make_unique<AtomicFile>(dos_.io(), r.hostPath, old);
        }
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
    files_[static_cast<size_t>(n - 1)] = std::move(f);
}

// A random file is read in place.  Only a regular file is opened (the open does not wait
// on a FIFO); a new one is made.
void Files::openRandom(OpenFile& f, const ResolvedName& r) {
    f.file = HostFile(r.exists ? dos_.io().openRegular(r.hostPath, true)
                               : dos_.io().openFile(r.hostPath, O_RDWR | O_CREAT | O_EXCL));
}

// Before the first record is written, the file is copied, and the records go into the
// copy, which replaces the file on close: a write or a close that fails leaves the old
// file whole, and a file with other hard links (one may lie outside every drive) never
// changes through them, since the name gets a file of its own.  A file only read is
// never copied.
void Files::copyBeforeWrite(OpenFile& f) {
    if (f.save || f.file.fd() < 0) return;
    struct stat st {};
    HostIo::require(::fstat(f.file.fd(), &st), HostOp::open);
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    bytes.resize(dos_.io().readAt(f.file.fd(), 0, bytes));
    f.save = std::make_unique<AtomicFile>(dos_.io(), f.hostPath, bytes);
    f.file = HostFile();
}

int Files::OpenFile::randomFd() const {
    return save ? save->fd() : file.fd();
}

void Files::flush(OpenFile& f) {
    if (f.pending.empty()) return;
    // Pending is emptied before the write, so bytes that fail are not sent again by a later flush.
    std::string bytes = std::move(f.pending);
    f.pending.clear();
    if (f.device) {
        f.device->write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        return;
    }
    try {
        // save is present here because only O and A slots, apart from the printer, ever collect
        // pending bytes.
        f.save->write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const HostError& e) {
        try {
            dos_.raiseHost(e);
        } catch (const RuntimeError& r) {
            // Remembered so that emit repeats this error on later output and close skips the
            // commit. The AtomicFile is then destroyed uncommitted, which keeps the old file.
            f.failedWith = r.code;
            throw;
        }
    }
}

void Files::commit(OpenFile& f) {
    // The printer gets its remaining text but no end-of-file mark.
    if (f.device) return flush(f);
    // The mark has to be added before the last flush so that it becomes part of the file being
    // renamed. If that flush throws, the rename is never reached.
    f.pending += kCtrlZ;
    flush(f);
    try {
        f.save->commit();
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

void Files::close(int n) {
    if (!isOpen(n)) return;
    // The number is free again whatever happens while saving.
    std::unique_ptr<OpenFile> f = std::move(files_[static_cast<size_t>(n - 1)]);
    if (f->mode == 'R') return closeRandom(*f);
    if ((f->save || f->device) && !f->failedWith) commit(*f);
}

// The close of a random file is checked like a save's: a file system that writes only
// now reports its failure here.
void Files::closeRandom(OpenFile& f) {
    try {
        if (f.save && f.failedWith) return;  // the copy goes, the old file stays
        if (f.save) {
            f.save->commit(Durability::writeBack);
        } else if (f.file.fd() >= 0) {
            dos_.io().check(HostOp::close, f.hostPath);
            HostIo::require(::close(f.file.release()), HostOp::close);
        }
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

void Files::abandonAll() noexcept {
    for (auto& f : files_) {
        if (!f) continue;
        // A save not committed leaves the old file; the bytes already sent to a device
        // stay sent, and the rest is dropped.
        f.reset();
    }
}

void Files::closeAll() {
    int first = 0;
    for (int n = 1; n <= maxFiles; ++n) {
        try {
            close(n);
        } catch (const RuntimeError& e) {
            // Later files are still closed after a failure, but only the first error code is kept
            // and raised at the end.
            if (!first) first = e.code;
        }
    }
    if (first) errors_.raise(first);
}

void Files::emit(OpenFile& f, std::string_view bytes) {
    if (f.failedWith) errors_.raise(f.failedWith);
    for (char c : bytes) {
        if (c == '\r') {
            f.column = 1;
        } else if (static_cast<unsigned char>(c) >= ' ') {
            // The column is a byte and wraps after 255.
            if (++f.column == 257) f.column = 1;
        }
    }
    f.pending += bytes;
    if (f.pending.size() >= kFlushSize) flush(f);
}

void Files::print(int n, const FileItem& item) {
    OpenFile& f = getMode(n, "OA");
    if (auto* s = std::get_if<std::string>(&item)) return emit(f, *s);
    // An integer item goes through float without loss, since every int16_t value is exact there,
    // and both number types share one formatter.
    float v = std::holds_alternative<float>(item) ? std::get<float>(item) : std::get<int16_t>(item);
    emit(f, printedNumber(v));
}

void Files::printComma(int n) {
    OpenFile& f = getMode(n, "OA");
    // Files are 255 columns wide, so a comma never starts a new line.
    int nextZone = (f.column - 1) / 14 + 1;
    // Zones start at columns 1, 15, 29 and so on. From column 14 this writes 1 space and from
    // column 15 it writes 14, so a comma at a zone's start skips that whole zone.
    emit(f, std::string(static_cast<size_t>(1 + 14 * nextZone - f.column), ' '));
}

void Files::printLineEnd(int n) {
    emit(getMode(n, "OA"), "\r\n");
}

void Files::printUsing(int n, std::string_view pattern, float value) {
    OpenFile& f = getMode(n, "OA");
    std::string p(pattern);
    // A pattern without a field writes its text before the error.
    if (std::string text = usingTextWithoutField(p); !text.empty()) emit(f, text);
    // The korv:: prefix selects the free function; a bare printUsing would find this member
    // instead.
    emit(f, korv::printUsing(p, value));
}

void Files::write(int n, std::span<const FileItem> items) {
    OpenFile& f = getMode(n, "OA");
    // The line is assembled in full and emitted once. The items 5 and AB come out as 5,"AB"
    // followed by CR and LF.
    std::string line;
    for (const auto& item : items) {
        if (!line.empty() || &item != &items.front()) line += ',';
        if (auto* s = std::get_if<std::string>(&item)) {
            line += '"' + *s + '"';
            continue;
        }
        float v =
            std::holds_alternative<float>(item) ? std::get<float>(item) : std::get<int16_t>(item);
        std::string t = numberText(v);
        // Drops the blank that stands in the sign position, so " 5" is written as "5" while "-5"
        // keeps its sign.
        line += t.starts_with(' ') ? t.substr(1) : t;
    }
    emit(f, line + "\r\n");
}

std::string Files::entry(int n, bool isString) {
    OpenFile& f = getMode(n, "I");
    auto word = f.reader->entry(isString);
    // Only a missing entry means the end of input; an empty string is still a value and is
    // returned.
    if (!word) errors_.raise(err::inputPastEnd);
    return *word;
}

// VAL of an input entry; its overflow carries the current operation like every error.
float Files::entryValue(int n) {
    std::string text = entry(n, false);
    try {
        return val(text);
    } catch (const RuntimeError& e) {
        errors_.raise(e.code);
    }
}

int16_t Files::inputInteger(int n) {
    float v = entryValue(n);
    // The negated form makes NaN overflow too, since its comparisons are false. Both limits are
    // exact in a float: -32768.5 goes on to cint, 32767.5 is refused.
    if (!(v >= -32768.5f && v < 32767.5f)) errors_.raise(err::overflow);
    return cint(v);
}

float Files::inputReal(int n) {
    return entryValue(n);
}

std::string Files::inputString(int n) {
    return entry(n, true);
}

std::string Files::lineInput(int n) {
    auto line = getMode(n, "I").reader->line();
    if (!line) errors_.raise(err::inputPastEnd);
    return *line;
}

std::string Files::inputChars(int n, int count) {
    // A negative count becomes 0 before the cast, which would otherwise turn -1 into an enormous
    // size.
    auto text = getMode(n, "I").reader->chars(static_cast<size_t>(count < 0 ? 0 : count));
    if (!text) errors_.raise(err::inputPastEnd);
    return *text;
}

bool Files::eof(int n) {
    OpenFile& f = get(n);
    if (f.mode == 'I') return f.reader->atEnd();
    // Random files report the pastEnd flag rather than comparing positions; O, A and printer slots
    // give false.
    return f.mode == 'R' && f.pastEnd;
}

long Files::lof(int n) {
    OpenFile& f = get(n);
    if (f.device) return 0;
    if (f.mode == 'I') return static_cast<long>(f.reader->size());
    if (f.mode != 'R') return static_cast<long>(f.save->size() + f.pending.size());
    try {
        return static_cast<long>(HostFile::sizeOf(f.randomFd()));
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

}  // namespace korv
