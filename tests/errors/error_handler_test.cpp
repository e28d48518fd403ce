// The error handler: where each error resumes, what the error screen shows, and that
// files, macros and the picture are left in order.  The program starts from the fixture
// message file (prompt slot n reads "p<n>", extension n "E<n>"), so the expected texts
// follow from the handler's table by hand.
#include "errors/error_handler.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/main_loop.h"
#include "core/startup.h"
#include "store/reference_copy.h"
#include "support/program_on_disk.h"
#include "support/screen_text.h"

namespace korv {
namespace {

using testing::MessageLines;
using testing::ProgramOnDisk;

constexpr int none = -1;  // no message slot: the error screen is not shown

int framePixel(const std::vector<uint8_t>& bytes, int x, int y) {
    return testing::cgaPixel(bytes, x, y);
}

// The character in a text cell at pixel (x, y), ink where `isInk`; a cell all ink is the
// empty screen beyond an inverted box: a blank.
template <class Ink>
char cellAt(int x, int y, Ink isInk) {
    return testing::cellText(x, y, isInk, true);
}

// A text row of the error box (mode 1), with or without its shadow frame.
std::string boxRow(const std::vector<uint8_t>& bytes, int row) {
    return testing::framedRow(bytes, row, 38);
}

std::vector<uint8_t> screenBytes(const Machine& m) {
    return {m.video.bytes.begin(), m.video.bytes.end()};
}

// A program past its start-up (answer "n"): mode 1, an empty picture kept as its
// reference copy, the start directory the root of C:.
struct Started : ProgramOnDisk {
    explicit Started(const std::string& name) : ProgramOnDisk(name) {
        writeFile("VANTORL.TXT", MessageLines().text());
        writeFile("VANTORL.HLP", "");
        typeKeys({"n"});
        startUp(program);
        takeReferenceCopy(program);
        host.audio.clear();
    }
    Program& p() { return program; }
    // The error raised by `op`, as the service raised it.
    template <class Op>
    RuntimeError raised(Op op) {
        try {
            op();
        } catch (const RuntimeError& e) {
            return e;
        }
        ADD_FAILURE() << "no error raised";
        return RuntimeError(0);
    }
    bool anyFileOpen() const {
        for (int n = 1; n <= 4; ++n)
            if (machine.files.isOpen(n)) return true;
        return false;
    }
};

TEST(ErrorTable, EachRowResumesWhereItSays) {
    struct Case {
        int code;
        Location at;
        Resume resume;
        Stage stage;
        int slot;   // message shown on the error screen, or none
        bool beep;  // something sounded
    } cases[] = {
        {53, Location::none, Resume::atStage, Stage::undo, 78, true},
        {53, Location::fileNameListing, Resume::carryOn, Stage::undo, none, false},
        {61, Location::fontCharacter, Resume::carryOn, Stage::undo, none, false},
        {5, Location::revolveCopy, Resume::skipCopy, Stage::undo, none, false},
        {5, Location::mirrorTransform, Resume::atStage, Stage::commandEnd, none, false},
        {5, Location::zoomCopy, Resume::skipCopy, Stage::undo, none, false},
        {5, Location::blockPreview, Resume::carryOn, Stage::undo, none, true},
        {5, Location::pictureLoad, Resume::atStage, Stage::undo, none, true},
        {7, Location::none, Resume::atStage, Stage::screenRefresh, none, false},
        {14, Location::pictureSave, Resume::atStage, Stage::screenRefresh, none, false},
        {11, Location::none, Resume::atStage, Stage::undo, 82, true},
        {24, Location::printing, Resume::atStage, Stage::undo, 83, true},
        {25, Location::printing, Resume::atStage, Stage::undo, 83, true},
        {68, Location::none, Resume::atStage, Stage::undo, 83, true},
        {27, Location::printing, Resume::atStage, Stage::undo, 83, true},
        {61, Location::pictureSave, Resume::atStage, Stage::undo, 80, true},
        {67, Location::none, Resume::atStage, Stage::undo, 80, true},
        {62, Location::none, Resume::atStage, Stage::commandEnd, none, true},
        {64, Location::none, Resume::atStage, Stage::undo, 81, true},
        {52, Location::macroStart, Resume::atStage, Stage::undo, 81, true},  // not from the table
        {70, Location::pictureSave, Resume::atStage, Stage::undo, 84, true},
        {71, Location::none, Resume::atStage, Stage::undo, 85, true},
        {72, Location::none, Resume::atStage, Stage::undo, 86, true},
        {76, Location::none, Resume::atStage, Stage::undo, 87, true},
        {6, Location::none, Resume::atStage, Stage::undo, none, true},
        // I/O errors without a slot of their own: the run time's text in slot 0.
        {57, Location::pictureSave, Resume::atStage, Stage::undo, 0, true},
        {75, Location::none, Resume::atStage, Stage::undo, 0, true},
    };
    for (const Case& c : cases) {
        Started s("table");
        s.typeKeys({"x"});  // the key the error screen waits for
        const Outcome o = errorOutcome(s.p(), RuntimeError(c.code, static_cast<int>(c.at)));
        const std::string what = std::to_string(c.code) + " at " + std::to_string(int(c.at));
        EXPECT_EQ(o.resume, c.resume) << what;
        if (c.resume == Resume::atStage) {
            EXPECT_EQ(o.stage, c.stage) << what;
        }
        EXPECT_EQ(!s.host.audio.empty(), c.beep) << what;
        // The screen's key was taken exactly when the screen was shown.
        EXPECT_EQ(s.host.onWait.empty(), c.slot != none) << what;
        if (c.slot != none) {
            const std::string text = c.slot != 0    ? "p" + std::to_string(c.slot)
                                     : c.code == 57 ? "Device I/O error"
                                                    : "Path/File access error";
            EXPECT_EQ(boxRow(screenBytes(s.machine), 9), text) << what;
            EXPECT_EQ(s.p().error.errorText, "") << what;
        } else {
            EXPECT_EQ(s.p().error.errorText, "p77 " + what) << what;
        }
    }
}

TEST(ErrorTable, MovingBlockIsPlacedAgainAtTheCursorOnlyWhileItMoves) {
    for (ToolMode toolMode : {ToolMode::opaqueCarry, ToolMode::blockCursor}) {
        Started s("placing");
        Program& p = s.p();
        p.loop.toolMode = toolMode;
        p.cursor.cursorX = 40;
        p.cursor.cursorY = 30;
        p.cursor.targetX = 400;
        p.cursor.targetY = 300;
        const Outcome o =
            errorOutcome(p, RuntimeError(5, static_cast<int>(Location::blockPlacing)));
        if (toolMode == ToolMode::opaqueCarry) {
            EXPECT_EQ(o.resume, Resume::retry);
            EXPECT_EQ(p.cursor.targetX, 40);
            EXPECT_EQ(p.cursor.targetY, 30);
            EXPECT_EQ(p.loop.toolMode, ToolMode::opaqueCarry);
        } else {  // any other code 5: the command is reset
            EXPECT_EQ(o.resume, Resume::atStage);
            EXPECT_EQ(p.loop.toolMode, ToolMode::none);
        }
    }
}

TEST(ErrorTable, BlockPreviewOffTheScreenSoundsTheLowToneAndTakesTheCursorAsTarget) {
    Started s("preview");
    Program& p = s.p();
    p.cursor.cursorX = 12;
    p.cursor.targetX = 330;
    p.cursor.targetY = 250;
    errorOutcome(p, RuntimeError(5, static_cast<int>(Location::blockPreview)));
    EXPECT_EQ(p.cursor.targetX, 12);
    EXPECT_EQ(p.cursor.targetY, p.cursor.cursorY);
    // 50 Hz for 4 ticks is shorter than the beep's quarter second: a plain beep would
    // queue 0.25 s of samples.
    Started b("beep");
    b.machine.sound.beep();
    ASSERT_FALSE(b.host.audio.empty());
    const double ratio = double(s.host.audio.size()) / double(b.host.audio.size());
    EXPECT_NEAR(ratio, (4 / 18.2065) / 0.25, 0.05);
}

TEST(ErrorTable, BlockFileIsTriedAgainWithTheBlockExtensionThenReported) {
    Started s("blockfile");
    Program& p = s.p();
    p.start.fileName = "C:HOUSE.PIC";
    const RuntimeError e(53, static_cast<int>(Location::blockFileOpen));
    EXPECT_EQ(errorOutcome(p, e).resume, Resume::retry);
    EXPECT_EQ(p.start.fileName, "C:HOUSE.E3");  // the fixture's extension 3 is "E3"

    s.typeKeys({"x"});
    const Outcome o = errorOutcome(p, e);
    EXPECT_EQ(o.resume, Resume::atStage);
    EXPECT_EQ(o.stage, Stage::undo);
    const std::vector<uint8_t> screen = screenBytes(s.machine);
    EXPECT_EQ(boxRow(screen, 8), "p77 53 at 4");
    EXPECT_EQ(boxRow(screen, 9), "p78");
    EXPECT_EQ(boxRow(screen, 10), "C:HOUSE.E3");
}

TEST(ErrorTable, ConfigurationReadFailure) {
    {  // the program's own directory: the set-up screen with its first-run text
        Started s("config-here");
        Program& p = s.p();
        s.machine.files.open(1, "O", "C:CONFIG.TMP");
        const Outcome o =
            errorOutcome(p, RuntimeError(62, static_cast<int>(Location::configurationRead)));
        EXPECT_EQ(o.resume, Resume::setupScreen);
        EXPECT_EQ(p.error.setupFirstRun, 1);
        EXPECT_FALSE(s.machine.files.isOpen(1));
    }
    {  // run from elsewhere: safe settings, no set-up screen
        Started s("config-away");
        Program& p = s.p();
        p.error.setupFirstRun = 0;  // the fixture's start-up found no configuration file
        p.start.helpMissing = 18;
        p.menu.menuLevel = 3;
        p.cursor.aspect = 2.5f;
        const Outcome o =
            errorOutcome(p, RuntimeError(53, static_cast<int>(Location::configurationRead)));
        EXPECT_EQ(o.resume, Resume::carryOn);
        EXPECT_EQ(p.backup.backupInterval, 0);
        EXPECT_EQ(p.cursor.aspect, 1);
        EXPECT_EQ(p.menu.menuLevel, 0);
        EXPECT_EQ(p.start.dataPath, "");
        EXPECT_EQ(p.start.currentPath, "");
        EXPECT_EQ(p.error.setupFirstRun, 0);
    }
}

TEST(ErrorTable, MacroStartedFromTheTableEndsQuietlyOnABadName) {
    Started s("macro");
    Program& p = s.p();
    p.loop.playbackState = 1;
    p.macro.macroFromTable = 1;
    const Outcome o = errorOutcome(p, RuntimeError(64, static_cast<int>(Location::macroStart)));
    EXPECT_EQ(o.stage, Stage::screenRefresh);
    EXPECT_EQ(p.loop.playbackState, 0);
    EXPECT_EQ(p.error.errorText, "p77 64 at 18");  // no error screen emptied it
}

TEST(ErrorTable, DivisionByZeroMakesAZeroUnitScaleOne) {
    for (float scale : {0.0f, 0.5f}) {
        Started s("unitscale");
        s.typeKeys({"x"});
        s.p().units.unitScale = scale;
        EXPECT_EQ(handleError(s.p(), RuntimeError(err::divisionByZero)), Stage::undo);
        EXPECT_EQ(s.p().units.unitScale, scale == 0 ? 1.0f : scale);
    }
}

TEST(ErrorTable, InputPastEndKeepsThePictureOnTheScreen) {
    // Setting the mode the screen is already in leaves the picture (checked against the
    // reference interpreter: SCREEN 1 twice keeps a pixel set in between).
    Started s("keep");
    s.machine.graphics.pset({10, 10}, 3);
    EXPECT_EQ(handleError(s.p(), RuntimeError(err::inputPastEnd)), Stage::commandEnd);
    EXPECT_EQ(s.machine.video.pixel(10, 10), 3);
    // From the text screen the drawing screen is set again.
    s.machine.setMode(0);
    handleError(s.p(), RuntimeError(err::inputPastEnd));
    EXPECT_EQ(s.machine.video.screen(), 1);
}

// Real failures of the file services, each ending on the error screen with its message,
// its number and location, the file name, and no file left open.
TEST(ErrorScreen, FileFailuresShowTheirMessage) {
    struct Case {
        const char* name;
        int slot;
        const char* errorText;
    } cases[] = {
        {"missing", 78, "p77 53 at 31"},
        {"full", 80, "p77 61 at 32"},
        {"protected", 84, "p77 70 at 32"},
    };
    for (const Case& c : cases) {
        Started s(c.name);
        Program& p = s.p();
        s.writeFile("OLD.PIC", "old");
        s.machine.files.open(3, "I", "C:OLD.PIC");  // a macro file playing, say
        p.start.fileName = "C:NEW.PIC";
        const std::string kind = c.name;
        RuntimeError e = s.raised([&] {
            if (kind == "missing") {
                located(p, Location::pictureLoad,
                        [&] { s.machine.files.open(1, "I", "C:NEW.PIC"); });
            } else {
                located(p, Location::pictureSave, [&] {
                    if (kind == "protected") s.machine.dos.io().failNext(HostOp::create, EROFS);
                    s.machine.files.open(1, "O", "C:NEW.PIC");
                    s.machine.dos.io().failNext(HostOp::write, ENOSPC);
                    s.machine.files.print(1, std::string(600, 'x'));
                    s.machine.files.close(1);
                });
            }
        });
        s.typeKeys({"x"});
        EXPECT_EQ(handleError(p, e), Stage::undo) << c.name;
        const std::vector<uint8_t> screen = screenBytes(s.machine);
        EXPECT_EQ(boxRow(screen, 8), c.errorText) << c.name;
        EXPECT_EQ(boxRow(screen, 9), "p" + std::to_string(c.slot)) << c.name;
        EXPECT_EQ(boxRow(screen, 10), "C:NEW.PIC") << c.name;
        EXPECT_FALSE(s.anyFileOpen()) << c.name;
        EXPECT_TRUE(s.host.onWait.empty()) << c.name;
    }
}

TEST(ErrorScreen, LayoutStopsMacrosAndWaitsOnThePromptLine) {
    Started s("layout");
    Program& p = s.p();
    LoopState& l = p.loop;
    l.playbackState = 2;
    p.macro.recording = 1;
    p.macro.recordStarted = 1;
    p.macro.repeatLeft = 3;
    l.commandGroup = 4;
    l.toolMode = ToolMode::rectangle;
    p.menu.menuMode = 3;
    p.menu.savedMenuMode = 1;
    p.start.fileName = "C:A.PIC";
    s.typeKeys({"x"});
    EXPECT_EQ(handleError(p, RuntimeError(err::diskNotReady, 33)), Stage::undo);

    EXPECT_EQ(l.playbackState, 0);
    EXPECT_EQ(p.macro.recording, 0);
    EXPECT_EQ(p.macro.recordStarted, 0);
    EXPECT_EQ(p.macro.repeatLeft, 0);
    EXPECT_EQ(p.menu.menuMode, 1);
    EXPECT_EQ(l.commandGroup, 0);
    EXPECT_EQ(l.toolMode, ToolMode::none);

    // While the key was awaited: the settings summary under the memory line, the error
    // and the prompt line's "press a key" text.
    const std::vector<uint8_t>& waiting = s.host.frames.back();
    EXPECT_EQ(boxRow(waiting, 2), "p108 C:");
    EXPECT_EQ(boxRow(waiting, 3), "p109 B:");
    EXPECT_EQ(boxRow(waiting, 4), "p88  10");
    EXPECT_EQ(boxRow(waiting, 5), "p111 B:");
    EXPECT_EQ(boxRow(waiting, 6), "p112  1");
    EXPECT_EQ(boxRow(waiting, 7), "");
    EXPECT_EQ(boxRow(waiting, 8), "p77 71 at 33");
    EXPECT_EQ(boxRow(waiting, 9), "p85");
    EXPECT_EQ(boxRow(waiting, 10), "C:A.PIC");
    std::string prompt;
    for (int col = 0; col < 3; ++col)
        prompt +=
            cellAt(col * 8, 192, [&](int x, int y) { return framePixel(waiting, x, y) != 0; });
    EXPECT_EQ(prompt, "p11");
    // Afterwards the bottom line is clear.
    for (int x = 0; x < 320; ++x)
        for (int y = 192; y < 200; ++y) ASSERT_EQ(s.machine.video.pixel(x, y), 0) << x << "," << y;
}

TEST(ErrorScreen, BoxOfALongPathStillFitsTheScreen) {
    // 40 characters would make the framed box 3 + 111 + 320 pixels wide in mode 1.
    Started s("width");
    Program& p = s.p();
    p.start.dataPath = "C:\\" + std::string(37, 'D') + "\\";
    s.typeKeys({"x"});
    EXPECT_EQ(errorScreen(p, 85), Stage::undo);
    EXPECT_TRUE(s.host.onWait.empty());  // the screen was shown and its key taken
    EXPECT_EQ(boxRow(screenBytes(s.machine), 10).substr(0, 3), "p85");
}

TEST(ErrorScreen, MissingMessageFileShowsTheCodeWithEmptyTextsAndEnds) {
    ProgramOnDisk d("nomessages");
    d.writeFile("VANTORL.HLP", "");
    d.typeKeys({"x"});
    EXPECT_THROW(startUp(d.program), ProgramExit);
    ASSERT_EQ(d.host.frames.size(), 1u);
    const std::vector<uint8_t>& waiting = d.host.frames[0];
    EXPECT_EQ(boxRow(waiting, 8), " 53 at 30");
    EXPECT_EQ(boxRow(waiting, 9), "");
    EXPECT_EQ(d.machine.video.screen(), 1);
    EXPECT_FALSE(d.machine.files.isOpen(1));
}

TEST(ErrorScreen, HelpMissingLeavesTheProgram) {
    Started s("leave");
    s.p().start.helpMissing = 18;
    s.typeKeys({"x"});
    EXPECT_THROW(handleError(s.p(), RuntimeError(err::diskMediaError)), ProgramExit);
}

TEST(ErrorScreen, FreeMemoryFiguresCountTheSegment) {
    Started s("memory");
    Program& p = s.p();
    for (ImageArray& q : p.images.quarterBuffer) q.assign(1923, 0);
    p.images.screenBuffer.assign(7683, 0);
    p.images.blockImage.assign(8, 0);
    p.images.stripBuffer.assign(324, 0);
    p.cursor.cursorImageA.assign(10, 0);
    p.cursor.cursorImageB.assign(10, 0);
    // 4 x 1923 + 7683 + 8 + 324 + 20 = 15727 words.
    EXPECT_EQ(freeArraySpace(p), 65536 - 2 * 15727);
    const int before = freeStringSpace(p);
    p.start.fileName += std::string(100, 'A');
    EXPECT_EQ(freeStringSpace(p), before - 100);
}

TEST(ErrorHandler, OffScreenPlacementResetsTheCommandAndPutsThePictureBack) {
    Started s("place");
    Program& p = s.p();
    Graphics& g = s.machine.graphics;
    g.pset({20, 20}, 2);
    takeReferenceCopy(p);
    g.pset({40, 40}, 1);  // what the failing command drew
    p.loop.commandGroup = 2;
    p.loop.toolMode = ToolMode::ellipse;
    p.cursor.cursorX = -7;
    s.machine.files.open(1, "O", "C:TMP.TXT");
    ImageArray block(8, 0);
    block[0] = 8;
    block[1] = 8;
    RuntimeError e = s.raised([&] {
        g.put({318, 100}, std::span<const int16_t>(block), PutAction::pset);
    });
    EXPECT_EQ(e.code, err::illegalFunctionCall);

    const Stage resume = handleError(p, e);
    EXPECT_FALSE(s.host.audio.empty());
    EXPECT_EQ(p.loop.commandGroup, 0);
    EXPECT_EQ(p.loop.toolMode, ToolMode::none);
    EXPECT_EQ(p.cursor.cursorX, 7);
    EXPECT_FALSE(s.machine.files.isOpen(1));
    EXPECT_EQ(resume, Stage::undo);
    runStage(p, resume);
    EXPECT_EQ(s.machine.video.pixel(20, 20), 2);
    EXPECT_EQ(s.machine.video.pixel(40, 40), 0);
}

TEST(ErrorHandler, AltMWithAZeroAnswerShowsDivisionByZeroAndTheLoopGoesOn) {
    Started s("altm");
    Program& p = s.p();
    p.cursor.polarRadius = 10;
    const std::string altM{'\0', static_cast<char>(50)}, right{'\0', static_cast<char>(77)};
    for (const std::string& k :
         {altM, std::string("0"), std::string("\r"), std::string("x"), right})
        s.typeKeys({k});
    EXPECT_THROW(mainLoop(p, Stage::lineRefresh), HostQuit);
    EXPECT_EQ(p.units.unitScale, 1);
    bool shown = false;
    for (const std::vector<uint8_t>& f : s.host.frames) shown = shown || boxRow(f, 9) == "p82";
    EXPECT_TRUE(shown);
    EXPECT_EQ(p.cursor.cursorX, 151);  // the Right after the error screen still moves
}

TEST(ErrorHandler, ZeroUnitScaleFailingEveryRefreshIsRepairedOnce) {
    // The coordinate format divides the width by unitScale at every screen refresh.
    Started s("refresh");
    Program& p = s.p();
    p.units.unitScale = 0;
    s.typeKeys({"x"});
    EXPECT_THROW(mainLoop(p, Stage::screenRefresh), HostQuit);
    EXPECT_EQ(p.units.unitScale, 1);
    EXPECT_TRUE(s.host.onWait.empty());  // one error screen, then the loop waited for keys
}

TEST(ErrorHandler, ResumeInsideLeavesTheOperationForAStage) {
    Started s("inside");
    EXPECT_EQ(resumeInside(s.p(), RuntimeError(5, static_cast<int>(Location::zoomCopy))),
              Resume::skipCopy);
    try {
        resumeInside(s.p(), RuntimeError(5, static_cast<int>(Location::mirrorTransform)));
        ADD_FAILURE() << "no ContinueAt";
    } catch (const ContinueAt& c) {
        EXPECT_EQ(c.stage, Stage::commandEnd);
    }
    // An operation that did not catch its own error: the main loop puts the picture back.
    EXPECT_EQ(handleError(s.p(), RuntimeError(5, static_cast<int>(Location::zoomCopy))),
              Stage::undo);
}

TEST(ErrorHandler, LocatedStampsErrorsRaisedWithoutALocation) {
    Started s("located");
    Program& p = s.p();
    RuntimeError e =
        s.raised([&] { located(p, Location::zoomCopy, [] { throw RuntimeError(11); }); });
    EXPECT_EQ(e.location, static_cast<int>(Location::zoomCopy));
    // A service's own stamp is kept, and the location is put back afterwards.
    e = s.raised([&] {
        located(p, Location::zoomCopy, [&] {
            AtLocation<ErrorContext> inner(s.machine.errors, Location::printing);
            s.machine.errors.raise(25);
        });
    });
    EXPECT_EQ(e.location, static_cast<int>(Location::printing));
    EXPECT_EQ(s.machine.errors.location, 0);
}

TEST(ErrorHandler, ErrorInsideTheErrorScreenIsHandledInTurn) {
    Started s("nested");
    Program& p = s.p();
    s.typeKeys({"x"});
    // Closing a file whose save fails raises 61 while the screen for 71 closes files:
    // the handler takes the new error, whose screen is the one shown.
    s.machine.files.open(2, "O", "C:REC.MAC");
    s.machine.files.print(2, std::string(600, 'y'));
    s.machine.dos.io().failNext(HostOp::write, ENOSPC);
    EXPECT_EQ(handleError(p, RuntimeError(err::diskNotReady)), Stage::undo);
    EXPECT_EQ(boxRow(screenBytes(s.machine), 9), "p80");
    EXPECT_FALSE(s.anyFileOpen());
}

}  // namespace
}  // namespace korv
