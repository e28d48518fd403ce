#include "ui/status_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "format/number_format.h"
#include "program/helpers.h"
#include "store/strip.h"
#include "ui/clock_display.h"

namespace korv {

namespace {

constexpr int stripTop = 192, stripBottom = 199;
constexpr int indicatorColumn = 31;

// HEX$ of a 16-bit value: upper-case digits, negative values in two's complement.
std::string hexText(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(static_cast<uint16_t>(value)));
    return buf;
}

// STR$ without the blank a positive number gets in front.
std::string bareNumber(float value) {
    std::string s = numberText(value);
    return s[0] == ' ' ? s.substr(1) : s;
}

// The characters the console obeys instead of showing them (bell, tab, line feed, home,
// form feed, return and the four cursor moves).
bool consoleControl(uint8_t c) {
    return c == 7 || (c >= 9 && c <= 13) || (c >= 28 && c <= 31);
}

// The letter of an Alt key's scan code (the rows Q..P, A..L and Z..M), 0 for none.
char altLetter(uint8_t scan) {
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t firsts[] = {16, 30, 44};
    for (int i = 0; i < 3; ++i) {
        const std::string row = rows[i];
        if (scan >= firsts[i] && scan < firsts[i] + row.size()) return row[scan - firsts[i]];
    }
    return 0;
}

// The key chosen in a menu as the status line names it: a control key Ctrl-A..Ctrl-Z
// as "C" and its letter, so no control character reaches the screen.  An extended key
// whose scan code the console would obey as a control character (Alt-A and Alt-S move
// the text cursor up and down, and the rest of the line would be printed over the
// picture) shows as "A" and its letter the same way, or as "K" and the scan code.
std::string shownKey(const std::string& key) {
    if (key.size() == 1) {
        auto c = static_cast<uint8_t>(key[0]);
        if (c >= 1 && c <= 26) return std::string("C") + static_cast<char>(c + 96);
    }
    if (key.size() == 2 && key[0] == '\0' && consoleControl(static_cast<uint8_t>(key[1]))) {
        const auto scan = static_cast<uint8_t>(key[1]);
        if (const char letter = altLetter(scan)) return std::string("A") + letter;
        return "K" + std::to_string(scan);
    }
    return key;
}

// The edges stop the cursor when they were swapped by key _ (the right edge then keeps
// the cursor in the last column instead of sending it to column 0).
bool stopAtEdges(const Program& p) {
    return p.cursor.edgeRightTo != 0;
}

// Line width, step and colour indicators and the two colour swatches (columns 31-40).
void showIndicators(Program& p) {
    Console& con = p.machine.console;
    Graphics& g = p.machine.graphics;
    std::string widthLetter = " ";
    if (p.cursor.steadyMode == 1) widthLetter = "Q";
    if (p.macro.recording != 0) widthLetter = "k";
    con.locate(25, indicatorColumn);
    con.printUsing("##" + widthLetter, {static_cast<float>(p.pen.lineWidth)});
    std::string stepPattern = std::string("###") + (p.cursor.yStepDivisor > 1 ? "i" : " ") + " " +
                              hexText(p.pen.drawColour);
    con.printUsing(stepPattern, {static_cast<float>(p.cursor.stepSize)});
    if (stopAtEdges(p)) g.line({264, stripBottom}, {286, stripBottom}, 3);
    g.line({296, stripTop}, {303, stripBottom}, p.pen.drawColour, LineKind::filledBox);
    g.line({312, stripTop}, {319, stripBottom}, p.pen.secondColour, LineKind::filledBox);
}

}  // namespace

void buildStatusText(Program& p) {
    if (p.loop.playbackState > 1) return;
    const ScreenState& sc = p.screen;
    std::string s = hexText(sc.workMode) + " ";
    if (sc.workMode == 1) {
        s += "P" + hexText(sc.viewColumn) + hexText(sc.viewRow) + "L" + bareNumber(sc.activeLayer) +
             (sc.layersOn ? "*" : "");
    } else if (sc.workMode == 3) {
        s = "F7";
    }
    if (p.loop.lastGroup > 8) p.loop.lastGroup = 0;
    if (p.loop.lastGroup != 0) {
        p.status.lastKeyShown = shownKey(p.key.lastKey);
        s += " [F" + hexText(p.loop.lastGroup) + " " + p.status.lastKeyShown + "]";
    }
    p.status.statusText = s + p.msg.promptText[25];
}

void showBottomLine(Program& p) {
    StatusState& st = p.status;
    st.promptLine = st.statusText;
    st.inputWidth = p.screen.screenMode == 1 ? Int{28} : Int{38};
    const bool pinned = !p.loop.pinnedText.empty();
    if (pinned) {
        p.start.helpMissing = 0;
        st.stripSaved = 0;
        st.inputWidth = 39;
        st.promptLine = p.loop.pinnedText;
    }
    if (pinned && p.loop.pinnedText == p.msg.promptText[106]) {
        // The picture's own strip image stands in for the bottom line.
        putStripBack(p);
        p.units.coordinatesOff = -1;
        st.stripSaved = -1;
    } else {
        showPromptLine(p);
    }
    p.cursor.pendingAnchorX = p.cursor.anchorX;
    p.cursor.pendingAnchorY = p.cursor.anchorY;
    p.prompt.inputMin = p.prompt.inputMax = 0;
    if (p.loop.textLinePlacing) {
        p.calls.textInsertionPoint(p);
        p.loop.overlayShown = 1;
    }
    // A command file playing fast draws no preview of the figures it completes at once.
    const ToolMode t = p.loop.toolMode;
    const bool simple =
        t < ToolMode::shapeLine || t == ToolMode::rectangle || t == ToolMode::sineWave;
    if (p.loop.playbackState > 3 && simple) p.loop.toolMode = ToolMode::none;
    p.prompt.promptDefault.clear();
    if (p.interact.datePos != 0) showDate(p);
    if (!pinned && p.loop.playbackState < 1) showIndicators(p);
}

void showPromptLine(Program& p) {
    StatusState& st = p.status;
    if (p.loop.playbackState <= 1) {
        if (st.promptLine.empty() && st.stripSaved) {
            putStripBack(p);
        } else {
            const auto width = static_cast<size_t>(std::max<int>(st.inputWidth, 0));
            std::string text = (st.promptLine + std::string(width, ' ')).substr(0, width);
            p.machine.console.locate(25, p.screen.promptColumn);
            p.machine.console.print(text);
        }
    }
    p.machine.console.locate(25, p.screen.promptColumn);
    st.promptLine.clear();
    st.inputWidth = 39;
}

void updateCoordFormat(Program& p) {
    const float units = std::floor(realDiv(p.screen.screenWidth, p.units.unitScale));
    const size_t n = numberText(units).size();
    std::string format(6, '#');
    if (n < 6) format[n] = '.';
    p.units.coordFormat = format;
}

}  // namespace korv
