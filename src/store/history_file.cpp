#include "store/history_file.h"

#include <memory>

#include "dos/host_io.h"
#include "store/undo_history.h"

namespace korv {

namespace {

constexpr const char* historyFileName = "undo.history";

}  // namespace

std::optional<std::filesystem::path> historyFilePath(Program& p) {
    if (p.msg.extraText[3].empty()) return std::nullopt;
    try {
        // The backups' folder, looked up as a pattern: no name in it is looked for.
        const ResolvedName r =
            p.machine.dos.resolve(p.start.dataPath + p.msg.extraText[3] + "?", NameUse::pattern);
        if (r.printer) return std::nullopt;
        return r.hostDir / historyFileName;
    } catch (const RuntimeError&) {
        return std::nullopt;  // no such drive or folder: nothing to keep the history in
    }
}

void writeHistoryFile(Program& p) {
    if (!p.history.fileDirty) return;
    const std::optional<std::filesystem::path> path = historyFilePath(p);
    if (!path) return;
    Dos& dos = p.machine.dos;
    if (dos.backgroundSaves()) {
        // The writer codes the file from a snapshot as it writes it: the key pays for a
        // copy of each picture only.  A failure marks the history changed again
        // (reportBackgroundSaves).
        auto snapshot = std::make_shared<const HistorySnapshot>(snapshotHistory(p.history));
        dos.saveStreamedInBackground(*path,
                                     [snapshot](const BackgroundSaves::Write& write) {
                                         encodeHistoryFile(*snapshot, write);
                                     },
                                     {{}, 0, true});
        p.history.fileDirty = false;
        return;
    }
    const std::vector<uint8_t> bytes = encodeHistoryFile(p.history);
    try {
        AtomicFile file(p.machine.dos.io(), *path, bytes);
        // Like the automatic backup, it does not wait for the disk.
        file.commit(Durability::writeBack);
        p.history.fileDirty = false;
    } catch (const HostError&) {
        // the history stays in memory and is written at the next chance
    }
}

void readHistoryFile(Program& p) {
    const std::optional<std::filesystem::path> path = historyFilePath(p);
    if (!path) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return;
    try {
        const std::vector<uint8_t> bytes = p.machine.dos.io().readAll(*path);
        decodeHistoryFile(bytes, p.history);
    } catch (const HostError&) {
        // unreadable: the program starts with an empty history
    }
}

}  // namespace korv
