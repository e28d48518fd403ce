/*
 * Tracks whether the picture differs from what was last saved or opened by comparing hashes of the
 * two drawing banks. A save or open stores the current hash and clears the flag, and later kept
 * results are measured against that hash. A stored hash of zero means there is nothing to compare
 * with, so any kept picture that isn't blank counts as changed.
 */
#include "store/unsaved.h"

#include <algorithm>
#include <cstdint>

namespace korv {

namespace {

constexpr size_t bankOffset = 0x2000;
constexpr size_t drawingBytes = 96 * 80;  // rows 0..191 of each bank: the drawing area

// FNV-1a over the drawing area of video memory (the bottom line holds the status line).
uint64_t drawingFingerprint(const Program& p) {
    const auto& b = p.machine.video.bytes;
    uint64_t h = 1469598103934665603ull;
    for (size_t bank : {size_t{0}, bankOffset})
        for (size_t i = 0; i < drawingBytes; ++i) {
            h ^= b[bank + i];
            h *= 1099511628211ull;
        }
    return h;
}

bool drawingBlank(const Program& p) {
    const auto& b = p.machine.video.bytes;
    auto zero = [](uint8_t v) { return v == 0; };
    return std::all_of(b.begin(), b.begin() + drawingBytes, zero) &&
           std::all_of(b.begin() + bankOffset, b.begin() + bankOffset + drawingBytes, zero);
}

}  // namespace

void noteKept(Program& p) {
    PictureState& s = p.picture;
    // Once set, the flag stays set here even if the picture returns to its saved state; testing it
    // first also spares the scan of video memory.
    if (s.unsavedChanges || !p.machine.video.graphics() || drawingBlank(p)) return;
    if (s.savedFingerprint == 0 || drawingFingerprint(p) != s.savedFingerprint)
        s.unsavedChanges = true;
}

void noteChanged(Program& p) {
    p.picture.unsavedChanges = true;
}

void noteSavedOrOpened(Program& p, const std::string& dosName, bool saved) {
    PictureState& s = p.picture;
    s.unsavedChanges = false;
    s.savedFingerprint = drawingFingerprint(p);
    s.pictureFile = dosName;
    if (saved) ++s.pictureSaves;
}

void noteNewPicture(Program& p) {
    PictureState& s = p.picture;
    s.unsavedChanges = false;
    s.savedFingerprint = 0;
    s.pictureFile.clear();
}

}  // namespace korv
