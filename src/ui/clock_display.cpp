#include "ui/clock_display.h"

#include <algorithm>

#include "base/numeric.h"
#include "format/number_format.h"
#include "ui/prompt.h"
#include "ui/shown_text.h"

namespace korv {

namespace {

constexpr int scanAltT = 20;
constexpr int timePrompt = 32, datePrompt = 33;
constexpr int timeLength = 8, dateLength = 10;
const char* const hiddenAnswer = "OFF";

// Where a caption of `length` characters stored at `pos` is printed: the column back in
// the mode's columns (an odd mode-2 column was halved away), pulled in so the text fits.
// A position read from a picture or typed as row 0 or a negative number is held to the
// screen too: the text is printed at every poll, and a position the screen cannot take
// would otherwise fail at every key read.
void printAt(Program& p, Int pos, int length, const std::string& text, ShownText* kept) {
    const int lastColumn = p.screen.textColumns - length;
    const int column = std::clamp(intDiv(pos, 128) * p.screen.screenMode, 1, lastColumn);
    const int row = std::clamp<int>(intMod(pos, 128), 1, 25);
    p.loop.overlayShown = 1;
    if (kept) {
        printKept(p, *kept, row, column, text);
        return;
    }
    Console& con = p.machine.console;
    con.locate(row, column);
    con.print(text);
}

}  // namespace

void askClockPosition(Program& p) {
    const bool time = p.key.scanCode == scanAltT;
    Int& pos = time ? p.interact.timePos : p.interact.datePos;
    for (;;) {
        p.prompt.promptMsg = static_cast<Int>(time ? timePrompt : datePrompt);
        p.prompt.promptDefault = hiddenAnswer;
        numberPrompt(p);
        const std::string answer = p.msg.inputText;
        if (answer == hiddenAnswer) {
            pos = 0;
            return;
        }
        const size_t comma = answer.find(',');
        if (comma == std::string::npos) continue;
        const int row = cint(val(answer.substr(0, comma)));
        const int column = cint(val(answer.substr(comma + 1)));
        pos = checkedInt(128L * intDiv(column, p.screen.screenMode) + intMod(row, 26));
        return;
    }
}

void showTime(Program& p) {
    // The text changes once a second; it is formatted again only then.
    InteractState& s = p.interact;
    const int64_t second = p.machine.host().nowMillis() / 1000;
    if (second != s.timeSecond || s.timeText.empty()) {
        s.timeSecond = second;
        s.timeText = p.machine.timeText();
    }
    printAt(p, s.timePos, timeLength, s.timeText, &s.shownTime);
}

void showDate(Program& p) {
    printAt(p, p.interact.datePos, dateLength, p.machine.dateText(), nullptr);
}

}  // namespace korv
