#pragma once
// The undo history kept on top of the reference copy.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace korv {

// The drawing area as the history keeps it: pixel rows 0..191, the 7,680 bytes of the
// even rows (video offsets 0..7679) followed by those of the odd rows (8192..15871).
constexpr size_t historyFrameBytes = 15360;
using HistoryFrame = std::vector<uint8_t>;

// Bytes that never change once made, shared by whoever holds them: a step's coding is
// handed as it is to the writer of the history file, which works on its own thread while
// the history goes on changing.
class SharedBytes {
  public:
    SharedBytes() = default;
    SharedBytes(std::vector<uint8_t> bytes)  // NOLINT: made from the coding it holds
        : bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}

    const uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
    size_t size() const { return bytes_ ? bytes_->size() : 0; }
    bool empty() const { return size() == 0; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size(); }
    operator std::span<const uint8_t>() const { return {data(), size()}; }
    std::vector<uint8_t> bytes() const { return {begin(), end()}; }
    bool operator==(const SharedBytes& o) const {
        return size() == o.size() && std::equal(begin(), end(), o.begin());
    }

  private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

// One step: the exclusive-or of two neighbouring pictures, run-length coded (see
// store/undo_history.h).  Applying it moves the picture either way.
struct HistoryStep {
    SharedBytes delta;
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
