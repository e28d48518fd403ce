/*
 * Edits single pixels as cells of a text screen, in two stages. pixelEditorFrame makes an outline
 * the block cursor; pixelEditor then captures the whole screen into blockImage and edits that copy
 * through ImagePixels, while the text screen shows a window of it. The outer loop places and
 * redraws the window, the inner one reads keys until a new window is needed. Edits reach the
 * graphics screen only in leave, which puts the copy back and then captures the span of windows as
 * the block, so blockImage must not be refilled before that.
 */
#include "transforms/pixel_editor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "base/numeric.h"
#include "devices/machine_services.h"
#include "format/number_format.h"
#include "program/key_reader.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "transforms/block_pixels.h"
#include "ui/cursor.h"
#include "ui/preview.h"
#include "ui/prompt.h"
#include "ui/status_line.h"
#include "video/video_memory.h"

namespace korv {

namespace {

constexpr int keyEsc = 27;
constexpr int scanAltS = 31, scanCtrlPgUp = 132, scanCtrlPgDn = 118;
constexpr int editorRows = 24;
constexpr int pictureOpenPrompt = 16 + 2;  // the file-name form for pictures (kind 2)
constexpr std::array<int, 4> cellAttribute{7, 48, 80, 115};

// Mode 1 gives 2 bits a pixel, mode 2 gives 1.
int bitsPerPixel(const Program& p) {
    return cint(2.0 / p.screen.screenMode);
}

// The window's top-left pixel for editPage, kept inside the picture, and the span of all
// windows shown widened to it.
void placeWindow(Program& p, bool fromPage) {
    TransformState& t = p.transform;
    const ScreenState& s = p.screen;
    // From a page, the window is worked out afresh from the cursor, in two rows of k windows: in
    // mode 1 k is 4, so page 5 lies one window right and 24 rows down. Otherwise the caller's
    // corner is only limited and the cell stays where it was.
    if (fromPage) {
        t.cellColumn = 20;
        t.cellRow = 12;
        const int k = cint(4.0 / s.screenMode);
        t.editLeft = static_cast<Int>((t.editPage % k) * s.textColumns + p.cursor.cursorX);
        t.editTop = p.cursor.cursorY + (t.editPage >= k ? 24 : 0);
    }
    if (t.editLeft < 0) t.editLeft = 0;
    if (t.editLeft + s.textColumns > s.screenWidth - 1)
        t.editLeft = static_cast<Int>(s.screenWidth - s.textColumns - 1);
    if (t.editTop < 0) t.editTop = 0;
    if (t.editTop + 24 > 199) t.editTop = 175;
    // Must follow the limits above, so that the span takes in the windows as shown. spanRight and
    // spanBottom hold left and top edges too; leave adds the window's extent.
    t.spanLeft = std::min(t.spanLeft, t.editLeft);
    t.spanRight = std::max(t.spanRight, t.editLeft);
    t.spanTop = std::min(t.spanTop, t.editTop);
    t.spanBottom = std::max(t.spanBottom, t.editTop);
}

void drawCell(Program& p, int row, int column, int colour) {
    fastTextWrite(p.machine.video, " ", row, column, cellAttribute[static_cast<size_t>(colour & 3)],
                  0);
    // With 40 columns in mode 1, the limit of 960 leaves out just the last cell (24 * 40 = 960).
    if (p.screen.monochrome && row * column < 960 * p.screen.screenMode) {
        Console& con = p.machine.console;
        if (colour == 0)
            con.setColour(15, 0);
        else
            con.setColour(0, 7);
        con.locate(row, column);
        con.print(" ");
    }
}

void showWindow(Program& p, ImagePixels& image) {
    TransformState& t = p.transform;
    if (p.loop.playbackState > 3) return;
    p.machine.setMode(0);
    const int top = cint(t.editTop);
    for (int r = 1; r <= editorRows; ++r)
        for (int c = 1; c <= p.screen.textColumns; ++c)
            drawCell(p, r, c, image.get(t.editLeft + c - 1, top + r - 1));
}

void showEditorLine(Program& p) {
    if (p.loop.playbackState >= 4) return;
    Console& con = p.machine.console;
    con.setColour(14, 0);
    std::string page = numberText(static_cast<float>(p.transform.editPage));
    p.status.promptLine = p.msg.promptText[12] + p.msg.promptText[65] + page;
    con.locate(25, 1);
    con.print(p.status.promptLine.substr(0, 79));
}

void showIndicator(Program& p) {
    const TransformState& t = p.transform;
    std::string s = t.scrollMode ? "A-S " : "    ";
    // The text is four characters long either way, so printing it also wipes the earlier marks;
    // both modes together give "A-St".
    if (t.penDown != 0) s[3] = 't';
    if (p.loop.playbackState >= 3) return;
    Console& con = p.machine.console;
    con.locate(25, 35);
    con.print(s);
}

void setCell(Program& p, ImagePixels& image, int colour) {
    TransformState& t = p.transform;
    // Cells count from 1 and pixels from 0: with editLeft 100, column 20 is x 119. The picture
    // changes even when playbackState keeps the cell from being drawn.
    image.set(t.editLeft + t.cellColumn - 1, cint(t.editTop) + t.cellRow - 1, colour);
    if (p.loop.playbackState <= 3) drawCell(p, t.cellRow, t.cellColumn, colour);
}

// A one-character key's colour: the digit's value MOD 4, 0 for anything not a number.
int keyColour(const std::string& key) {
    const char ch = key[0];
    return ch >= '0' && ch <= '9' ? (ch - '0') % 4 : 0;
}

void leave(Program& p) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    p.machine.console.locate(1, 1, false);
    p.machine.setMode(p.screen.screenMode);
    // The edited picture must be on the screen before blockCapture, which takes the rectangle from
    // there and reuses blockImage, until then the only copy of the edits.
    g.put({0, 0}, p.images.blockImage, PutAction::pset);
    c.anchorX = t.spanLeft;
    c.anchorY = static_cast<Real>(cint(t.spanTop));
    // The span starts at the cursor, which a window near the edge was shifted away
    // from: the rectangle is cut at the screen's edges rather than failing there.
    c.blockRight = static_cast<Int>(
        std::min(p.screen.textColumns + t.spanRight - 1, p.screen.screenWidth - 1));
    // With the cursor at row 190 the window moves up to 175 but spanBottom stays 190, and 190 + 23
    // = 213 is cut to 199.
    c.blockBottom = static_cast<Real>(std::min(cint(t.spanBottom + 23), Int{199}));
    blockCapture(p);
    saveStrip(p);
    c.cursorX = c.targetX = t.spanLeft;
    c.cursorY = c.targetY = t.spanTop;
    p.pen.blockWidth = p.images.blockImage[0];
    p.pen.blockHeight = p.images.blockImage[1];
}

// o: a picture file read into the picture being edited, as if it had been loaded onto
// the screen under the editor; the window then shows it.  The name is asked with the
// picture form of the file-name prompt.  Esc there, or a file that cannot be read (a
// beep), leaves the picture as it was.
void loadIntoEditor(Program& p, ImagePixels& image) {
    // The file is read into a buffer of its own and the image is written only after bload has
    // returned, so both early returns keep the edits.
    std::array<uint8_t, VideoMemory::size> bytes{};
    try {
        p.prompt.promptMsg = pictureOpenPrompt;
        fileNamePrompt(p);
        p.machine.files.bload(p.start.fileName, bytes);
    } catch (const ContinueAt&) {
        // Caught here so that leaving the prompt returns to the editor's key loop instead of
        // unwinding out of it.
        return;
    } catch (const RuntimeError&) {
        p.machine.sound.beep();
        return;
    }
    VideoMemory picture;
    picture.setMode(p.screen.screenMode);
    picture.bytes = bytes;
    for (int y = 0; y < std::min(image.height(), picture.height()); ++y)
        for (int x = 0; x < std::min(image.width(), picture.width()); ++x)
            image.set(x, y, picture.pixel(x, y));
}

}  // namespace

Stage pixelEditorFrame(Program& p) {
    CursorState& c = p.cursor;
    const int columns = p.screen.textColumns;
    p.tools.blockState = 8;
    // Puts the cursor's pixel near the middle of the frame: in mode 1, cursor 160 gives left edge
    // 141, and the editor's starting cell, column 20, is pixel 160 again.
    c.targetX = static_cast<Int>(c.cursorX - 20 * p.screen.screenMode + 1);
    c.targetY = c.cursorY - 11;
    cursorMove(p);
    if (p.loop.playbackState >= 3) {
        restorePicture(p);
        return Stage::lineRefresh;
    }
    p.loop.toolMode = ToolMode::blockCursor;
    Graphics& g = p.machine.graphics;
    // The second box clears the inside of the first, leaving an outline one pixel wide.
    g.line({0, 0}, {columns - 1, 23}, 3, LineKind::filledBox);
    g.line({1, 1}, {columns - 2, 22}, 0, LineKind::filledBox);
    c.anchorX = 0;
    c.anchorY = 0;
    c.blockRight = static_cast<Int>(columns - 1);
    c.blockBottom = 23;
    // The outline is drawn in the screen's corner only to be captured, so this must come before
    // the reference copy is restored over it.
    blockCapture(p);
    restoreReferenceCopy(p);
    // With XOR, the outline's inside of colour 0 leaves the picture beneath visible.
    g.put({c.cursorX, cint(c.cursorY)}, p.images.blockImage, PutAction::xorPixels);
    p.status.statusText = p.msg.promptText[53];
    return Stage::lineRefresh;
}

Stage pixelEditor(Program& p) {
    TransformState& t = p.transform;
    CursorState& c = p.cursor;
    KeyState& k = p.key;
    // Both calls come before the capture below, which takes whatever the screen holds as the
    // picture to edit.
    restorePicture(p);
    putStripBack(p);
    t.penDown = 0;
    t.editPage = 0;
    t.scrollMode = 0;
    p.tools.groupKey = ' ';
    t.spanLeft = t.spanRight = c.cursorX;
    t.spanTop = t.spanBottom = c.cursorY;
    c.anchorX = 0;
    c.anchorY = 0;
    c.blockRight = static_cast<Int>(p.screen.screenWidth - 1);
    c.blockBottom = 199;
    blockCapture(p);
    ImagePixels image(p.images.blockImage, bitsPerPixel(p));
    const int pages = cint(8.0 / p.screen.screenMode);
    const int columns = p.screen.textColumns;
    bool fromPage = true;
    for (;;) {
        placeWindow(p, fromPage);
        showWindow(p, image);
        showEditorLine(p);
        for (;;) {
            // Wraps a cell moved past an edge to the opposite one: with 40 columns, 0 becomes 40
            // and 41 becomes 1.
            t.cellColumn = static_cast<Int>((t.cellColumn + columns - 1) % columns + 1);
            t.cellRow = static_cast<Int>((t.cellRow + 23) % 24 + 1);
            showIndicator(p);
            p.machine.console.locate(t.cellRow, t.cellColumn, true);
            readKey(p);
            if (k.keyCode == keyEsc) {
                leave(p);
                return Stage::commandEnd;
            }
            // This and the 'o' test must stay ahead of the one-character case, which would take
            // either letter as colour 0.
            if (k.keyCode == 't' || k.keyCode == 'T') {
                t.penDown = t.penDown == 0 ? -1.0f : 0.0f;
                continue;
            }
            if (k.keyCode == 'o') {
                loadIntoEditor(p, image);
                fromPage = false;
                break;  // the window is shown again from the loaded picture
            }
            if (k.keyCode == 0 && k.scanCode == scanAltS) {
                t.scrollMode = t.scrollMode == 0 ? Int{-1} : Int{0};
                continue;
            }
            if (k.keyText.size() == 1) {
                const int colour = keyColour(k.keyText);
                t.penColour = static_cast<Real>(colour);
                setCell(p, image, colour);
                continue;
            }
            // Paints the cell being left, before the page or position changes, with the colour
            // last typed.
            if (t.penDown != 0) setCell(p, image, cint(t.penColour));
            if (k.keyCode == 0 && (k.scanCode == scanCtrlPgUp || k.scanCode == scanCtrlPgDn)) {
                const int delta = k.scanCode == scanCtrlPgUp ? -1 : 1;
                // Adding pages keeps the remainder from going negative: from page 0 back, (0 - 1 +
                // 8) % 8 is 7.
                t.editPage = static_cast<Int>((t.editPage + delta + pages) % pages);
                fromPage = true;
                break;
            }
            if (k.padIndex > 0 && t.scrollMode != 0) {
                t.editLeft = static_cast<Int>(t.editLeft + k.padDX);
                t.editTop = t.editTop + k.padDY;
                // Recomputing from the page would undo the scroll step.
                fromPage = false;
                break;
            }
            if (k.padIndex > 0) {
                t.cellRow = cint(static_cast<Real>(t.cellRow) + k.padDY);
                t.cellColumn = static_cast<Int>(t.cellColumn + k.padDX);
            }
        }
    }
}

}  // namespace korv
