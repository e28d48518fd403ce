/*
 * Checks how the cursor position becomes an anchor, how two corners become an ordered rectangle,
 * how typed coordinates move the cursor, and how a command reset brings the program back to rest.
 * The tests set fields of the program state on a CursorBench, call one function and read the state
 * or a screen pixel back. Tables of cases build a new bench for each entry, because the functions
 * change the state they work on. Keys for a question must be queued before the call that asks it.
 */
#include "ui/anchor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;

// ---- anchor at the cursor -------------------------------------------------------------

TEST(SetAnchorAtCursor, FullFormArmsTheRectangleAndTakesTheCursorAway) {
    CursorBench b(1);
    // The full form shows prompt 10 as the status text, which the shorter variants leave alone.
    b.p.msg.promptText[10] = "corner?";
    b.placeCursor(100, 50);
    // Both start at a value other than the cursor's column, so finding 100 afterwards proves that
    // they were written.
    b.p.cursor.anchorX = b.p.cursor.markX = 7;
    drawCursor(b.p);
    // 50.4 still rounds to row 50, where the cursor was drawn, so taking it away clears that
    // pixel.
    b.p.cursor.cursorY = 50.4f;  // a real row: copied as it is
    setAnchorAtCursor(b.p);
    EXPECT_EQ(b.p.status.statusText, "corner?");
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::rectangle);
    EXPECT_EQ(b.px(100, 50), 0);
    EXPECT_EQ(b.p.cursor.anchorX, 100);
    EXPECT_EQ(b.p.cursor.markX, 100);
    EXPECT_FLOAT_EQ(b.p.cursor.anchorY, 50.4f);
    EXPECT_FLOAT_EQ(b.p.cursor.markY, 50.4f);
}

TEST(SetAnchorAtCursor, CommandFilePlayingFastArmsNoPreview) {
    CursorBench b(1);
    // In this playback state the anchor is still set, but the tool mode stays none.
    b.p.loop.playbackState = 3;
    b.placeCursor(100, 50);
    setAnchorAtCursor(b.p);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
    EXPECT_EQ(b.p.cursor.anchorX, 100);
}

TEST(SetAnchorAtCursor, ShorterVariants) {
    for (AnchorVariant v : {AnchorVariant::redrawAndCopy, AnchorVariant::copyOnly}) {
        CursorBench b(1);
        b.placeCursor(100, 50);
        b.p.cursor.anchorX = 7;
        b.p.status.statusText = "kept";
        drawCursor(b.p);
        setAnchorAtCursor(b.p, v);
        EXPECT_EQ(b.p.status.statusText, "kept");
        EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
        EXPECT_EQ(b.p.cursor.anchorX, 100);
        // copyOnly does not touch the screen, so the cursor pixel drawn above keeps colour 3;
        // redrawAndCopy takes it off.
        EXPECT_EQ(b.px(100, 50), v == AnchorVariant::copyOnly ? 3 : 0);
    }
}

// ---- rectangles -----------------------------------------------------------------------

TEST(WholeArea, IsTheDrawingAreaOfTheMode) {
    CursorBench b(2);
    // A limit other than 191 shows that the bottom edge is read from the screen state; the right
    // edge 639 follows from mode 2.
    b.p.screen.maxY = 150;
    wholeArea(b.p);
    EXPECT_EQ(b.p.cursor.anchorX, 0);
    EXPECT_FLOAT_EQ(b.p.cursor.anchorY, 0);
    EXPECT_EQ(b.p.cursor.blockRight, 639);
    EXPECT_FLOAT_EQ(b.p.cursor.blockBottom, 150);
}

TEST(NormaliseBlock, PutsTheAnchorTopLeft) {
    // The first four fields are the two corners as given, the last four the rectangle expected.
    struct Case {
        int anchorX;
        Real anchorY;
        int cursorX;
        Real cursorY;
        int left;
        Real top;
        int right;
        Real bottom;
    };
    const Case cases[] = {
        {200, 150, 50, 20, 50, 20, 200, 150},  // bottom right to top left: both swap
        {50, 150, 200, 20, 50, 20, 200, 150},  // only the rows
        {200, 20, 50, 150, 50, 20, 200, 150},  // only the columns
        {50, 20, 200, 150, 50, 20, 200, 150},  // already in order
        {60, 30.5f, 60, 30.5f, 60, 30.5f, 60, 30.5f},
    };
    for (const Case& c : cases) {
        CursorBench b(1);
        b.p.cursor.anchorX = static_cast<Int>(c.anchorX);
        b.p.cursor.anchorY = c.anchorY;
        b.p.cursor.cursorX = static_cast<Int>(c.cursorX);
        b.p.cursor.cursorY = c.cursorY;
        // Columns and rows are ordered separately, so one pair may swap while the other stays. The
        // smaller values go to the anchor and the larger to blockRight and blockBottom, with
        // fractions kept; equal corners give a rectangle of one point.
        normaliseBlock(b.p);
        EXPECT_EQ(b.p.cursor.anchorX, c.left) << c.anchorX << "," << c.anchorY;
        EXPECT_FLOAT_EQ(b.p.cursor.anchorY, c.top) << c.anchorX << "," << c.anchorY;
        EXPECT_EQ(b.p.cursor.blockRight, c.right) << c.anchorX << "," << c.anchorY;
        EXPECT_FLOAT_EQ(b.p.cursor.blockBottom, c.bottom) << c.anchorX << "," << c.anchorY;
    }
}

// ---- typed coordinates ----------------------------------------------------------------

void typeAnswers(CursorBench& b, const std::string& column, const std::string& row) {
    // Queues both answers as one batch for a single wait, each ended by Enter. Empty strings leave
    // just the two Enters, which accept the place shown.
    std::vector<std::string> keys;
    for (char ch : column) keys.emplace_back(1, ch);
    keys.emplace_back("\r");
    for (char ch : row) keys.emplace_back(1, ch);
    keys.emplace_back("\r");
    b.host.onWait.push_back(keys);
}

TEST(TypedCoordinates, MovesTheCursorToTheTypedPlace) {
    struct Case {
        int mode;
        Real unitScale, aspect, originX, originY;
        const char *column, *row;
        int wantX;
        Real wantY;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, "40", "30", 40, 30},
        {1, 1, 1, 0, 0, "1000", "50", 319, 50},  // a column beyond the screen
        {2, 1, 1, 0, 0, "1000", "50", 638, 50},  // 640 - screenMode
        {1, 1, 1, 0, 0, "10", "500", 10, 191},   // a row below the drawing area
        {1, 2, 2, 3, 5, "13", "25", 20, 20},     // (13 - 3) x 2; (25 - 5) x 2 / 2
        {1, 1, 1, 0, 0, "", "", 100, 50},        // Enter takes the shown place
    };
    for (const Case& c : cases) {
        CursorBench b(c.mode);
        // The typed value has the origin subtracted and is then multiplied by the unit scale; rows
        // are also divided by the aspect.
        b.p.units.unitScale = c.unitScale;
        b.p.cursor.aspect = c.aspect;
        b.p.units.originX[1] = c.originX;
        b.p.units.originY[1] = c.originY;
        // The starting place (100, 50) is what the last case expects back, as it types nothing but
        // Enter.
        b.placeCursor(100, 50);
        typeAnswers(b, c.column, c.row);
        typedCoordinates(b.p);
        EXPECT_EQ(b.p.cursor.cursorX, c.wantX) << c.column << " " << c.row;
        EXPECT_FLOAT_EQ(b.p.cursor.cursorY, c.wantY) << c.column << " " << c.row;
    }
}

TEST(TypedCoordinates, SlashAbandonsTheQuestionWithoutMoving) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    // The column 40 is already confirmed when the slash arrives at the row question, so a
    // confirmed column must not reach the cursor before the row is answered too.
    b.host.onWait.push_back({"4", "0", "\r", "/"});
    typedCoordinates(b.p);
    EXPECT_EQ(b.p.cursor.cursorX, 100);
    // The target is checked as well, since a changed target would show that the abandoned answer
    // had left a trace.
    EXPECT_EQ(b.p.cursor.targetX, 100);
}

// ---- command reset --------------------------------------------------------------------

TEST(CommandReset, BringsAnOffScreenCursorBack) {
    struct Case {
        int mode, x;
        Real y;
        int wantX;
        Real wantY;
    };
    const Case cases[] = {
        {1, -5, 3.6f, 5, 4},       // |-5|; round(3.6)
        {1, -325, -191.5f, 5, 0},  // 325 MOD 320; round(191.5) = 192 MOD 192
        {1, 400, 200, 80, 8},
        {2, -700, 50, 60, 50},  // 700 MOD 640
    };
    for (const Case& c : cases) {
        CursorBench b(c.mode);
        b.p.cursor.cursorX = static_cast<Int>(c.x);
        b.p.cursor.cursorY = c.y;
        // The sign is dropped and the remainder taken by the screen width, 320 or 640, and by 192
        // rows: 400 becomes 80 and 200 becomes 8. Rows are rounded before the remainder, which is
        // why 191.5 ends at 0.
        commandReset(b.p);
        EXPECT_EQ(b.p.cursor.cursorX, c.wantX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(b.p.cursor.cursorY, c.wantY) << c.x << "," << c.y;
    }
}

TEST(CommandReset, EndsEveryPendingStateAndClearsTheScreen) {
    CursorBench b(2);
    Program& p = b.p;
    // The fields are given values other than their idle ones first, so that the checks below can
    // tell a reset from a field that was never touched.
    p.loop.commandGroup = p.loop.enterAction = p.loop.lastGroup = 3;
    p.loop.toolMode = ToolMode::ellipse;
    p.loop.keepQuestionSkip = 1;
    p.prompt.fkeyPrompt = 1;
    p.prompt.inputMin = 2;
    p.prompt.inputMax = 9;
    p.tools.blockState = p.tools.boxState = p.tools.curveState = p.tools.textureState = 4;
    p.tools.shapeMode = 108;
    p.tools.blockMenuState = p.tools.curvePointCount = p.tools.sheetLoaded = 5;
    p.tools.keyContext = 6;
    p.tools.lastLink = 7;
    p.tools.shapesKey = "k";
    p.tools.listingPath = "C:\\";
    // This pixel is there to show that the reset clears the picture; the mode itself stays 2.
    b.machine.video.setPixel(10, 10, 1);
    commandReset(p);
    EXPECT_EQ(p.loop.commandGroup + static_cast<int>(p.loop.toolMode) + p.loop.enterAction +
                  p.loop.lastGroup + p.loop.keepQuestionSkip + p.prompt.fkeyPrompt,
              0);
    EXPECT_EQ(p.prompt.inputMin, 0);
    EXPECT_EQ(p.prompt.inputMax, 0);
    EXPECT_EQ(p.tools.blockState + p.tools.boxState + p.tools.curveState + p.tools.textureState, 0);
    EXPECT_EQ(p.tools.shapeMode + p.tools.blockMenuState + p.tools.curvePointCount +
                  p.tools.sheetLoaded + p.tools.keyContext,
              0);
    // Checked apart from the sums because its idle value is -1, not 0.
    EXPECT_EQ(p.tools.lastLink, -1);
    EXPECT_EQ(p.tools.shapesKey, "");
    EXPECT_EQ(p.tools.listingPath, "");
    EXPECT_EQ(b.machine.video.screen(), 2);
    EXPECT_EQ(b.px(10, 10), 0);
}

TEST(CommandReset, ClosesFileOne) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs going on at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("korv-anchor-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The bench lives in this inner block, so it is gone before the file is measured and the
        // directory removed.
        CursorBench b(1);
        b.machine.dos.mapDrive('C', dir);
        b.machine.dos.selectDrive('C');
        b.machine.files.open(1, "O", "PART.TXT");
        b.machine.files.print(1, std::string("half"));
        // A second open file shows that the reset closes number 1 alone; the test then has to
        // close number 2 itself.
        b.machine.files.open(2, "O", "OTHER.TXT");
        commandReset(b.p);
        EXPECT_FALSE(b.machine.files.isOpen(1));
        EXPECT_TRUE(b.machine.files.isOpen(2));
        b.machine.files.close(2);
    }
    EXPECT_EQ(fs::file_size(dir / "PART.TXT"), 5u);  // "half" and the closing 1Ah
    fs::remove_all(dir);
}

}  // namespace
}  // namespace korv
