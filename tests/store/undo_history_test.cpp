#include "store/undo_history.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "store/reference_copy.h"
#include "store/unsaved.h"

namespace korv {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- the coding of one step ------------------------------------------------------------

struct DeltaCase {
    const char* name;
    std::vector<std::pair<size_t, uint8_t>> changes;  // offset, value in `to` (from is 0)
    Bytes coded;                                      // worked out by hand
};

class DeltaCoding : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaCoding, CodesTheChangedRunsAndAppliesBothWays) {
    const DeltaCase& c = GetParam();
    const Bytes from(historyFrameBytes, 0);
    Bytes to = from;
    for (auto [at, v] : c.changes) to[at] = v;
    const Bytes delta = encodeDelta(from, to);
    EXPECT_EQ(delta, c.coded);
    ASSERT_TRUE(deltaValid(delta));
    Bytes frame = from;
    applyDelta(frame, delta);
    EXPECT_EQ(frame, to);
    applyDelta(frame, delta);
    EXPECT_EQ(frame, from);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaCoding,
    ::testing::Values(DeltaCase{"nothing", {}, {}},
                      // skip 5, one byte, 0x0F
                      DeltaCase{"one", {{5, 0x0F}}, {5, 1, 0x0F}},
                      // a gap of one unchanged byte stays inside the run
                      DeltaCase{"shortGap", {{0, 1}, {2, 2}}, {0, 3, 1, 0, 2}},
                      // a gap of four unchanged bytes starts a new run
                      DeltaCase{"longGap", {{0, 1}, {5, 2}}, {0, 1, 1, 4, 1, 2}},
                      // 200 = 0x48 + 1 x 128: groups C8 01
                      DeltaCase{"twoGroups", {{200, 9}}, {0xC8, 0x01, 1, 9}},
                      // the last byte: 15359 = 0x7F + 119 x 128
                      DeltaCase{"lastByte", {{15359, 0xAA}}, {0xFF, 0x77, 1, 0xAA}}),
    [](const ::testing::TestParamInfo<DeltaCase>& c) { return std::string(c.param.name); });

TEST(DeltaCoding, RandomPicturesComeBackExactly) {
    std::mt19937 random(7);
    Bytes a(historyFrameBytes), b(historyFrameBytes);
    for (int round = 0; round < 20; ++round) {
        for (auto& v : a) v = static_cast<uint8_t>(random() % 4 == 0 ? random() : 0);
        for (auto& v : b) v = static_cast<uint8_t>(random() % 3 == 0 ? random() : 0);
        Bytes frame = a;
        applyDelta(frame, encodeDelta(a, b));
        EXPECT_EQ(frame, b);
    }
}

// The coding as its definition reads, a byte at a time: a run of changed bytes ends at the
// first gap of four unchanged bytes (or of the unchanged bytes up to the frame's end).
Bytes plainCoding(const Bytes& a, const Bytes& b) {
    Bytes out;
    auto number = [&out](size_t n) {
        for (; n >= 0x80; n >>= 7) out.push_back(static_cast<uint8_t>(n | 0x80));
        out.push_back(static_cast<uint8_t>(n));
    };
    const size_t n = a.size();
    size_t i = 0;
    for (;;) {
        size_t start = i;
        while (start < n && a[start] == b[start]) ++start;
        if (start == n) return out;
        size_t end = start;
        for (;;) {
            while (end < n && a[end] != b[end]) ++end;
            size_t same = end;
            while (same < n && same < end + 4 && a[same] == b[same]) ++same;
            if (same == std::min(n, end + 4)) break;
            end = same;
        }
        number(start - i);
        number(end - start);
        for (size_t k = start; k < end; ++k) out.push_back(static_cast<uint8_t>(a[k] ^ b[k]));
        i = end;
    }
}

TEST(DeltaCoding, EveryGapAndRunLengthCodesAsDefined) {
    std::mt19937 random(11);
    Bytes a(historyFrameBytes), b(historyFrameBytes);
    for (int round = 0; round < 200; ++round) {
        // Runs and gaps of 1..12 bytes at every alignment, and frames mostly alike or
        // mostly different.
        for (auto& v : a) v = static_cast<uint8_t>(random());
        b = a;
        const int changed = static_cast<int>(random() % 5);
        for (size_t k = random() % 16; k < b.size();) {
            const size_t run = 1 + random() % 12, gap = 1 + random() % (changed == 0 ? 40 : 12);
            for (size_t j = 0; j < run && k < b.size(); ++j, ++k)
                b[k] = static_cast<uint8_t>(a[k] ^ (1 + random() % 255));
            k += gap;
        }
        EXPECT_EQ(encodeDelta(a, b), plainCoding(a, b)) << round;
    }
}

TEST(DeltaCoding, MalformedCodingsAreRefused) {
    EXPECT_FALSE(deltaValid(Bytes{0x80, 0x80, 0x80, 0x01, 1, 0}));  // four groups
    EXPECT_FALSE(deltaValid(Bytes{0x80, 0xF8, 0x00, 1, 0}));        // skip 15360: past the end
    EXPECT_FALSE(deltaValid(Bytes{0xFF, 0x77, 2, 1, 1}));           // two bytes from the last
    EXPECT_FALSE(deltaValid(Bytes{0, 3, 1, 2}));                    // fewer bytes than it says
    EXPECT_FALSE(deltaValid(Bytes{5}));                             // no count
}

// ---- histories of a program --------------------------------------------------------------

struct History : ::testing::Test {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);

    History() {
        machine.setMode(1);
        p.backup.backupInterval = 0;  // no drive here for the automatic backup
    }

    // A picture of its own for every n: one pixel per bit of n on row 10 + n % 150.
    void draw(int n) {
        machine.graphics.clear();
        for (int bit = 0; bit < 10; ++bit)
            if (n & (1 << bit)) machine.video.setPixel(10 + 7 * bit, 10 + n % 150, 1 + bit % 3);
        machine.video.setPixel(n % 300, 180, 2);
    }
    Bytes area() {
        Bytes a(machine.video.bytes.begin(), machine.video.bytes.begin() + 7680);
        a.insert(a.end(), machine.video.bytes.begin() + 8192,
                 machine.video.bytes.begin() + 8192 + 7680);
        return a;
    }
    // The reference copy as the undo stage puts it back, over a screen of colour 3.
    Bytes referenceCopy() {
        machine.graphics.line({0, 0}, {319, 191}, 3, LineKind::filledBox);
        restoreReferenceCopy(p);
        return area();
    }
    void keep(int n) {
        draw(n);
        takeReferenceCopy(p);
    }
};

TEST_F(History, ThreeHundredKeepsGoBackToTheEmptyPictureAndForwardThroughEveryOne) {
    std::vector<Bytes> pictures;
    for (int n = 1; n <= 300; ++n) {
        keep(n);
        pictures.push_back(area());
    }
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{0, 300}));
    for (int n = 299; n >= 0; --n) {
        ASSERT_TRUE(stepHistory(p, -1));
        if (n > 0) {
            ASSERT_EQ(area(), pictures[static_cast<size_t>(n - 1)]) << n;
        }
    }
    EXPECT_EQ(area(), Bytes(historyFrameBytes, 0));
    EXPECT_EQ(referenceCopy(), Bytes(historyFrameBytes, 0));
    EXPECT_FALSE(stepHistory(p, -1));
    for (size_t n = 0; n < 300; ++n) {
        ASSERT_TRUE(stepHistory(p, +1));
        ASSERT_EQ(area(), pictures[n]) << n;
        ASSERT_EQ(referenceCopy(), pictures[n]) << n;
    }
    EXPECT_FALSE(stepHistory(p, +1));
}

TEST_F(History, AKeepAfterStepsBackDropsTheStepsUndone) {
    for (int n = 1; n <= 3; ++n) keep(n);
    ASSERT_TRUE(stepHistory(p, -1));
    ASSERT_TRUE(stepHistory(p, -1));
    keep(9);
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{0, 2}));
    EXPECT_FALSE(stepHistory(p, +1));
    ASSERT_TRUE(stepHistory(p, -1));
    draw(1);
    EXPECT_EQ(referenceCopy(), area());
}

TEST_F(History, APictureKeptUnchangedMakesNoStep) {
    keep(4);
    keep(4);
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{0, 1}));
}

TEST_F(History, WorstCasePicturesStayWithinTheLimitOldestFirst) {
    std::mt19937 random(3);
    auto noise = [&] {
        for (size_t i = 0; i < 7680; ++i) {
            machine.video.bytes[i] = static_cast<uint8_t>(random());
            machine.video.bytes[8192 + i] = static_cast<uint8_t>(random());
        }
        takeReferenceCopy(p);
        return area();
    };
    // The default limit holds 300 steps of pictures that change in every byte.
    for (int n = 0; n < 300; ++n) noise();
    EXPECT_EQ(historyPlace(p).second, 300u);
    EXPECT_LE(p.history.bytesUsed, p.history.limitBytes);

    p.history.limitBytes = size_t{1} << 20;
    std::vector<Bytes> kept;
    for (int n = 0; n < 100; ++n) {
        kept.push_back(noise());
        ASSERT_LE(p.history.bytesUsed, p.history.limitBytes);
    }
    // What is left are the newest steps: going back all the way ends at a picture kept
    // (the oldest ones dropped), and every step on the way is one of them.
    const size_t steps = historyPlace(p).second;
    EXPECT_GE(steps, 50u);
    EXPECT_LT(steps, 100u);
    for (size_t i = 0; i < steps; ++i) ASSERT_TRUE(stepHistory(p, -1));
    EXPECT_FALSE(stepHistory(p, -1));
    EXPECT_EQ(area(), kept[kept.size() - 1 - steps]);
}

TEST_F(History, EachWorkModeAndEachViewHasItsOwn) {
    keep(1);
    keep(2);
    const Bytes second = area();
    p.screen.workMode = 2;
    keep(3);
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{0, 1}));
    ASSERT_TRUE(stepHistory(p, -1));
    EXPECT_EQ(area(), Bytes(historyFrameBytes, 0));  // work mode 2's copy was never taken
    p.screen.workMode = 1;
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{0, 2}));
    p.screen.viewColumn = 2;
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{0, 0}));
}

TEST_F(History, ACopyLoadedWithoutAKeepIsAStepOfItsOwn) {
    keep(1);
    keep(2);
    const Bytes second = area();
    // A view's tiles loaded into the quarters, as a big picture's view move does.
    draw(5);
    machine.graphics.get({0, 0}, {159, 95}, p.images.quarterBuffer[0]);
    restoreReferenceCopy(p);
    const Bytes loaded = area();
    ASSERT_TRUE(stepHistory(p, -1));
    EXPECT_EQ(area(), second);
    EXPECT_EQ(historyPlace(p), (std::pair<size_t, size_t>{1, 3}));
    ASSERT_TRUE(stepHistory(p, +1));
    EXPECT_EQ(area(), loaded);
}

TEST_F(History, TheFileBringsEveryHistoryBackAndRefusesDamage) {
    for (int n = 1; n <= 5; ++n) keep(n);
    ASSERT_TRUE(stepHistory(p, -1));
    p.screen.workMode = 2;
    keep(7);
    const Bytes file = encodeHistoryFile(p.history);
    // Coded in pieces from a snapshot, as the background writer writes it: the same file
    // whatever the pieces (the checksum runs across them).
    for (size_t piece : {8, 24, 1000, 100000}) {
        Bytes pieces;
        encodeHistoryFile(
            snapshotHistory(p.history),
            [&pieces](std::span<const uint8_t> b) {
                pieces.insert(pieces.end(), b.begin(), b.end());
            },
            piece);
        EXPECT_EQ(pieces, file) << piece;
    }

    testing::FakeHost host2;
    Machine machine2{host2};
    Program q = makeProgram(machine2);
    machine2.setMode(1);
    ASSERT_TRUE(decodeHistoryFile(file, q.history));
    q.screen.workMode = 1;
    EXPECT_EQ(historyPlace(q), (std::pair<size_t, size_t>{1, 5}));
    // The new start's empty picture is the newest step; one back is where p stood.
    startHistory(q);
    EXPECT_EQ(historyPlace(q), (std::pair<size_t, size_t>{0, 5}));
    EXPECT_EQ(Bytes(machine2.video.bytes.begin(), machine2.video.bytes.begin() + 7680),
              Bytes(7680, 0));
    ASSERT_TRUE(stepHistory(q, -1));
    draw(4);
    EXPECT_EQ(Bytes(machine2.video.bytes.begin(), machine2.video.bytes.begin() + 7680),
              Bytes(machine.video.bytes.begin(), machine.video.bytes.begin() + 7680));

    for (size_t at : {size_t{3}, size_t{20}, file.size() / 2, file.size() - 1}) {
        Bytes damaged = file;
        damaged[at] ^= 0x10;
        HistoryState h;
        EXPECT_FALSE(decodeHistoryFile(damaged, h)) << at;
        EXPECT_TRUE(h.histories.empty());
    }
    HistoryState cut;
    EXPECT_FALSE(decodeHistoryFile(Bytes(file.begin(), file.end() - 9), cut));
}

TEST_F(History, AStepIsAChangeNotSaved) {
    keep(1);
    noteSavedOrOpened(p, "B:\\FIRST.PIC", true);
    EXPECT_FALSE(p.picture.unsavedChanges);
    ASSERT_TRUE(stepHistory(p, -1));
    EXPECT_TRUE(p.picture.unsavedChanges);
    EXPECT_EQ(p.picture.pictureFile, "B:\\FIRST.PIC");
}

}  // namespace
}  // namespace korv
