#include "tools/fills.h"

#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/numeric.h"
#include "program/key_reader.h"
#include "program/video_bytes.h"
#include "store/reference_copy.h"
#include "ui/cursor.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int stripRow = 178;
constexpr size_t tileImageWords = 401;    // 802 bytes: the strip, or one tile
constexpr size_t blockImageWords = 8193;  // a whole sheet
constexpr int tileRows = 24;
constexpr int maskBytes = 7683;  // offsets 0..7682 of each bank
constexpr int oddBank = 8192;
constexpr int keyEnter = 13, keyEsc = 27, keyCtrlS = 19, keyCtrlV = 22;
constexpr int scanCtrlPgUp = 132, scanCtrlPgDn = 118;
constexpr int badFileMode = 54;  // a file that is not a memory image

// The view points into the array's own storage, so it must not be kept across a resize.
std::span<uint8_t> bytesOf(ImageArray& a) {
    return {reinterpret_cast<uint8_t*>(a.data()), a.size() * 2};
}

// Grows the array when it is too short but never shrinks it; words already there are kept and new
// ones are 0.
ImageArray& sizedImage(ImageArray& a, size_t words) {
    if (a.size() < words) a.resize(words, 0);
    return a;
}

void borderLine(Program& p, int colour) {
    p.machine.graphics.line({0, p.screen.maxY + 1}, {p.screen.screenWidth - 1, p.screen.maxY + 1},
                            colour);
}

// The reference copy over the screen with XOR: the whole-area copy in work mode 2, the
// four quarters otherwise.
void xorCopyOver(Program& p) {
    if (p.screen.workMode == 2) {
        p.machine.graphics.put({0, 0}, p.images.screenBuffer, PutAction::xorPixels);
        return;
    }
    xorReferenceCopy(p);
}

// Floods the region under the cursor with all bits set (or cleared on colour 3), and
// leaves only the region's XOR with the reference copy on the screen.
void maskRegion(Program& p) {
    // The colour is read before the flood changes it. Where the reference copy holds 3, flooding
    // with 3 would XOR to 0 and leave no mask, whereas flooding with 0 gives 3.
    const int under = p.machine.graphics.point(p.cursor.cursorX, cint(p.cursor.cursorY));
    paintAtCursor(p, under == 3 ? 0 : 3);
    // The closing line from paintAtCursor is erased before the XOR so that it does not count as
    // part of the region.
    borderLine(p, 0);
    xorCopyOver(p);
}

void unmaskRegion(Program& p) {
    borderLine(p, 0);
    xorCopyOver(p);
}

void loadStrip(Program& p) {
    ImageArray& strip = sizedImage(p.fill.tileImage, tileImageWords);
    p.machine.files.bload(p.start.dataPath + p.msg.extraText[5], bytesOf(strip));
    p.fill.stripHeight = strip[1];
}

// The tile sheet into blockImage; a file that is not a memory image is refused with a
// beep and leaves blockImage as it was.
void loadSheet(Program& p) {
    ImageArray& sheet = sizedImage(p.images.blockImage, blockImageWords);
    try {
        p.machine.files.bload(p.msg.extraText[4], bytesOf(sheet));
    } catch (const RuntimeError& e) {
        // Other error codes go on to the caller.
        if (e.code != badFileMode) throw;
        p.machine.sound.beep();
    }
}

// Ctrl-PgUp, Ctrl-PgDn in the picker: another sheet by name.
void chooseSheet(Program& p) {
    const std::string& name = p.msg.extraText[4];
    // The last five characters are cut from the suggested name: 12 characters leave 7. The size
    // test also keeps the unsigned subtraction from wrapping on a short name.
    p.msg.lastFileName[9] = name.size() > 5 ? name.substr(0, name.size() - 5) : "";
    p.prompt.promptMsg = 9;
    fileNamePrompt(p);
    // This comes before loadSheet, which takes the file name from extraText[4].
    p.msg.extraText[4] = p.msg.lastFileName[9] = p.start.fileName;
    loadSheet(p);
}

// The frame around one tile, captured into tileImage so the picker can XOR it.
void captureFrame(Program& p) {
    Graphics& g = p.machine.graphics;
    const int w = p.screen.textColumns;
    g.line({0, 0}, {w - 1, tileRows - 1}, 3, LineKind::filledBox);
    g.line({1, 1}, {w - 2, tileRows - 2}, 0, LineKind::filledBox);
    g.get({0, 0}, {w - 1, tileRows - 1}, sizedImage(p.fill.tileImage, tileImageWords));
}

void showSheet(Program& p) {
    p.machine.graphics.put({0, 0}, sizedImage(p.images.blockImage, blockImageWords),
                           PutAction::pset);
}

// A cursor-pad key moves the frame by whole frames, wrapping at the edges.
void moveFrame(Program& p, int& column, int& row) {
    // The sheet has eight tile rows of 24, so a step of 1 from row 168 gives 192, which comes back
    // to 0.
    row = std::abs(intMod(cint(tileRows * p.key.padDY) + row, 192));
    column = std::abs(intMod(p.screen.textColumns * p.key.padDX + column, p.screen.screenWidth));
}

}  // namespace

void askFillColours(Program& p) {
    p.prompt.inputMax = 4.0f / p.screen.screenMode - 1;
    p.fill.fillColour = cint(askNumberOr(p, 2, p.pen.drawColour, p.fill.fillColour));
    askBorderColour(p);
}

void askBorderColour(Program& p) {
    p.prompt.inputMax = 4.0f / p.screen.screenMode - 1;
    p.fill.borderColour = cint(askNumberOr(p, 3, p.pen.drawColour, p.fill.borderColour));
}

void paintAtCursor(Program& p, int colour) {
    clearStrip(p);
    if (p.loop.playbackState != 3) borderLine(p, p.fill.borderColour);
    p.machine.graphics.paint({p.cursor.cursorX, cint(p.cursor.cursorY)}, colour,
                             p.fill.borderColour);
}

void floodFillAtCursor(Program& p) {
    restorePicture(p);
    paintAtCursor(p, p.fill.fillColour);
    p.machine.graphics.line({0, 192}, {p.screen.screenWidth - 1, 192}, 0);
}

void patternFillAtCursor(Program& p) {
    restorePicture(p);
    const int n = p.fill.patternNumber;
    // Odd rows a, b, a, b; even rows b, a, b, a on the checkerboard (a = n \ 4, b = n MOD 4).
    const int odd = 17 * n;
    const int even = p.fill.patternMode == 1 ? intMod(68 * n - 1, 255) + 1 : odd;
    maskRegion(p);
    auto& video = p.machine.video.bytes;
    for (int i = 0; i < maskBytes; ++i) {
        video[static_cast<size_t>(i)] &= static_cast<uint8_t>(even);
        video[static_cast<size_t>(oddBank + i)] &= static_cast<uint8_t>(odd);
    }
    unmaskRegion(p);
}

void tileFillAtCursor(Program& p) {
    p.loop.enterAction = 3;
    restorePicture(p);
    maskRegion(p);
    Graphics& g = p.machine.graphics;
    for (int y = 0; y <= 168; y += tileRows)
        for (int x = 0; x <= 280 * p.screen.screenMode; x += p.screen.textColumns)
            g.put({x, y}, p.fill.tileImage, PutAction::andPixels);
    unmaskRegion(p);
}

void showPatternStrip(Program& p) {
    p.fill.patternStripMode = p.fill.patternMode = 1;
    if (p.loop.playbackState >= 2) return;
    if (p.fill.tileImage.size() < 2 || p.fill.tileImage[1] != p.fill.stripHeight) loadStrip(p);
    p.machine.graphics.put({0, stripRow}, p.fill.tileImage, PutAction::pset);
}

void stripePreview(Program& p) {
    if (p.fill.patternMode == 0) {
        showPatternStrip(p);
        return;
    }
    p.fill.patternMode = 0;
    if (p.loop.playbackState >= 2) return;
    Graphics& g = p.machine.graphics;
    ImageArray rows(tileImageWords, 0);
    g.get({0, 185}, {240 * p.screen.screenMode, 186}, rows);
    for (int y = 186; y <= 190; ++y) g.put({0, y}, rows, PutAction::pset);
}

int askPattern(Program& p, int slot) {
    for (;;) {
        p.prompt.promptMsg = static_cast<Int>(slot);
        p.prompt.promptDefault = '0';
        p.prompt.inputMax = 15;
        numberPrompt(p);
        if (p.msg.inputText != "/") return cint(p.prompt.inputValue);
        stripePreview(p);
    }
}

void patternFillSetUp(Program& p) {
    p.loop.enterAction = 2;
    showPatternStrip(p);
    p.fill.patternNumber = static_cast<Int>(askPattern(p, 2));
    restoreReferenceCopy(p);
    askBorderColour(p);
    p.loop.overlayShown = 1;
    patternFillAtCursor(p);
}

bool pickTile(Program& p) {
    askBorderColour(p);
    if (p.tools.sheetLoaded == 0) {
        loadSheet(p);
        p.tools.sheetLoaded = 1;
    }
    p.tools.groupKey.clear();
    captureFrame(p);
    showSheet(p);
    p.status.promptLine =
        p.msg.promptText[12] + p.msg.promptText[14] + " {" + p.msg.extraText[4] + "}";
    showPromptLine(p);
    Graphics& g = p.machine.graphics;
    int column = 0, row = 0;
    for (;;) {
        g.put({column, row}, p.fill.tileImage, PutAction::xorPixels);
        readKey(p);
        g.put({column, row}, p.fill.tileImage, PutAction::xorPixels);
        const KeyState& k = p.key;
        if (k.keyCode == keyEsc) {
            p.loop.commandGroup = 0;
            return false;
        }
        if (k.keyCode == keyEnter) {
            g.get({column, row}, {column + p.screen.textColumns - 1, row + tileRows - 1},
                  p.fill.tileImage);
            p.loop.overlayShown = 1;
            return true;
        }
        if (k.keyCode == 0 && (k.scanCode == scanCtrlPgUp || k.scanCode == scanCtrlPgDn)) {
            chooseSheet(p);
            showSheet(p);
        } else if (k.keyCode == 'V' || k.keyCode == keyCtrlV || k.keyCode == 'v') {
            xorDrawingArea(p, k.keyCode == 'V' ? 85 : k.keyCode == 'v' ? 255 : 170);
        } else if (k.keyCode == 'S' || k.keyCode == keyCtrlS) {
            rotateColours(p, k.keyCode == keyCtrlS);
        } else if (k.padIndex > 0) {
            moveFrame(p, column, row);
        }
    }
}

}  // namespace korv
