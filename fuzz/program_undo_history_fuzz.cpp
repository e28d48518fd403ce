// The undo history file on arbitrary bytes: refused whole, or taken with every history
// walkable from its oldest picture to its newest, within the memory limit, and written
// back to the same bytes' meaning.  The first byte chooses: bit 0 puts the right
// checksum at the end (so the engine reaches the records behind it), bit 1 a small
// memory limit (so a file larger than the limit is cut down as it is read).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "store/undo_history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> file(data + 1, data + size);
    if ((data[0] & 1) && file.size() >= 8) {
        const uint64_t sum = korv::frameDigest(std::span(file).first(file.size() - 8));
        for (size_t i = 0; i < 8; ++i)
            file[file.size() - 8 + i] = static_cast<uint8_t>(sum >> (8 * i));
    }
    korv::testing::FakeHost host;
    korv::Machine machine(host);
    korv::Program p = korv::makeProgram(machine);
    machine.setMode(1);
    // Each step is a kept picture, and every tenth keep would write the automatic backup
    // to a data drive this fixture does not have: the history is what is read here.
    p.backup.backupInterval = 0;
    if (data[0] & 2) p.history.limitBytes = 40000;
    if (!korv::decodeHistoryFile(file, p.history)) {
        if (!p.history.histories.empty()) __builtin_trap();
        return 0;
    }
    if (p.history.bytesUsed > p.history.limitBytes && p.history.histories.size() > 1)
        __builtin_trap();
    const std::vector<uint8_t> again = korv::encodeHistoryFile(p.history);
    korv::HistoryState reread;
    reread.limitBytes = p.history.limitBytes;
    if (!korv::decodeHistoryFile(again, reread)) __builtin_trap();
    for (auto& [key, hist] : p.history.histories) {
        if (hist.frame.size() != korv::historyFrameBytes || hist.position > hist.steps.size())
            __builtin_trap();
        if (reread.histories.at(key).frame != hist.frame) __builtin_trap();
        p.screen.workMode = static_cast<korv::Int>(key.workMode);
        p.screen.viewRow = static_cast<korv::Int>(key.viewRow);
        p.screen.viewColumn = static_cast<korv::Int>(key.viewColumn);
        p.screen.activeLayer = static_cast<korv::Int>(key.layer);
        // The first step may add the picture the reference copy holds (here none) as the
        // newest; from the oldest, every step forward is there.
        while (korv::stepHistory(p, -1)) {
        }
        const auto [undone, steps] = korv::historyPlace(p);
        if (undone != steps) __builtin_trap();
        for (size_t i = 0; i < steps; ++i)
            if (!korv::stepHistory(p, +1)) __builtin_trap();
        if (korv::stepHistory(p, +1)) __builtin_trap();
    }
    return 0;
}
