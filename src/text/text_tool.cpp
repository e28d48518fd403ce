#include "text/text_tool.h"

#include <string>

#include "base/numeric.h"
#include "blocks/block_files.h"
#include "blocks/block_placing.h"
#include "program/key_reader.h"
#include "store/block_image.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "text/font_text.h"
#include "ui/cursor.h"
#include "ui/menu.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int textSlot = 22, stopListingSlot = 76;
constexpr int alignmentGroup = 15;
constexpr int listingPrompt = 23;  // 16 q + kind 7
constexpr int ctrlT = 20, scanAltT = 20, keyEnter = 13;
constexpr int bottomRow = 25, lastScrollRow = 24;
constexpr int textLineFresh = 2;  // placing a line; its own command end makes it 1

Console& console(Program& p) {
    return p.machine.console;
}

// Ending the tool before anything is printed takes the echo of the typing away.
void endTool(Program& p) {
    p.loop.toolMode = 0;
    restoreReferenceCopy(p);
}

std::string cut(const std::string& text, int columns) {
    // A negative width counts as 0 and gives an empty text.
    return text.substr(0, static_cast<size_t>(std::max(columns, 0)));
}

// The alignment menu's key; any key it does not list shows the menu again.
int alignmentKey(Program& p) {
    static const std::string keys = "udlLrRcCaA\r";
    for (;;) {
        // The group is set only while the menu runs; the chosen key is left in keyCode.
        p.loop.commandGroup = alignmentGroup;
        menuLine(p);
        p.loop.commandGroup = 0;
        const int a = p.key.keyCode;
        if (a != 0 && keys.find(static_cast<char>(a)) != std::string::npos) return a;
    }
}

void printVertical(Program& p, const std::string& text, int row, int col, int step) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int r = row + step * static_cast<int>(i);
        // Row 25 stays free: five letters going down from row 22 show three, on rows 22 to 24.
        if (r < 1 || r > lastScrollRow) break;
        console(p).locate(r, col);
        console(p).print(std::string(1, text[i]));
    }
}

}  // namespace

std::string textPrompt(Program& p) {
    CursorState& c = p.cursor;
    std::string& last = p.text.lastText;
    // The line is typed now: the insertion point of a series of aligned lines ends.
    p.loop.textLinePlacing = 0;
    p.status.promptLine = p.msg.promptText[textSlot] + "[" + last + "]";
    c.anchorX = static_cast<Int>(intDiv(c.cursorX, 8) + 2);
    c.anchorY = static_cast<Real>(intDiv(cint(c.cursorY), 8) + 1);
    if (p.loop.toolMode == 0) drawCursor(p);
    showPromptLine(p);
    textLineAt(p);
    p.loop.toolMode = 1;
    if (!p.key.keyText.empty()) last = p.key.keyText;
    return last;
}

Stage textAtCursor(Program& p) {
    const std::string text = textPrompt(p);
    endTool(p);
    if (!text.empty()) {
        console(p).locate(cint(p.cursor.anchorY), p.cursor.anchorX);
        console(p).print(text);
    }
    return Stage::commandEnd;
}

Stage alignedText(Program& p) {
    const int key = alignmentKey(p);
    if (key == 'a') return listTextFile(p, 23);
    if (key == 'A') return listTextFile(p, 32000);
    const int columns = p.screen.textColumns;
    const std::string text = cut(textPrompt(p), columns);
    endTool(p);
    const int row = cint(p.cursor.anchorY), col = p.cursor.anchorX;
    const int length = static_cast<int>(text.size());
    if (key == 'u' || key == 'd') {
        printVertical(p, text, row, col, key == 'u' ? -1 : 1);
        return Stage::commandEnd;
    }
    int at = 1;
    if (key == 'r' || key == 'R') at = columns - length + 1;
    if (key == 'c' || key == 'C' || key == keyEnter) at = intDiv(columns - length, 2) + 1;
    // An empty text (the first prompt answered empty) places nothing.
    if (!text.empty()) {
        console(p).locate(row, at);
        console(p).print(text);
    }
    if (key > 13 && key < 97) {
        // A line end on the bottom row scrolls the picture up one text row, so that the
        // next aligned line can be typed on the same row.
        console(p).locate(bottomRow, columns);
        console(p).newLine();
        // The next aligned line goes to the same row: it is being placed, and the bottom
        // line's refresh marks its insertion point until another command ends.
        p.loop.textLinePlacing = textLineFresh;
    }
    return Stage::commandEnd;
}

Stage textAsBlock(Program& p) {
    const std::string text = cut(textPrompt(p), p.screen.textColumns);
    if (text.empty()) {
        endTool(p);
        return Stage::statusRefresh;
    }
    // Text row 25 covers pixel rows 192 to 199; clearing them first keeps old strip pixels out of
    // the block.
    clearStrip(p);
    console(p).locate(bottomRow, 1);
    console(p).print(text);
    // Each character is 8 pixels wide, so 10 letters end at pixel 79.
    const int right = 8 * static_cast<int>(text.size()) - 1;
    blockCaptureRect(p, 0, 192, right, 199);
    // XOR of the capture with itself blanks the text again.
    p.machine.graphics.put({0, 192}, blockArray(p), PutAction::xorPixels);
    endTool(p);
    p.cursor.cursorX = 0;
    return blockPlacingState(p);
}

Stage listTextFile(Program& p, int lineLimit) {
    p.prompt.promptMsg = listingPrompt;
    fileNamePrompt(p);
    endTool(p);
    const int col = intDiv(p.cursor.cursorX, 8) + 1;
    int row = intDiv(cint(p.cursor.cursorY), 8) + 1;
    Files& f = p.machine.files;
    f.open(1, "I", p.start.fileName);
    // The last screen column stays unused: from column 13 of 80, 67 characters end at column 79.
    const int width = p.screen.textColumns - col;
    for (int n = 0; n < lineLimit && !f.eof(1); ++n) {
        const std::string line = f.lineInput(1);
        console(p).locate(row, col);
        console(p).print(cut(line, width));
        console(p).newLine();
        // The row is read back because at the bottom a line end can scroll instead of moving down.
        row = console(p).csrlin();
        // Listing runs on until a key is pressed; then choice 1 stops it and another choice
        // resumes at the same row.
        if (pollKey(p).empty()) continue;
        p.status.promptLine = p.msg.promptText[stopListingSlot];
        p.prompt.promptDefault = p.start.yesNoKeys;
        choicePrompt(p);
        if (p.prompt.keyChoice == 1) break;
        p.status.promptLine.clear();
        showBottomLine(p);
        console(p).locate(row, col);
    }
    f.close(1);
    return Stage::commandEnd;
}

std::optional<Stage> textGroupKey(Program& p) {
    const int a = p.key.keyCode;
    if (a == 't') return textAtCursor(p);
    if (a == 'T') return alignedText(p);
    if (a == ctrlT) return textAsBlock(p);
    // Alt-T arrives as key code 0 with scan code 20, while Ctrl-T is key code 20 itself.
    if (a == 0 && p.key.scanCode == scanAltT) return fontText(p);
    return std::nullopt;
}

void textInsertionPoint(Program& p) {
    const CursorState& c = p.cursor;
    // Underlines the cell textPrompt would choose: for a cursor at (100, 100), pixels 104 to 111
    // on row 103. Nothing is drawn if the cell passes the right edge or the row lies below maxY.
    const int x = 8 * (intDiv(c.cursorX, 8) + 1);
    const int y = 8 * (intDiv(cint(c.cursorY), 8) + 1) - 1;
    if (x + 7 >= p.screen.screenWidth || y > p.screen.maxY) return;
    p.machine.graphics.line({x, y}, {x + 7, y}, p.pen.drawColour);
}

}  // namespace korv
