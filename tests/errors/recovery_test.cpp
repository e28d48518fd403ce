// An error that the stage the handler resumes at raises again before a key is read falls
// back further each time instead of going round for good: the two ways the soak found
// (a second colour out of range, a block that does not fit in work mode 3) and an error
// raised in every stage of the loop, once, a few times, and every time.
#include "errors/recovery.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/program_root.h"
#include "platform/machine/fake_host.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

struct Spinning {};  // thrown by the probe when the loop runs on without reading keys

struct LoopBench {
    testing::FakeHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    int entries = 0;  // stages entered since the last key read
    std::uint64_t keysSeen = 0;

    LoopBench() {
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
        rememberStartSettings(p);  // as start-up leaves them
    }

    // Runs the loop from `start` on `keys`; a probe that `fail` says raises an error as a
    // stage is entered.  Fails the test when 200 stages pass without a key.
    void run(const std::vector<std::string>& keys, Stage start,
             std::function<bool(Stage)> fail = nullptr) {
        for (const std::string& k : keys) host.onWait.push_back({k});
        p.recovery.beforeStage = [this, fail](Program& q, Stage s) {
            if (q.recovery.keysRead != keysSeen || host.onWait.size() != waitsSeen) {
                keysSeen = q.recovery.keysRead;
                waitsSeen = host.onWait.size();
                entries = 0;
            }
            if (++entries > 200) throw Spinning{};
            if (fail && fail(s)) throw RuntimeError(err::illegalFunctionCall);
        };
        try {
            mainLoop(p, start);
            ADD_FAILURE() << "the loop ended by itself";
        } catch (const HostQuit&) {
        } catch (const Spinning&) {
            ADD_FAILURE() << "the loop went on without reading a key";
        }
    }
    size_t waitsSeen = 0;
};

struct Recovery : LoopBench, ::testing::Test {};

TEST_F(Recovery, SecondColourOutOfRangeIsPutBackAndTheLoopReadsKeys) {
    p.pen.secondColour = p.pen.savedSecondColour = 884;  // the bottom line's swatch fails
    run({"z", "q"}, Stage::undo);
    EXPECT_EQ(p.pen.secondColour, 0);
    EXPECT_EQ(p.pen.savedSecondColour, 0);
    EXPECT_TRUE(p.recovery.errorShown);
    EXPECT_EQ(p.cursor.steadyMode, 1) << "q was read and acted on";
}

TEST_F(Recovery, BlockThatDoesNotFitInWorkModeThreeFallsBackToTheStartWorkMode) {
    p.screen.workMode = 3;
    // A block wider than the screen (wider than 320 pixels of two bits): undo's PUT fails.
    ImageArray wide(2 + 2 * 10 * 40, 0);
    wide[0] = 700;
    wide[1] = 10;
    p.images.blockImage = wide;
    run({"z", "q"}, Stage::undo);
    EXPECT_EQ(p.screen.workMode, 1);
    EXPECT_EQ(p.cursor.steadyMode, 1);
}

TEST_F(Recovery, SettingsOutOfRangeGoBackToTheirStartValues) {
    p.pen.drawColour = 2;
    rememberStartSettings(p);  // kept already: the first copy stays (drawColour 1)
    p.pen.drawColour = -4;
    p.fill.fillColour = 9;
    p.screen.workMode = 0;
    p.cursor.aspect = 0;
    p.units.unitScale = std::numeric_limits<float>::infinity();
    p.pen.secondColour = 3;  // in range: left alone
    EXPECT_EQ(settingsBackInRange(p), 5);
    EXPECT_EQ(p.pen.drawColour, 1);
    EXPECT_EQ(p.fill.fillColour, 0);
    EXPECT_EQ(p.screen.workMode, 1);
    EXPECT_EQ(p.cursor.aspect, 1);
    EXPECT_EQ(p.units.unitScale, 1);
    EXPECT_EQ(p.pen.secondColour, 3);
    EXPECT_EQ(settingsBackInRange(p), 0);
}

const Stage stages[] = {Stage::commandEnd,    Stage::keep,        Stage::undo,
                        Stage::groupReset,    Stage::overlays,    Stage::statusRefresh,
                        Stage::screenRefresh, Stage::lineRefresh, Stage::loopHead};

// Each stage failing its first n entries, then working: the loop gets back to reading
// and acting on keys.  Failing every time, it still reads every key (no spin).
TEST(RecoveryStages, ErrorInjectedIntoEveryStage) {
    for (Stage failing : stages) {
        for (int times : {1, 2, 3, 6, 1000000}) {
            SCOPED_TRACE("stage " + std::to_string(static_cast<int>(failing)) + ", failing " +
                         std::to_string(times) + " times");
            LoopBench b;
            int failed = 0;
            std::vector<std::string> keys(8, "z");
            keys.push_back("q");
            b.run(keys, Stage::undo, [&](Stage s) { return s == failing && failed++ < times; });
            EXPECT_TRUE(b.host.onWait.empty()) << "every key was read";
            if (times < 1000000) {
                EXPECT_EQ(b.p.cursor.steadyMode, 1) << "q acted on";
            }
        }
    }
}

}  // namespace
}  // namespace korv
