#pragma once
// The undo history on top of the reference copy.  Every time the reference copy takes a
// picture that differs from the one it held (a kept result, an opened picture, a
// whole-screen transform), the picture it replaces stays behind as a step the user can
// go back to, and forward again.  Each work mode keeps its own history, and in work
// mode 1 each view of a big picture and each layer.
//
// A history holds the current picture whole and every other one as the exclusive-or
// with its neighbour, run-length coded: a keep costs one pass over the 15,360 bytes of
// the drawing area, and a step of a small drawing a few dozen bytes.  The histories
// together stay within `HistoryState::limitBytes`; the oldest steps go first.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "program/program.h"

namespace korv {

// The exclusive-or of `from` and `to` (historyFrameBytes each), coded as runs: the
// number of unchanged bytes, the number of changed bytes, those bytes; each number in
// 7-bit groups, low first, the top bit set on all but the last group.
std::vector<uint8_t> encodeDelta(std::span<const uint8_t> from, std::span<const uint8_t> to);
// Whether `delta` is a well-formed coding for a frame of historyFrameBytes bytes.
bool deltaValid(std::span<const uint8_t> delta);
// Applies a valid delta to `frame` (either direction: it is an exclusive-or).
void applyDelta(std::span<uint8_t> frame, std::span<const uint8_t> delta);
// The history file's checksum.
uint64_t frameDigest(std::span<const uint8_t> frame);

// The drawing area of video memory as a frame, and a frame put back into it.
void readFrame(const Program& p, HistoryFrame& frame);
void showFrame(Program& p, const HistoryFrame& frame);

HistoryKey historyKeyOf(const Program& p);

// Called as the reference copy is taken, while it still holds the picture it is about to
// replace: the drawing area on the screen becomes the newest step of the current history
// when it differs (steps undone before are dropped).
void recordReferenceCopy(Program& p);

// Steps back (-1) or forward (+1): the picture and the reference copy both become the
// picture of that step.  False, and nothing changed, at either end.
bool stepHistory(Program& p, int direction);
// Steps undone and steps in all, in the current history.
std::pair<size_t, size_t> historyPlace(const Program& p);

// Drops the oldest steps (and at last whole histories other than `current`) until the
// histories fit their limit.
void keepWithinLimit(HistoryState& h, const HistoryKey& current);

// After start-up: the history read from the work drive meets the picture the program
// starts with, which becomes the newest step.
void startHistory(Program& p);

// The histories as they are at one moment, for writing the history file on another thread
// while the program goes on: the pictures copied, the steps' codings shared (they never
// change once made), so that taking one costs a copy of each picture and nothing more.
struct HistorySnapshot {
    struct Entry {
        HistoryKey key;
        size_t position = 0;
        uint64_t lastUsed = 0;
        HistoryFrame frame;
        std::vector<HistoryStep> steps;
    };
    uint64_t nextSerial = 1;
    std::vector<Entry> histories;
};
HistorySnapshot snapshotHistory(const HistoryState& h);

// The history file: every history, its steps and serials, with a checksum at the end.
std::vector<uint8_t> encodeHistoryFile(const HistoryState& h);
// The same bytes handed to `put` in order, in pieces of about `piece` bytes, so that a
// writer can write the file as it is coded (and do other work between the pieces).
void encodeHistoryFile(const HistorySnapshot& s,
                       const std::function<void(std::span<const uint8_t>)>& put,
                       size_t piece = size_t{1} << 18);
// Takes the histories of a well-formed file into `h` (within its limit); false and `h`
// unchanged for anything else.
bool decodeHistoryFile(std::span<const uint8_t> bytes, HistoryState& h);

}  // namespace korv
