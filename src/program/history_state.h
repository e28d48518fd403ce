#pragma once
// The undo history kept on top of the reference copy.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace korv {

// The drawing area as the history keeps it: pixel rows 0..191, the 7,680 bytes of the
// even rows (video offsets 0..7679) followed by those of the odd rows (8192..15871).
constexpr size_t historyFrameBytes = 15360;
using HistoryFrame = std::vector<uint8_t>;

// One step: the exclusive-or of two neighbouring pictures, run-length coded (see
// store/undo_history.h).  Applying it moves the picture either way.
struct HistoryStep {
    std::vector<uint8_t> delta;
    uint64_t serial = 0;  // the order steps were made in, across every history
};

// Which picture a history belongs to: each work mode has its own, and in work mode 1 each
// view of a big picture and each layer.
struct HistoryKey {
    int workMode = 1;
    int viewRow = 0, viewColumn = 0, layer = 1;
    auto operator<=>(const HistoryKey&) const = default;
};

// The pictures 0..steps.size() of one history, the newest last; `frame` is the picture
// at `position`, the one the reference copy holds.
struct PictureHistory {
    HistoryFrame frame;
    std::deque<HistoryStep> steps;
    size_t position = 0;
    uint64_t lastUsed = 0;  // the serial when it last changed, for dropping whole histories
};

struct HistoryState {
    std::map<HistoryKey, PictureHistory> histories;
    // The memory the histories may take; the oldest steps go first.  Set by --undo-memory.
    size_t limitBytes = size_t{8} << 20;
    size_t bytesUsed = 0;
    uint64_t nextSerial = 1;
    bool fileDirty = false;  // changed since the history file was written
    bool stepping = false;   // a step takes the reference copy of the picture it set
    std::string note;        // "undo 3 of 17": shown once on the bottom line
    // The drawing area and the reference copy as read at each keep, kept to save
    // allocations.
    HistoryFrame scratch, held;

    // The recovery picture was opened: a save removes it from the start directory.
    bool recoveryOpened = false;
};

}  // namespace korv
