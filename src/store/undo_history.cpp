#include "store/undo_history.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "store/reference_copy.h"
#include "store/unsaved.h"

namespace korv {

namespace {

constexpr size_t bankBytes = 96 * 80;  // rows 0, 2, ..., 190 (or 1, 3, ..., 191)
constexpr size_t oddBank = 0x2000;
constexpr size_t shortestZeroRun = 4;  // shorter gaps stay inside a run of changed bytes
// What a step and a history cost besides their bytes (the containers' own records).
constexpr size_t stepOverhead = 64;
constexpr size_t historyOverhead = historyFrameBytes + 256;

size_t stepCost(const HistoryStep& s) {
    return s.delta.size() + stepOverhead;
}

uint64_t word(const uint8_t* b) {
    uint64_t w;
    std::memcpy(&w, b, sizeof w);
    return w;
}

uint8_t* putNumber(uint8_t* out, size_t n) {
    while (n >= 0x80) {
        *out++ = static_cast<uint8_t>(n | 0x80);
        n >>= 7;
    }
    *out++ = static_cast<uint8_t>(n);
    return out;
}

// A number of at most three groups (the frame is shorter than 2^21 bytes).
bool takeNumber(std::span<const uint8_t> in, size_t& at, size_t& n) {
    n = 0;
    for (int shift = 0; shift < 21; shift += 7) {
        if (at >= in.size()) return false;
        const uint8_t b = in[at++];
        n |= static_cast<size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Offset of the first byte at or after `i` where `a` and `b` differ, or `n`.
size_t nextDifference(const uint8_t* a, const uint8_t* b, size_t i, size_t n) {
    while (i + 8 <= n && word(a + i) == word(b + i)) i += 8;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Bit 7 of each byte of the result is set where that byte of `x` is zero, and no other bit.
uint64_t zeroBytes(uint64_t x) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & low7) + low7) | x | low7);
}

// Where a run of changed bytes starting at `start` ends: the first offset from which
// shortestZeroRun bytes are unchanged (fewer when the frame ends first), or `n`.
size_t runEnd(const uint8_t* a, const uint8_t* b, size_t start, size_t n) {
    static_assert(shortestZeroRun == 4);
    size_t k = start;
    // Eight bytes at a time: a gap of four unchanged bytes that starts in the first five
    // bytes of the word lies wholly inside it, so steps of five miss none.
    while (k + 8 <= n) {
        const uint64_t z = zeroBytes(word(a + k) ^ word(b + k));
        const uint64_t gaps = z & (z >> 8) & (z >> 16) & (z >> 24) & 0x0000008080808080ULL;
        if (gaps) return k + static_cast<size_t>(std::countr_zero(gaps)) / 8;
        k += 5;
    }
    for (; k < n; ++k) {
        if (a[k] != b[k]) continue;
        size_t e = k;
        while (e < n && e < k + shortestZeroRun && a[e] == b[e]) ++e;
        if (e == std::min(n, k + shortestZeroRun)) return k;
    }
    return n;
}

void removeStepCost(HistoryState& h, const HistoryStep& s) {
    h.bytesUsed -= std::min(h.bytesUsed, stepCost(s));
}

// Row y of the drawing area in a frame.
uint8_t* frameRow(HistoryFrame& frame, int y) {
    return frame.data() + static_cast<size_t>(y % 2) * bankBytes + static_cast<size_t>(y / 2) * 80;
}

// `rows` rows of `rowBytes` bytes of an image array (after its two header words) into the
// frame from row `top`, byte `left`; an array never taken yet leaves the frame as it is.
void copyImage(const ImageArray& image, HistoryFrame& frame, int top, size_t left, size_t rowBytes,
               int rows) {
    if (image.size() * 2 < 4 + rowBytes * static_cast<size_t>(rows)) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.data()) + 4;
    for (int r = 0; r < rows; ++r)
        std::memcpy(frameRow(frame, top + r) + left, bytes + static_cast<size_t>(r) * rowBytes,
                    rowBytes);
}

// The picture the reference copy holds now, before it takes a new one, read from its
// image arrays (their rows are the video bytes, byte for byte).  Work mode 3 brings its
// object back at the top left of an empty screen: its history starts from the empty
// picture.
void readReferenceCopy(const Program& p, HistoryFrame& frame) {
    frame.assign(historyFrameBytes, 0);
    const ImageBuffers& b = p.images;
    if (p.screen.workMode == 2) {
        copyImage(b.screenBuffer, frame, 0, 0, 80, 192);
    } else if (p.screen.workMode == 1) {
        for (size_t i = 0; i < 4; ++i)
            copyImage(b.quarterBuffer[i], frame, static_cast<int>(i / 2) * 96, (i % 2) * 40, 40,
                      96);
    }
}

// A history changed: the file is written again at the next chance.
void noteChange(Program& p) {
    p.history.fileDirty = true;
}

PictureHistory& historyFor(Program& p, const HistoryKey& key) {
    HistoryState& h = p.history;
    auto it = h.histories.find(key);
    if (it != h.histories.end()) return it->second;
    PictureHistory fresh;
    readReferenceCopy(p, fresh.frame);
    fresh.lastUsed = h.nextSerial;
    h.bytesUsed += historyOverhead;
    return h.histories.emplace(key, std::move(fresh)).first->second;
}

// The picture of `hist` becomes `next`: the steps after the current one are dropped and
// the change from the current picture is the newest step.
void pushFrame(HistoryState& h, PictureHistory& hist, HistoryFrame& next) {
    while (hist.steps.size() > hist.position) {
        removeStepCost(h, hist.steps.back());
        hist.steps.pop_back();
    }
    HistoryStep step;
    step.delta = encodeDelta(hist.frame, next);
    step.serial = h.nextSerial++;
    h.bytesUsed += stepCost(step);
    hist.steps.push_back(std::move(step));
    hist.position = hist.steps.size();
    hist.frame.swap(next);
    hist.lastUsed = h.nextSerial;
}

// The reference copy can change without being taken (a big picture's view or layer
// loaded into the quarters, another work mode's copy written by a command): that picture
// becomes a step of its own before anything else, so that a step back from what the
// user sees goes to what they saw before.  Work mode 3 cannot be read back this way.
bool syncWithReferenceCopy(Program& p, const HistoryKey& key, PictureHistory& hist) {
    HistoryState& h = p.history;
    if (key.workMode == 3) return false;
    readReferenceCopy(p, h.held);
    if (h.held == hist.frame) return false;
    pushFrame(h, hist, h.held);
    keepWithinLimit(h, key);
    return true;
}

// Bytes 0..3 little-endian writers and readers of the history file.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The checksum in parts: the words of the first bytes, then the last bytes one by one.
constexpr uint64_t digestStart = 0xcbf29ce484222325ULL;
constexpr uint64_t digestPrime = 0x100000001b3ULL;
uint64_t digestWords(uint64_t h, std::span<const uint8_t> words) {
    for (size_t i = 0; i + 8 <= words.size(); i += 8)
        h = (h ^ word(words.data() + i)) * digestPrime;
    return h;
}
uint64_t digestEnd(uint64_t h, std::span<const uint8_t> rest) {
    for (uint8_t b : rest) h = (h ^ b) * digestPrime;
    return h ^ (h >> 29);
}
void putBytes(std::vector<uint8_t>& out, std::span<const uint8_t> b) {
    putU32(out, static_cast<uint32_t>(b.size()));
    out.insert(out.end(), b.begin(), b.end());
}

struct Reader {
    std::span<const uint8_t> in;
    size_t at = 0;
    bool ok = true;

    bool has(size_t n) {
        if (!ok || in.size() - at < n) ok = false;
        return ok;
    }
    uint64_t number(int bytes) {
        if (!has(static_cast<size_t>(bytes))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in[at++]) << (8 * i);
        return v;
    }
    std::vector<uint8_t> bytes() {
        const size_t n = static_cast<size_t>(number(4));
        if (!has(n)) return {};
        std::vector<uint8_t> b(in.begin() + static_cast<std::ptrdiff_t>(at),
                               in.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        return b;
    }
};

constexpr char fileMagic[8] = {'K', 'O', 'R', 'V', 'U', 'N', 'D', 'O'};
constexpr uint32_t fileVersion = 1;

}  // namespace

std::vector<uint8_t> encodeDelta(std::span<const uint8_t> from, std::span<const uint8_t> to) {
    const size_t n = std::min(from.size(), to.size());
    const uint8_t* a = from.data();
    const uint8_t* b = to.data();
    // Coded into a buffer kept from call to call, then copied out at its length: one
    // allocation for the step.  Each run costs at most six bytes of numbers besides its
    // bytes, and runs are apart by at least shortestZeroRun bytes.
    thread_local std::vector<uint8_t> buffer;
    const size_t most = n + 6 * (n / shortestZeroRun + 1);
    if (buffer.size() < most) buffer.resize(most);
    uint8_t* out = buffer.data();
    size_t i = 0;
    for (;;) {
        const size_t start = nextDifference(a, b, i, n);
        if (start >= n) break;
        const size_t end = runEnd(a, b, start, n);
        out = putNumber(out, start - i);
        out = putNumber(out, end - start);
        size_t k = start;
        for (; k + 8 <= end; k += 8, out += 8) {
            const uint64_t x = word(a + k) ^ word(b + k);
            std::memcpy(out, &x, sizeof x);
        }
        for (; k < end; ++k) *out++ = static_cast<uint8_t>(a[k] ^ b[k]);
        i = end;
    }
    return std::vector<uint8_t>(buffer.data(), out);
}

bool deltaValid(std::span<const uint8_t> delta) {
    size_t at = 0, pos = 0;
    while (at < delta.size()) {
        size_t skip, count;
        if (!takeNumber(delta, at, skip) || !takeNumber(delta, at, count)) return false;
        if (skip > historyFrameBytes - pos) return false;
        pos += skip;
        if (count > historyFrameBytes - pos || count > delta.size() - at) return false;
        pos += count;
        at += count;
    }
    return true;
}

void applyDelta(std::span<uint8_t> frame, std::span<const uint8_t> delta) {
    size_t at = 0, pos = 0;
    while (at < delta.size()) {
        size_t skip, count;
        if (!takeNumber(delta, at, skip) || !takeNumber(delta, at, count)) return;
        pos += skip;
        if (pos > frame.size() || count > frame.size() - pos || count > delta.size() - at) return;
        for (size_t k = 0; k < count; ++k) frame[pos + k] ^= delta[at + k];
        pos += count;
        at += count;
    }
}

uint64_t frameDigest(std::span<const uint8_t> frame) {
    const size_t whole = frame.size() & ~size_t{7};
    return digestEnd(digestWords(digestStart, frame.first(whole)), frame.subspan(whole));
}

void readFrame(const Program& p, HistoryFrame& frame) {
    const auto& v = p.machine.video.bytes;
    frame.resize(historyFrameBytes);
    std::copy_n(v.begin(), bankBytes, frame.begin());
    std::copy_n(v.begin() + oddBank, bankBytes, frame.begin() + bankBytes);
}

void showFrame(Program& p, const HistoryFrame& frame) {
    auto& v = p.machine.video.bytes;
    std::copy_n(frame.begin(), bankBytes, v.begin());
    std::copy_n(frame.begin() + bankBytes, bankBytes, v.begin() + oddBank);
}

HistoryKey historyKeyOf(const Program& p) {
    HistoryKey k;
    k.workMode = p.screen.workMode;
    if (k.workMode == 1) {
        k.viewRow = p.screen.viewRow;
        k.viewColumn = p.screen.viewColumn;
        k.layer = p.screen.activeLayer;
    }
    return k;
}

void recordReferenceCopy(Program& p) {
    HistoryState& h = p.history;
    if (h.stepping) return;  // the step's own copy of the picture it already holds
    const HistoryKey key = historyKeyOf(p);
    PictureHistory& hist = historyFor(p, key);
    if (syncWithReferenceCopy(p, key, hist)) noteChange(p);
    readFrame(p, h.scratch);
    if (h.scratch != hist.frame) {
        pushFrame(h, hist, h.scratch);
        keepWithinLimit(h, key);
        noteChange(p);
    }
}

bool stepHistory(Program& p, int direction) {
    HistoryState& h = p.history;
    const HistoryKey key = historyKeyOf(p);
    PictureHistory& hist = historyFor(p, key);
    if (syncWithReferenceCopy(p, key, hist)) noteChange(p);
    if (direction < 0 && hist.position == 0) return false;
    if (direction > 0 && hist.position >= hist.steps.size()) return false;
    const size_t step = direction < 0 ? hist.position - 1 : hist.position;
    applyDelta(hist.frame, hist.steps[step].delta);
    hist.position = direction < 0 ? hist.position - 1 : hist.position + 1;
    hist.lastUsed = h.nextSerial;
    showFrame(p, hist.frame);
    h.stepping = true;
    try {
        takeReferenceCopy(p);
    } catch (...) {
        h.stepping = false;
        throw;
    }
    h.stepping = false;
    noteChange(p);
    noteChanged(p);  // a step changes the picture as a kept command does
    return true;
}

std::pair<size_t, size_t> historyPlace(const Program& p) {
    const auto it = p.history.histories.find(historyKeyOf(p));
    if (it == p.history.histories.end()) return {0, 0};
    return {it->second.steps.size() - it->second.position, it->second.steps.size()};
}

void keepWithinLimit(HistoryState& h, const HistoryKey& current) {
    while (h.bytesUsed > h.limitBytes) {
        PictureHistory* oldest = nullptr;
        uint64_t oldestSerial = std::numeric_limits<uint64_t>::max();
        for (auto& [key, hist] : h.histories) {
            if (hist.steps.empty() || hist.steps.front().serial >= oldestSerial) continue;
            oldest = &hist;
            oldestSerial = hist.steps.front().serial;
        }
        if (oldest) {
            if (oldest->position == 0) {
                // Its picture is the oldest one: the newest steps (undone) go instead.
                removeStepCost(h, oldest->steps.back());
                oldest->steps.pop_back();
            } else {
                removeStepCost(h, oldest->steps.front());
                oldest->steps.pop_front();
                --oldest->position;
            }
            continue;
        }
        // Only whole pictures left: the one used longest ago, never the current one.
        auto drop = h.histories.end();
        for (auto it = h.histories.begin(); it != h.histories.end(); ++it)
            if (!(it->first == current) &&
                (drop == h.histories.end() || it->second.lastUsed < drop->second.lastUsed))
                drop = it;
        if (drop == h.histories.end()) return;
        h.histories.erase(drop);
        h.bytesUsed -= std::min(h.bytesUsed, historyOverhead);
    }
}

void startHistory(Program& p) {
    HistoryState& h = p.history;
    const HistoryKey key = historyKeyOf(p);
    PictureHistory& hist = historyFor(p, key);
    if (syncWithReferenceCopy(p, key, hist)) h.fileDirty = true;
}

HistorySnapshot snapshotHistory(const HistoryState& h) {
    HistorySnapshot s;
    s.nextSerial = h.nextSerial;
    s.histories.reserve(h.histories.size());
    for (const auto& [key, hist] : h.histories)
        s.histories.push_back({key, hist.position, hist.lastUsed, hist.frame,
                               std::vector<HistoryStep>(hist.steps.begin(), hist.steps.end())});
    return s;
}

void encodeHistoryFile(const HistorySnapshot& s,
                       const std::function<void(std::span<const uint8_t>)>& put, size_t piece) {
    // The checksum runs over eight bytes at a time from the file's start: a piece handed
    // on is always a whole number of words, the rest stays for the next one.
    piece = std::max<size_t>(piece & ~size_t{7}, 8);
    std::vector<uint8_t> out(std::begin(fileMagic), std::end(fileMagic));
    out.reserve(piece + 2 * historyFrameBytes);
    uint64_t digest = digestStart;
    auto handOn = [&](bool last) {
        const size_t whole = last ? out.size() : out.size() & ~size_t{7};
        digest = digestWords(digest, {out.data(), whole & ~size_t{7}});
        if (last) digest = digestEnd(digest, {out.data() + (whole & ~size_t{7}), whole & 7});
        put({out.data(), whole});
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(whole));
    };
    auto room = [&] {
        if (out.size() >= piece) handOn(false);
    };
    putU32(out, fileVersion);
    putU64(out, s.nextSerial);
    putU32(out, static_cast<uint32_t>(s.histories.size()));
    const HistoryFrame empty(historyFrameBytes, 0);
    for (const HistorySnapshot::Entry& hist : s.histories) {
        for (int v : {hist.key.workMode, hist.key.viewRow, hist.key.viewColumn, hist.key.layer})
            out.push_back(static_cast<uint8_t>(v));
        putU32(out, static_cast<uint32_t>(hist.position));
        putU64(out, hist.lastUsed);
        putBytes(out, encodeDelta(empty, hist.frame));
        putU32(out, static_cast<uint32_t>(hist.steps.size()));
        room();
        for (const HistoryStep& step : hist.steps) {
            putU64(out, step.serial);
            putBytes(out, step.delta);
            room();
        }
    }
    handOn(true);
    std::vector<uint8_t> tail;
    putU64(tail, digest);
    put(tail);
}

std::vector<uint8_t> encodeHistoryFile(const HistoryState& h) {
    std::vector<uint8_t> file;
    encodeHistoryFile(snapshotHistory(h), [&file](std::span<const uint8_t> bytes) {
        file.insert(file.end(), bytes.begin(), bytes.end());
    });
    return file;
}

bool decodeHistoryFile(std::span<const uint8_t> bytes, HistoryState& h) {
    if (bytes.size() < sizeof fileMagic + 8 ||
        !std::equal(std::begin(fileMagic), std::end(fileMagic), bytes.begin()))
        return false;
    const std::span<const uint8_t> body = bytes.first(bytes.size() - 8);
    Reader check{bytes.subspan(body.size())};
    if (check.number(8) != frameDigest(body)) return false;
    Reader r{body, sizeof fileMagic};
    if (r.number(4) != fileVersion) return false;
    const uint64_t nextSerial = r.number(8);
    const uint64_t count = r.number(4);
    std::map<HistoryKey, PictureHistory> histories;
    size_t used = 0;
    for (uint64_t i = 0; r.ok && i < count; ++i) {
        if (!r.has(4)) return false;
        HistoryKey key{r.in[r.at], r.in[r.at + 1], r.in[r.at + 2], r.in[r.at + 3]};
        r.at += 4;
        // Only keys the program makes: views and layers belong to work mode 1.
        const bool plain = key.viewRow == 0 && key.viewColumn == 0 && key.layer == 1;
        if (key.workMode < 1 || key.workMode > 3 || (key.workMode != 1 && !plain) ||
            key.layer < 1 || key.layer > 64 || histories.count(key))
            return false;
        PictureHistory hist;
        hist.position = static_cast<size_t>(r.number(4));
        hist.lastUsed = r.number(8);
        const std::vector<uint8_t> frame = r.bytes();
        if (!r.ok || !deltaValid(frame)) return false;
        hist.frame.assign(historyFrameBytes, 0);
        applyDelta(hist.frame, frame);
        const uint64_t steps = r.number(4);
        // Each step takes at least 12 bytes of the file.
        if (!r.ok || steps > (body.size() - r.at) / 12 || hist.position > steps) return false;
        for (uint64_t s = 0; s < steps; ++s) {
            HistoryStep step;
            step.serial = r.number(8);
            step.delta = r.bytes();
            if (!r.ok || !deltaValid(step.delta) || step.serial >= nextSerial) return false;
            used += stepCost(step);
            hist.steps.push_back(std::move(step));
        }
        used += historyOverhead;
        histories.emplace(key, std::move(hist));
    }
    if (!r.ok || r.at != body.size()) return false;
    h.histories = std::move(histories);
    h.nextSerial = std::max<uint64_t>(nextSerial, 1);
    h.bytesUsed = used;
    keepWithinLimit(h, HistoryKey{});
    return true;
}

}  // namespace korv
