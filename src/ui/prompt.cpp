#include "ui/prompt.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "format/number_format.h"
#include "program/file_names.h"
#include "program/helpers.h"
#include "program/key_reader.h"
#include "program/macro_calls.h"
#include "program/stages.h"
#include "ui/anchor.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int keyBackspace = 8, keyEnter = 13, keyEsc = 27;
constexpr int scanAltP = 25, scanUp = 72, scanLeft = 75, scanRight = 77, scanDown = 80,
              scanIns = 82;
constexpr int subscriptOutOfRange = 9;
constexpr int lastMenuGroup = 13;  // the function-key form cycles through groups 1..13

// While a macro plays, a prompt takes its whole answer from the macro as one item.
// False when no macro plays (or the item read ended it, or waits for a live key).
bool playedAnswer(Program& p) {
    if (p.loop.playbackState < 1) return false;
    macro::readMacroItem(p);
    if (p.loop.playbackState < 1) return false;
    decodeKey(p);
    return true;
}

const std::string& promptTextAt(const Program& p, int slot) {
    if (slot < 0 || slot >= static_cast<int>(p.msg.promptText.size()))
        throw RuntimeError(subscriptOutOfRange);
    return p.msg.promptText[static_cast<size_t>(slot)];
}

bool isExtended(const KeyState& k) {
    return k.keyText.size() == 2 && k.keyCode == 0;
}

void showOnPromptLine(Program& p, const std::string& line) {
    p.status.promptLine = line;
    showPromptLine(p);
}

// Esc in the number and file-name forms ends the whole command.
[[noreturn]] void escapeCommand(Program& p, bool toCommandEnd) {
    macro::recordItem(p, p.key.keyText);
    commandReset(p);
    throw ContinueAt{toCommandEnd ? Stage::commandEnd : Stage::undo};
}

// ---- number form -----------------------------------------------------------------

enum class Ending { enter, esc, cancel };

std::string rangeHint(const PromptState& q) {
    if (q.inputMax == 0) return "";
    return " <" + numberText(q.inputMin) + numberText(-std::fabs(q.inputMax)) + ">";
}

// The function-key form shows no question, the last group as the answer and its first
// menu entry as the default.
void functionKeyForm(Program& p) {
    p.prompt.promptMsg = 0;
    p.msg.promptText[0].clear();
    p.msg.inputText = numberText(p.loop.lastGroup);
    const int block = p.loop.lastGroup - 1;
    p.prompt.promptDefault = block >= 0 && block < static_cast<int>(p.msg.menuText.size())
                                 ? p.msg.menuText[block][1]
                                 : "";
}

// Ins takes the default; the arrows count the answer up (Right, Down) or down (Up, Left).
void arrowKey(Program& p) {
    std::string& text = p.msg.inputText;
    const int s = p.key.scanCode;
    if (s == scanIns) {
        text = p.prompt.promptDefault;
        return;
    }
    int delta = (s == scanRight || s == scanDown) ? 1 : (s == scanUp || s == scanLeft) ? -1 : 0;
    if (delta == 0) return;
    float value = val(text) + static_cast<float>(delta);
    if (p.prompt.fkeyPrompt) {
        if (value > lastMenuGroup) value = 1;
        if (value <= 0) value = lastMenuGroup;
        p.loop.lastGroup = cint(value);
        text = numberText(value);
    } else {
        text = value < 0 ? "" : numberText(value);
    }
}

// Shows the question with the answer so far and edits it key by key until it ends.
Ending editNumber(Program& p) {
    std::string& text = p.msg.inputText;
    const PromptState& q = p.prompt;
    if (playedAnswer(p)) {
        text = p.key.keyText;
        if (text == "\x1b") return Ending::esc;
        // A cancel was recorded as "/": it cancels again, without the bounds.
        if (text == "/" && !q.spaceAllowed) return Ending::cancel;
        return Ending::enter;
    }
    for (;;) {
        if (q.fkeyPrompt) functionKeyForm(p);
        showOnPromptLine(p, lastColumns("Enter " + promptTextAt(p, q.promptMsg) + q.rangeHint +
                                        " [" + q.promptDefault + "] " + text + "_ "));
        readPromptKey(p);
        const KeyState& k = p.key;
        if (isExtended(k)) {
            arrowKey(p);
        } else if (k.keyCode == keyEnter) {
            return Ending::enter;
        } else if (k.keyCode == keyEsc) {
            return Ending::esc;
        } else if ((k.keyCode == ' ' || k.keyCode == '/') && !q.spaceAllowed) {
            return Ending::cancel;
        } else if (k.keyCode == keyBackspace) {
            text = dropLastChar(text);
        } else {
            text += k.keyText;
        }
    }
}

// The answer typed: the default when empty, "r n" a random value below n, "s n" the
// default plus n.  False when it lies outside enforced bounds.
bool takeAnswer(Program& p) {
    PromptState& q = p.prompt;
    std::string& text = p.msg.inputText;
    macro::recordItem(p, text);
    if (text.empty()) {
        text = q.promptDefault;
        q.inputMin = q.inputMax = 0;
    }
    if (!text.empty() && text[0] == 'r') {
        text = numberText(val(text.substr(1)) * p.machine.random.rnd());
    } else if (!text.empty() && text[0] == 's') {
        text = numberText(val(q.promptDefault) + val(text.substr(1)));
    }
    q.inputValue = val(text);
    return !(q.inputMax > 0 && (q.inputValue < q.inputMin || q.inputValue > q.inputMax));
}

// ---- file-name form ---------------------------------------------------------------

// The names of a directory listing on the screen and the one the arrows selected.
struct Listing {
    struct Shown {
        std::string name;  // 12 characters, blank-padded
        int row, column;   // text cell of its first character; row 0 when off the screen
    };
    std::vector<Shown> names;
    int selected = -1;
};

constexpr int listingCell = 13;  // a name of 12 characters and a blank
// The error handler's location of the listing (Location::fileNameListing, errors/).
constexpr int fileNameListingLocation = 3;
constexpr int listingLastRow = 24;

std::string lastName(const Program& p, int kind) {
    return kind < static_cast<int>(p.msg.lastFileName.size()) ? p.msg.lastFileName[kind] : "";
}

// Completes p.start.fileName with the path and the kind's extension (the name rules),
// which makes its drive and directory current and leaves the bare name.
void completeWith(Program& p, const std::string& name, const std::string& path, int kind) {
    p.start.fileName = name;
    p.names.parsedPath = path;
    p.prompt.promptMsg = static_cast<Int>(kind);
    completeName(p);
}

// Inverts the text cells of a listed name on the graphics screen (twice restores them).
void invertName(Program& p, const Listing::Shown& s) {
    if (s.row == 0) return;
    Graphics& g = p.machine.graphics;
    const int x = (s.column - 1) * 8, y = (s.row - 1) * 8;
    ImageArray cell(static_cast<size_t>(imageWords(12 * 8 * 2, 8)), 0);
    g.get({x, y}, {x + 12 * 8 - 1, y + 7}, cell);
    g.put({x, y}, cell, PutAction::preset);
}

// Lists the files matching one completed pattern below what is listed already.
void listPattern(Program& p, Listing& listing, int& row) {
    std::vector<DirEntry> entries;
    try {
        entries = p.machine.files.listing(p.start.fileName);
    } catch (const RuntimeError& e) {
        // No file of the kind: no message, the prompt goes on after the listing.
        if (e.code != err::fileNotFound) throw;
    }
    Console& con = p.machine.console;
    const int perRow = std::max(1, con.width() / listingCell);
    int column = 0;
    for (const DirEntry& d : entries) {
        if (d.attribute & attr::directory) continue;
        std::string name = (d.name + std::string(12, ' ')).substr(0, 12);
        Listing::Shown s{name, row <= listingLastRow ? row : 0, column * listingCell + 1};
        if (s.row != 0) {
            con.locate(s.row, s.column);
            con.print(name);
        }
        listing.names.push_back(s);
        if (++column == perRow) {
            column = 0;
            ++row;
        }
    }
    if (column != 0) ++row;
}

// Clears the screen and lists the pattern (for blocks also the shape and tile files);
// returns the path the listing was made in.
std::string listAll(Program& p, const std::string& pattern, const std::string& path, int kind,
                    Listing& listing) {
    p.machine.console.cls();
    listing = Listing{};
    int row = 1;
    completeWith(p, pattern, path, kind);
    const std::string listedPath = p.names.parsedPath;
    const std::string completed = listedPath + p.start.fileName;
    listPattern(p, listing, row);
    if (kind == 3) {
        for (int other : {6, 4}) {
            completeWith(p, dropRight(completed, 4), path, other);
            listPattern(p, listing, row);
        }
    }
    p.prompt.promptMsg = static_cast<Int>(kind);
    return listedPath;
}

// The listing runs at its own location of the error handler: an error other than a
// missing file (a drive or directory that is not there) is shown with it.
std::string showListing(Program& p, const std::string& pattern, const std::string& path, int kind,
                        Listing& listing) {
    ErrorContext& errors = p.machine.errors;
    const int outside = errors.location;
    errors.location = fileNameListingLocation;
    try {
        std::string listed = listAll(p, pattern, path, kind, listing);
        errors.location = outside;
        return listed;
    } catch (RuntimeError& e) {
        errors.location = outside;
        if (e.location == 0) e.location = fileNameListingLocation;
        throw;
    }
}

// An arrow steps the selection through the listed names; the name becomes the answer.
void stepListing(Program& p, Listing& listing, std::string& name) {
    const int count = static_cast<int>(listing.names.size());
    if (count == 0) return;
    const int s = p.key.scanCode;
    int delta = (s == scanRight || s == scanDown) ? 1 : (s == scanUp || s == scanLeft) ? -1 : 0;
    if (delta == 0) return;
    if (listing.selected >= 0) invertName(p, listing.names[listing.selected]);
    listing.selected =
        ((listing.selected < 0 ? (delta > 0 ? -1 : 0) : listing.selected) + delta + count) % count;
    invertName(p, listing.names[listing.selected]);
    name = firstWord(listing.names[listing.selected].name);
}

enum class NameEnding { enter, esc, plusEmpty };

NameEnding editName(Program& p, const std::string& path, std::string& name, Listing& listing) {
    PromptState& q = p.prompt;
    if (playedAnswer(p)) {
        name = p.key.keyText;
        return p.key.keyText == "\x1b" ? NameEnding::esc : NameEnding::enter;
    }
    for (;;) {
        showOnPromptLine(p, lastColumns(p.msg.promptText[0] + promptTextAt(p, 60) + path + "[" +
                                        q.promptDefault + "] " + name + "_ "));
        readPromptKey(p);
        const KeyState& k = p.key;
        if (isExtended(k)) {
            if (k.scanCode == scanIns) {
                name = q.promptDefault;
                q.promptDefault.clear();
            } else {
                stepListing(p, listing, name);
            }
        } else if (k.keyCode == '+' && !name.empty()) {
            name.back() = static_cast<char>(name.back() + 1);
        } else if (k.keyCode == '+') {
            return NameEnding::plusEmpty;
        } else if (k.keyCode == keyEnter) {
            return NameEnding::enter;
        } else if (k.keyCode == keyEsc) {
            return NameEnding::esc;
        } else if (k.keyCode == keyBackspace) {
            name = dropLastChar(name);
        } else {
            name += k.keyText;
        }
    }
}

// The next name of a numbered series: the last character before the first "." counts up.
std::string nextInSeries(std::string name) {
    size_t dot = std::min(name.find('.'), name.size());
    if (dot > 0) name[dot - 1] = static_cast<char>(name[dot - 1] + 1);
    return name;
}

}  // namespace

void numberPrompt(Program& p) {
    PromptState& q = p.prompt;
    p.msg.inputText.clear();
    q.rangeHint = rangeHint(q);
    // Until an answer is taken the value is the default offered: a rejected answer, a
    // cancel or an Esc leaves nothing of its own behind for the caller or a later prompt.
    const float offered = val(q.promptDefault);
    q.inputValue = offered;
    for (;;) {
        Ending ending = editNumber(p);
        if (ending == Ending::cancel) {
            p.msg.inputText = "/";
            p.key.keyText = "/";
            macro::recordItem(p, p.key.keyText);
            q.inputValue = offered;
            q.inputMin = q.inputMax = 0;
            return;
        }
        q.spaceAllowed = 0;
        if (ending == Ending::esc) {
            const bool toCommandEnd = q.escToCommandEnd != 0;
            q.escToCommandEnd = 0;
            q.inputValue = offered;
            q.inputMin = q.inputMax = 0;
            escapeCommand(p, toCommandEnd);
        }
        if (takeAnswer(p)) break;
        q.inputValue = offered;
        p.machine.sound.beep();
    }
    q.inputMin = q.inputMax = 0;
}

bool numberCancelled(const Program& p) {
    return p.msg.inputText == "/";
}

void setNumberDefault(Program& p, float value) {
    std::string s = numberText(value);
    p.prompt.promptDefault = s[0] == ' ' ? s.substr(1) : s;
}

float askNumber(Program& p, int slot, float defaultValue) {
    p.prompt.promptMsg = static_cast<Int>(slot);
    setNumberDefault(p, defaultValue);
    numberPrompt(p);
    return p.prompt.inputValue;
}

float askNumberOr(Program& p, int slot, float defaultValue, float current) {
    const float answer = askNumber(p, slot, defaultValue);
    return numberCancelled(p) ? current : answer;
}

void choicePrompt(Program& p) {
    PromptState& q = p.prompt;
    StatusState& st = p.status;
    KeyState& k = p.key;
    std::string question = st.promptLine;
    const std::string letters = q.promptDefault;
    if (!letters.empty()) {
        question += " <" + letters + "> [ ]";
        q.choicePos = 1;
    }
    q.keyChoice = 0;
    for (;;) {
        if (!letters.empty()) question[question.size() - 2] = letters[q.choicePos - 1];
        showOnPromptLine(p, question);
        st.promptLine = st.statusText;
        readPromptKey(p);
        if (k.scanCode == scanAltP) {
            macro::recordItem(p, k.keyText);
            macro::pauseCommand(p);
            continue;
        }
        if (letters.empty()) break;
        if (k.keyCode == keyEnter) k.keyText = std::string(1, letters[q.choicePos - 1]);
        if (k.padIndex != 0) {
            q.choicePos = static_cast<Int>(q.choicePos + k.padDX);
            if (q.choicePos < 1) q.choicePos = static_cast<Int>(letters.size());
            if (q.choicePos > static_cast<int>(letters.size())) q.choicePos = 1;
        }
        if (k.keyText.size() == 1 && k.keyText[0] >= 'A' && k.keyText[0] <= 'Z')
            k.keyText[0] = static_cast<char>(k.keyText[0] + 32);
        size_t at = letters.find(k.keyText);
        q.keyChoice = at == std::string::npos ? Int{0} : static_cast<Int>(at + 1);
        if (q.keyChoice != 0) break;
    }
    q.promptDefault.clear();
    st.promptLine.clear();
    macro::recordItem(p, k.keyText);
    decodeKey(p);
}

void textLineAt(Program& p) {
    if (playedAnswer(p)) return;
    Console& con = p.machine.console;
    con.locate(cint(p.cursor.anchorY), p.cursor.anchorX);
    p.key.keyText = con.readLine();
    macro::recordItem(p, p.key.keyText);
}

std::string typedLine(Program& p) {
    // The key the caller decided on stays its key: only the line is handed back.
    const KeyState key = p.key;
    std::string line;
    if (playedAnswer(p)) {
        line = p.key.keyText;
    } else {
        line = p.machine.console.readLine();
        std::string item = line;
        macro::recordItem(p, item);
    }
    p.key = key;
    return line;
}

void workingMessage(Program& p) {
    p.status.statusText =
        p.status.stripSaved ? "" : promptTextAt(p, 9) + p.menuEntry(p.prompt.promptMsg);
    showBottomLine(p);
}

void waitForKey(Program& p) {
    if (p.loop.playbackState > 0) {
        p.machine.console.locate(25, p.screen.textColumns - 1);
        p.machine.console.print("_");
    }
    p.key.rawKey = p.machine.waitKey();
}

void fileNamePrompt(Program& p) {
    PromptState& q = p.prompt;
    if (q.promptMsg < 0) throw RuntimeError(subscriptOutOfRange);
    const int kind = q.promptMsg % 16;
    p.msg.promptText[0] = q.promptMsg > 15 ? promptTextAt(p, 57 + q.promptMsg / 16) : "";
    q.promptMsg = static_cast<Int>(kind);
    std::string path = (kind == 4 || kind == 8 || kind == 9) ? "" : p.start.currentPath;
    q.promptDefault = lastName(p, kind);
    Listing listing;
    std::string name;
    for (;;) {
        NameEnding ending = editName(p, path, name, listing);
        if (ending == NameEnding::esc) escapeCommand(p, false);
        if (ending == NameEnding::plusEmpty) {
            q.promptDefault = nextInSeries(q.promptDefault);
            name = q.promptDefault;
            // Recorded as the name it stands for, so that playback opens the same file.
            macro::recordItem(p, name);
        } else {
            name = firstWord(name);
            macro::recordItem(p, name);
        }
        const bool wild = name.find('*') != std::string::npos;
        if (!wild && name.empty() && !q.promptDefault.empty()) {
            name = q.promptDefault;
            break;
        }
        if (!wild && name.size() > 1) break;
        if (!wild) name += name.empty() ? "*" : ":*";
        path = p.tools.listingPath = showListing(p, name, path, kind, listing);
        name.clear();
    }
    if (name.find(':') == std::string::npos) name = path + name;
    if (kind < static_cast<int>(p.msg.lastFileName.size())) p.msg.lastFileName[kind] = name;
    completeWith(p, name, path, kind);
}

}  // namespace korv
