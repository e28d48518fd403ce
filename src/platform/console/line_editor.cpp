// The console's line editor (LINE INPUT at the cursor).
#include <algorithm>

#include "console/console.h"

namespace korv {

namespace {
constexpr uint8_t scanHome = 0x47, scanLeft = 0x4B, scanRight = 0x4D, scanEnd = 0x4F,
                  scanIns = 0x52, scanDel = 0x53;
}

struct Console::LineEdit {
    int startRow, startCol;
    int room;  // characters the line may hold
    std::string text;
    size_t at = 0;     // cursor index in text
    size_t shown = 0;  // characters drawn last time (so removed ones are blanked)
    bool insert = false;
};

std::string Console::readLine() {
    follow();
    if (col_ > width()) lineFeed();
    // On row 25, which never scrolls, the line ends at the right edge.
    int room = row_ == rows ? width() - col_ + 1 : maxLineLength;
    LineEdit e{row_, col_, std::min(room, maxLineLength), {}};
    showCursor(true);
    for (;;) {
        std::string key = keys_.waitKey();
        if (key == "\r") break;
        if (editKey(e, key)) showLine(e);
    }
    // Leave the cursor after the text.
    int end = e.startCol - 1 + static_cast<int>(e.text.size());
    row_ = e.startRow + (end - 1) / width();
    col_ = e.text.empty() ? e.startCol : (end - 1) % width() + 2;
    showCursor(cursorVisible_);
    return e.text;
}

// Applies one key; false when it changes nothing.
bool Console::editKey(LineEdit& e, const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<uint8_t>(key[1])) {
            case scanLeft:
                if (e.at > 0) --e.at;
                return true;
            case scanRight:
                if (e.at < e.text.size()) ++e.at;
                return true;
            case scanHome:
                e.at = 0;
                return true;
            case scanEnd:
                e.at = e.text.size();
                return true;
            case scanIns:
                e.insert = !e.insert;
                return false;
            case scanDel:
                if (e.at < e.text.size()) e.text.erase(e.at, 1);
                return true;
            default:
                return false;
        }
    }
    if (key.size() != 1) return false;
    uint8_t c = static_cast<uint8_t>(key[0]);
    if (c == 8) {
        if (e.at == 0) return false;
        e.text.erase(--e.at, 1);
    } else if (c == 27) {
        e.text.clear();
        e.at = 0;
    } else if (c >= 32) {
        bool grows = e.insert || e.at == e.text.size();
        if (grows && static_cast<int>(e.text.size()) >= e.room) return false;
        if (grows)
            e.text.insert(e.at, 1, static_cast<char>(c));
        else
            e.text[e.at] = static_cast<char>(c);
        ++e.at;
    } else {
        return false;
    }
    return true;
}

// Draws the line from its start, blanks characters that went away, scrolls when the
// line grows past the scroll area, and puts the cursor at the edit position.
void Console::showLine(LineEdit& e) {
    auto cell = [&](size_t i, int& row, int& col) {
        int k = e.startCol - 1 + static_cast<int>(i);
        row = e.startRow + k / width();
        col = k % width() + 1;
    };
    int row, col;
    cell(std::min(e.text.size(), static_cast<size_t>(e.room - 1)), row, col);
    for (; row > scrollBottom && e.startRow <= scrollBottom; --row) {
        scroll();
        --e.startRow;
    }
    for (size_t i = 0; i < std::max(e.text.size(), e.shown); ++i) {
        cell(i, row, col);
        drawCell(row, col, i < e.text.size() ? static_cast<uint8_t>(e.text[i]) : ' ');
    }
    e.shown = e.text.size();
    cell(std::min(e.at, static_cast<size_t>(e.room - 1)), row_, col_);
    showCursor(true);
}

}  // namespace korv
