#include "ui/menu.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/runtime_error.h"
#include "program/helpers.h"
#include "program/key_reader.h"
#include "program/macro_calls.h"
#include "program/stages.h"
#include "store/reference_copy.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/help.h"
#include "ui/overlays.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int keyEnter = 13, keyEsc = 27;
constexpr int scanUp = 72, scanLeft = 75, scanRight = 77, scanDown = 80;
constexpr int scanF1 = 59, scanF10 = 68;
constexpr int subscriptOutOfRange = 9;
constexpr int boxBottom = 80;  // the frame's bottom row under the ten text rows
constexpr int hintWidth = 27;  // the hint after the title's first 12 characters
constexpr int entryRows = 9;
const char* const modifierLetter[] = {"", "S", "C", "A"};

// A chosen key goes into a macro being recorded.
void recordKey(Program& p, std::string key) {
    macro::recordItem(p, key);
}

// A key kept for the next Enter is not recorded: the item pending in the recording
// (normally the function key that opened the menu) is written as "&" instead.
void recordDelayedKey(Program& p) {
    if (p.macro.recording == 1) p.macro.pendingItem = "&";
}

bool boxOn(const Program& p) {
    return p.menu.menuLevel > 0 && p.loop.toolMode == ToolMode::none;
}

int boxChars(const Program& p) {
    return std::max(16 - p.menu.menuLevel, 0);
}

std::string cut(const std::string& t, int n) {
    return t.substr(0, static_cast<size_t>(std::max(n, 0)));
}

const std::string& menuLineOf(const Program& p, int group, int row) {
    return p.msg.menuText[static_cast<size_t>(group - 1)][static_cast<size_t>(row)];
}

// Field `n` (1-based) of an entry whose fields are separated by "|"; "" when missing.
std::string field(const std::string& entry, int n) {
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        size_t bar = entry.find('|', start);
        if (bar == std::string::npos) return "";
        start = bar + 1;
    }
    return entry.substr(start, entry.find('|', start) - start);
}

// The box area cleared, the ten lines printed from text row 1, the frame drawn.
void clearBoxArea(Program& p) {
    p.machine.graphics.line({0, 0}, {133 - 8 * p.menu.menuLevel, 87}, 0, LineKind::filledBox);
}

void printBoxLine(Program& p, int row, const std::string& text) {
    p.machine.console.locate(row, 1);
    p.machine.console.print(text);
}

void drawMenuBox(Program& p, int group) {
    clearBoxArea(p);
    const int n = boxChars(p);
    for (int r = 1; r <= entryRows; ++r) {
        std::string text = cut(p.menuEntry(16 * (group - 1) + r), n);
        printBoxLine(p, r, r == 1 ? text : " " + text);
    }
    printBoxLine(p, entryRows + 1, " " + cut(p.msg.promptText[107], n));
    framedBox(p, boxBottom);
}

// Step 4's walk: the next variant in direction d that exists (row 1 only plain).
bool variantExists(const Program& p, int group) {
    const MenuState& m = p.menu;
    if (m.menuRow == 1) return m.menuVariant == 0;
    return !field(menuLineOf(p, group, m.menuRow), m.menuVariant + 1).empty();
}

void stepVariant(Program& p, int group, int d) {
    MenuState& m = p.menu;
    for (;;) {
        m.menuVariant = static_cast<Int>(m.menuVariant + d);
        if (m.menuVariant > 3) {
            m.menuVariant = 0;
            ++m.menuRow;
        } else if (m.menuVariant < 0) {
            m.menuVariant = 3;
            --m.menuRow;
        }
        if (m.menuRow > entryRows) m.menuRow = 1;
        if (m.menuRow < 1) m.menuRow = entryRows;
        if (variantExists(p, group)) return;
        if (d == 0) d = 1;  // an empty first offer moves on rather than spin
    }
}

std::string hintText(const Program& p, int group) {
    const MenuState& m = p.menu;
    const std::string& entry = menuLineOf(p, group, m.menuRow);
    if (m.menuRow == 1) return entry;
    const std::string text = field(entry, 1);
    const std::string key = text.substr(0, 1);
    if (m.menuVariant == 0) return "[" + key + "]  " + text;
    return "[" + std::string(modifierLetter[m.menuVariant]) + key + "] " + text + " " +
           field(entry, m.menuVariant + 1);
}

void showOffer(Program& p, int group) {
    if (boxOn(p)) {
        auto& g = p.machine.graphics;
        g.line({5, 10}, {9, 73}, 3, LineKind::filledBox);
        const int row = p.menu.menuRow;
        if (row >= 2) g.line({3, 8 * row - 3}, {7, 8 * row + 1}, 2, LineKind::filledBox);
    }
    if (p.loop.playbackState < 2) {
        std::string hint = hintText(p, group) + std::string(hintWidth, ' ');
        p.machine.console.locate(25, p.screen.promptColumn + 12);
        p.machine.console.print(hint.substr(0, hintWidth));
    }
}

// Step 13: Enter on rows 2..9 stands for the offered entry's key.
void offeredKey(Program& p, int group) {
    const MenuState& m = p.menu;
    const std::string& entry = menuLineOf(p, group, m.menuRow);
    const int letter = static_cast<uint8_t>(entry[0]);
    std::string key;
    switch (m.menuVariant) {
        case 0:
            key = std::string(1, static_cast<char>(letter));
            break;
        case 1:
            key = std::string(1, static_cast<char>(letter - 32));
            break;
        case 2:
            key = std::string(1, static_cast<char>(letter - 96));
            break;
        default: {
            const int scan =
                entry.size() >= 2 ? std::atoi(entry.substr(entry.size() - 2).c_str()) : 0;
            key = std::string(1, '\0') + static_cast<char>(scan);
            break;
        }
    }
    p.key.rawKey = p.key.keyText = key;
    --p.macro.repeatLeft;
    recordKey(p, key);
    decodeKey(p);
}

void restoreMenuLevel(Program& p) {
    MenuState& m = p.menu;
    if (m.menuLevelHold == 0) return;
    m.menuMode = static_cast<Int>(m.menuLevelHold - 1);
    m.menuLevelHold = 0;
    m.menuLevel = m.menuLevelSaved;
}

bool delaysKey(const Program& p, int group) {
    return (p.menu.menuMode & 2) && group < 8 && p.loop.lastGroup == 0;
}

enum class Offer { chosen, restart };

// Steps 4..10: offers entries until a key is chosen; restart means back to step 1.
Offer offerLoop(Program& p, int group) {
    int d = 0;
    for (;;) {
        stepVariant(p, group, d);
        showOffer(p, group);
        p.loop.lastGroup = 0;
        readPromptKey(p);
        KeyState& k = p.key;
        const int a = k.keyCode, s = k.scanCode;
        if (a == 0 && s >= 71 && s <= 81) {
            if (s == scanLeft || s == scanUp) d = -1;
            if (s == scanRight || s == scanDown) d = 1;
            continue;
        }
        if (delaysKey(p, group))
            recordDelayedKey(p);
        else
            recordKey(p, k.keyText);
        if (a == 0 && s >= scanF1 && s <= scanF10 && group < 9) {
            // Another function key: the main loop dispatches it as if typed there.
            p.loop.commandGroup = 0;
            p.loop.redispatch = 1;
            throw ContinueAt{Stage::loopHead};
        }
        if (a == 'n' || a == 'N' || a == ' ' || a == '/' || a == keyEsc) {
            const bool shown = boxOn(p);
            p.loop.commandGroup = 0;
            restoreMenuLevel(p);
            throw ContinueAt{shown ? Stage::undo : Stage::screenRefresh};
        }
        if (a != 0 && p.start.helpKeys.find(static_cast<char>(a)) != std::string::npos) {
            if (!p.loop.pinnedText.empty() || boxOn(p))
                helpViewer(p, group);
            else
                p.menu.menuLevel = p.menu.menuLevelSaved;
            return Offer::restart;
        }
        if (a == 'x') {
            typedCoordinates(p);
            return Offer::restart;
        }
        return Offer::chosen;
    }
}

// Steps 11..14: the box taken away and the key handed over (or kept for the next Enter).
void leaveMenu(Program& p, int group) {
    if (boxOn(p)) {
        if (group < 9 || group > 13) {
            restoreReferenceCopy(p);
            drawCursor(p);
        } else {
            p.loop.commandGroup = 0;
            overviewBox(p);
        }
    }
    // A group opened from the overview box runs without the box.
    if (p.menu.menuLevelHold != 0) p.menu.menuLevel = 0;
    showBottomLine(p);
    if (p.key.keyCode == keyEnter && p.menu.menuRow > 1) offeredKey(p, group);
    KeyState& k = p.key;
    k.keyCode = k.rawKey.empty() ? Int{0} : static_cast<Int>(static_cast<uint8_t>(k.rawKey[0]));
    k.lastKey = k.rawKey;
    if (delaysKey(p, group) && p.loop.playbackState < 1 && !p.loop.textLinePlacing) {
        restoreReferenceCopy(p);
        overlayDisplay(p);
        p.loop.lastGroup = static_cast<Int>(group);
        p.loop.commandGroup = 0;
        throw ContinueAt{Stage::statusRefresh};
    }
    p.loop.lastGroup = 0;
}

}  // namespace

void menuLine(Program& p) {
    const int group = p.loop.commandGroup;
    // A group without a menu block is a subscript error, as its table look-up would be.
    if (group < 1 || group > static_cast<int>(p.msg.menuText.size()))
        throw RuntimeError(subscriptOutOfRange);
    for (;;) {
        if (group > 13) restoreMenuLevel(p);
        if (boxOn(p)) drawMenuBox(p, group);
        p.menu.menuRow = 1;
        p.menu.menuVariant = 0;
        if (p.loop.playbackState < 2) {
            p.status.promptLine = menuLineOf(p, group, 0);
            showPromptLine(p);
        }
        if (offerLoop(p, group) == Offer::chosen) break;
    }
    leaveMenu(p, group);
}

void menuToggle(Program& p) {
    if (p.loop.pinnedText.empty() && p.menu.menuLevel == 0) {
        p.menu.menuLevel = p.menu.menuLevelSaved;
        drawCursor(p);
    } else {
        p.menu.menuLevel = 0;
        restoreReferenceCopy(p);
    }
}

void overviewBox(Program& p) {
    clearBoxArea(p);
    for (int i = 0; i <= 9; ++i)
        printBoxLine(p, i + 1, cut(p.msg.menuText[static_cast<size_t>(i)][1], boxChars(p)));
    framedBox(p, boxBottom);
}

void framedBox(Program& p, int bottom) {
    framedBox(p, bottom, 126 - 8 * p.menu.menuLevel);
}

void framedBox(Program& p, int bottom, int w) {
    auto& g = p.machine.graphics;
    // The copy goes into the cursor image, whose images are rebuilt afterwards.
    ImageArray& scratch = p.cursor.cursorImageA;
    scratch.assign(static_cast<size_t>(imageWords((w + 1) * 2 / p.screen.screenMode, 2)), 0);
    for (int row = bottom; row >= 0; row -= 2) {
        g.get({0, row}, {w, row + 1}, std::span<int16_t>(scratch));
        g.put({3, row + 3}, std::span<const int16_t>(scratch), PutAction::preset);
    }
    g.line({1, 1}, {w + 4, bottom + 4}, 0, LineKind::box);
    g.line({2, 2}, {w + 3, bottom + 3}, 3, LineKind::box);
    g.line({0, 0}, {w + 5, bottom + 5}, 1, LineKind::box);
    p.cursor.builtShape = -1;
    buildCursorImages(p);
}

}  // namespace korv
