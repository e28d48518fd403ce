/*
 * Switches, lists and combines the drawing layers by keeping three things in step: the state
 * string, the active layer number and two sets of pixels. The quarter buffers hold one layer at a
 * time, so composing borrows them for each visible layer in turn, captures the combined screen as
 * the overlay and then loads the active layer back. Changed quarters must therefore reach the tile
 * files before a composition starts. The key dispatcher at the end leads to the list, the new
 * layer and the jump, and the list and the jump both finish through the composition.
 */
#include "layers/layers.h"

#include <array>

#include "base/numeric.h"
#include "format/number_format.h"
#include "layers/big_picture.h"
#include "store/reference_copy.h"
#include "store/unsaved.h"
#include "store/work_drive.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int layerCount = 64;
constexpr int quarterRows = 96;
constexpr int scanAltL = 38, scanAltJ = 36;
constexpr int keyCtrlL = 12;
constexpr int entryRows = 22, entryColumns = 14;

// Pads a short string with H, so positions 0..64 can be indexed and layers it did not cover count
// as hidden.
std::string& states(Program& p) {
    std::string& s = p.picture.layerStates;
    if (s.size() < layerCount + 1) s.resize(layerCount + 1, 'H');
    return s;
}

char overlayLetter(const Program& p) {
    return p.start.layerFirstLetter.empty() ? 'V' : p.start.layerFirstLetter[0];
}

PutAction overlayAction(const Program& p) {
    return overlayLetter(p) == 'W' ? PutAction::orPixels : PutAction::xorPixels;
}

// screenBuffer is also work mode 2's reference copy; start-up gives it its header.
bool overlayReady(const Program& p) {
    const ImageArray& b = p.images.screenBuffer;
    return b.size() >= 2 && b[0] > 0 && b[1] > 0;
}

void putOverlay(Program& p) {
    if (overlayReady(p)) p.machine.graphics.put({0, 0}, p.images.screenBuffer, overlayAction(p));
}

// 7683 words are 2 for the header, 40 x 192 = 7680 for the pixels and a spare one, as in the
// quarters.
void captureOverlay(Program& p) {
    ImageArray& b = p.images.screenBuffer;
    if (b.size() < 7683) b.assign(7683, 0);
    p.machine.graphics.get({0, 0}, {p.screen.screenWidth - 1, 191}, b);
}

// The corners follow the tile order of the view: k = 1 is the right column, k = 2 the lower row. A
// quarter is 160 pixels wide in screen mode 1 and 320 in mode 2. The buffers are used as they are,
// so loadViewTiles must have sized them first.
void putQuarters(Program& p, PutAction action) {
    const int qw = 160 * p.screen.screenMode;
    const std::array<Coord, 4> at{Coord{0, 0}, Coord{qw, 0}, Coord{0, quarterRows},
                                  Coord{qw, quarterRows}};
    for (size_t k = 0; k < 4; ++k) p.machine.graphics.put(at[k], p.images.quarterBuffer[k], action);
}

bool inkUnderCursor(const Program& p) {
    const int c = p.machine.graphics.point(p.cursor.cursorX, cint(p.cursor.cursorY));
    return c >= 0 && c != p.pen.secondColour;
}

// The first pixel around the cursor (x offsets -10..10, within them y offsets -5..5)
// that is not secondColour; the cursor moves there.  Pixels off the screen are not ink.
bool findInk(Program& p) {
    CursorState& c = p.cursor;
    const int y0 = cint(c.cursorY);
    // The scan runs column by column from the left, so the first hit need not be the nearest: ink
    // at (-3, 4) wins over ink at (0, 0).
    for (int dx = -10; dx <= 10; ++dx) {
        for (int dy = -5; dy <= 5; ++dy) {
            const int v = p.machine.graphics.point(c.cursorX + dx, y0 + dy);
            if (v < 0 || v == p.pen.secondColour) continue;
            c.cursorX = static_cast<Int>(c.cursorX + dx);
            c.cursorY = static_cast<Real>(y0 + dy);
            c.targetX = c.cursorX;
            c.targetY = c.cursorY;
            return true;
        }
    }
    return false;
}

void endTool(Program& p) {
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
}

// ---- the layer list ----------------------------------------------------------------

bool listShown(const Program& p) {
    return p.loop.playbackState < 2;
}

void printEntry(Program& p, int i) {
    if (!listShown(p)) return;
    const auto& text = p.msg.promptText;
    const char letter = states(p)[static_cast<size_t>(i)];
    int slot = 114;
    if (letter == 'H') slot = 115;
    if (letter == 'A') slot = 116;
    if (letter == 'V') slot = 117;
    if (letter == 'W') slot = 118;
    Console& con = p.machine.console;
    // Three columns of 22 entries: 0 lands on row 3, column 1; 22 on row 3, column 15; 64 on row
    // 23, column 29.
    con.locate(i % entryRows + 3, i / entryRows * entryColumns + 1);
    con.print(numberText(static_cast<float>(i)) + "  " + text[static_cast<size_t>(slot)]);
}

void printEntries(Program& p) {
    for (int i = 0; i <= layerCount; ++i) printEntry(p, i);
}

std::string upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return s;
}

void layerList(Program& p) {
    // Written first because composing reloads the quarters, and because a letter for all layers
    // looks for tile files on the drive.
    writeViewTiles(p);
    p.screen.layersOn = 1;
    bool changed = false;
    if (listShown(p)) {
        p.machine.graphics.clear();
        p.machine.console.locate(1, 9);
        p.machine.console.print(p.msg.promptText[119]);
        p.machine.graphics.line({0, 11}, {p.screen.screenWidth - 1, 11}, 1);
        printEntries(p);
    }
    const std::string done = upper(p.msg.promptText[121]);
    PromptState& q = p.prompt;
    for (;;) {
        q.promptMsg = 48;
        q.promptDefault = p.msg.promptText[121];
        q.inputMin = 0;
        q.inputMax = layerCount;
        numberPrompt(p);
        const std::string answer = upper(p.msg.inputText);
        const int n = cint(q.inputValue);
        // The default taken, or the question put aside: the list ends.
        if (answer == done || numberCancelled(p)) {
            if (changed) composeLayers(p, p.screen.viewRow, p.screen.viewColumn, false);
            return;
        }
        char letter = 0;
        for (;;) {
            q.promptMsg = 49;
            q.promptDefault = std::string(1, overlayLetter(p));
            q.inputMin = q.inputMax = 0;
            numberPrompt(p);
            const std::string given = upper(p.msg.inputText);
            if (!given.empty() && p.start.layerLetters.find(given[0]) != std::string::npos) {
                letter = given[0];
                break;
            }
        }
        std::string& s = states(p);
        const bool all = answer == "A";
        // Only a layer can be the active one: not the overlay letter, not all layers.
        if (letter == 'A' && (all || n < 1)) {
            p.machine.sound.beep();
            continue;
        }
        changed = true;
        if (letter != 'A') {
            if (all) {
                rebuildLayerStates(p, letter);
                printEntries(p);
                continue;
            }
            // An active layer that is given another letter hands its role to the next number,
            // whatever that layer's state was; 64 % 64 + 1 wraps to layer 1. This keeps one layer
            // active.
            if (n == p.screen.activeLayer) {
                const int next = n % layerCount + 1;
                p.screen.activeLayer = static_cast<Int>(next);
                s[static_cast<size_t>(next)] = 'A';
                printEntry(p, next);
            }
        } else {
            // The old active layer joins the overlay before the number changes; if n is that same
            // layer, the assignment below makes it A again.
            s[static_cast<size_t>(p.screen.activeLayer)] = overlayLetter(p);
            printEntry(p, p.screen.activeLayer);
            p.screen.activeLayer = static_cast<Int>(n);
        }
        s[static_cast<size_t>(n)] = letter;
        printEntry(p, n);
        // Entry 0 sets how the overlay is laid over the screen: W means OR, and any other letter
        // falls back to V.
        p.start.layerFirstLetter = s[0] == 'W' ? 'W' : 'V';
    }
}

// ---- new layer and layer jump ------------------------------------------------------

void newLayer(Program& p) {
    std::string& s = states(p);
    // The search starts at 1 to skip the overlay letter. A hidden layer may already have tiles,
    // which are then loaded as they are.
    const size_t hidden = s.find('H', 1);
    if (hidden == std::string::npos) {
        // All 64 layers in use: there is none to start; nothing changes.
        p.machine.sound.beep();
        return;
    }
    p.screen.layersOn = 1;
    // Must come before activeLayer changes, since the tile names are built from it.
    writeViewTiles(p);
    s[static_cast<size_t>(p.screen.activeLayer)] = overlayLetter(p);
    p.screen.activeLayer = static_cast<Int>(hidden);
    endTool(p);
    // The overlay is put over the screen and the sum captured, so the layer just left becomes part
    // of the new overlay.
    putOverlay(p);
    captureOverlay(p);
    loadViewTiles(p, p.screen.activeLayer, p.screen.viewRow, p.screen.viewColumn);
    s[hidden] = 'A';
}

void layerJump(Program& p) {
    endTool(p);
    // Ink found before the overlay is put down only moves the cursor; the layer changes only when
    // the overlay was needed to find some.
    if (findInk(p)) return;
    putOverlay(p);
    if (!findInk(p)) return;
    const Int before = p.screen.activeLayer;
    // With the overlay letter instead of A, the old active layer takes part in the composition and
    // can itself be picked by the search.
    states(p)[static_cast<size_t>(before)] = overlayLetter(p);
    p.cursor.targetX = p.cursor.cursorX;
    p.cursor.targetY = p.cursor.cursorY;
    composeLayers(p, p.screen.viewRow, p.screen.viewColumn, true);
}

}  // namespace

// Call it with no unwritten changes in the quarters. The loop overwrites them, and the write at
// the start of moveView would otherwise store the last composed layer under the active layer's
// name.
void composeLayers(Program& p, int row, int column, bool search) {
    p.machine.graphics.clear();
    std::string& s = states(p);
    bool found = false;
    for (int n = 1; n <= layerCount; ++n) {
        const char st = s[static_cast<size_t>(n)];
        if (st != 'V' && st != 'W') continue;
        loadViewTiles(p, n, row, column);
        putQuarters(p, st == 'W' ? PutAction::orPixels : PutAction::xorPixels);
        if (search && !found && inkUnderCursor(p)) {
            p.screen.activeLayer = static_cast<Int>(n);
            s[static_cast<size_t>(n)] = 'A';
            found = true;
            // The chosen layer must not stay in the overlay as well; for a layer shown with XOR,
            // this second put cancels the first.
            putQuarters(p, PutAction::xorPixels);
        }
    }
    // A search that finds no layer leaves the active layer as it was.
    if (search && !found) s[static_cast<size_t>(p.screen.activeLayer)] = 'A';
    // Captured before moveView, which refills the quarters with the active layer but leaves this
    // overlay alone.
    captureOverlay(p);
    moveView(p, row, column);
}

void layerMarks(Program& p) {
    putOverlay(p);
}

void rebuildLayerStates(Program& p, char letter) {
    // Position 0 is set here because markLayersOnWorkDrive leaves it untouched.
    states(p)[0] = overlayLetter(p);
    markLayersOnWorkDrive(p, letter);
}

void saveChangedLayers(Program& p) {
    // Outside work mode 1, or before any view was loaded, the quarters are not written.
    if (p.screen.workMode == 1 && p.picture.bigPictureOn != 0) writeViewTiles(p);
}

void layerCommand(Program& p) {
    const KeyState& k = p.key;
    if (k.keyText.size() == 1) {
        const int a = static_cast<uint8_t>(k.keyText[0]);
        // Any value other than 1 counts as off and turns the layers on.
        if (a == 'l') p.screen.layersOn = static_cast<Int>(p.screen.layersOn == 1 ? 0 : 1);
        if (a == 'L') layerList(p);
        if (a == keyCtrlL) newLayer(p);
        if (a == 'L' || a == keyCtrlL) noteChanged(p);
        return;
    }
    if (k.scanCode == scanAltL) p.screen.layersOn = 0;
    if (k.scanCode == scanAltJ) {
        // The jump may recompose, which needs the quarters already written.
        writeViewTiles(p);
        layerJump(p);
    }
}

}  // namespace korv
