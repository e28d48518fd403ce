// KILL, NAME and FILES.
#include "files/files.h"
#include "files/open_file.h"

namespace korv {

namespace {
constexpr int kRenameAcrossDisks = 74;
}

void Files::kill(std::string_view pattern) {
    ResolvedName r = dos_.resolve(pattern, NameUse::pattern);
    if (r.printer || r.name.empty()) errors_.raise(err::badFileName);
    std::vector<DirEntry> hits = dos_.search(r, 0);
    if (hits.empty()) errors_.raise(err::fileNotFound);
    // Check them all first, so a refusal deletes nothing.
    for (const auto& h : hits) {
        if (openElsewhere(h.hostPath)) errors_.raise(err::fileAlreadyOpen);
        if (h.attribute & attr::readOnly) errors_.raise(err::permissionDenied);
    }
    try {
        // The checks above catch only refusals known beforehand; a host error here ends the loop,
        // and files removed before it stay deleted.
        for (const auto& h : hits) dos_.io().remove(h.hostPath);
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

void Files::rename(std::string_view from, std::string_view to) {
    ResolvedName a = dos_.resolve(from, NameUse::file);
    ResolvedName b = dos_.resolve(to, NameUse::file);
    if (a.printer || b.printer) errors_.raise(err::badFileName);
    // The first failing check sets the error, so a missing source together with an existing target
    // gives 53, not 58.
    if (!a.exists || a.isDirectory) errors_.raise(err::fileNotFound);
    if (b.exists) errors_.raise(err::fileAlreadyExists);
    // Compares DOS drives, not host paths, so a move between two drives is refused even if both
    // lie on one host disk.
    if (a.drive != b.drive) errors_.raise(kRenameAcrossDisks);
    if (openElsewhere(a.hostPath)) errors_.raise(err::fileAlreadyOpen);
    try {
        dos_.io().rename(a.hostPath, b.hostPath);
    } catch (const HostError& e) {
        dos_.raiseHost(e);
    }
}

std::vector<DirEntry> Files::listing(std::string_view pattern) {
    // An empty pattern becomes *.* here; kill has no such default and raises a bad file name when
    // the resolved name is empty.
    ResolvedName r = dos_.resolve(pattern.empty() ? "*.*" : pattern, NameUse::pattern);
    if (r.printer) errors_.raise(err::badFileName);
    auto hits = dos_.search(r, attr::directory);
    if (hits.empty()) errors_.raise(err::fileNotFound);
    return hits;
}

}  // namespace korv
