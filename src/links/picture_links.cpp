#include "links/picture_links.h"

#include <algorithm>

#include "base/numeric.h"
#include "blocks/block_files.h"
#include "errors/error_handler.h"
#include "macros/key_table.h"
#include "macros/macro_files.h"
#include "program/file_names.h"
#include "program/helpers.h"
#include "store/block_image.h"
#include "store/picture_file.h"
#include "store/strip.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/menu.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int linkCount = 18, recordChars = 18, nameChars = 8;
constexpr int tableChars = linkCount * recordChars;
constexpr int emptyType = 0, macroType = 1, pictureType = 2, blockType = 3;
constexpr int tableKind = 8;
constexpr int numberMsg = 122, typeMsg = 123, listHeading = 124;
constexpr int saveQuestion = 32 + pictureType;
constexpr int bottomZone = 182;  // from this row down the corners lead home and back
constexpr int cornerWidth = 80;  // four-colour pixels of each corner
constexpr int listRight = 106, listBottom = 154, boxWidth = 102, boxHeight = 152;

std::string& table(Program& p) {
    std::string& t = p.picture.linkTable;
    if (t.size() != static_cast<size_t>(tableChars)) t.resize(tableChars, ' ');
    return t;
}

std::string word(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// A stored column in the current mode's pixels; a foreign table's value that would not
// fit an integer any more is held at its bounds (the cursor keeps it on the screen).
Int screenColumn(const Program& p, int stored) {
    return static_cast<Int>(std::clamp(p.screen.screenMode * stored, -32768, 32767));
}

// The text up to, not including, its first ".".
std::string beforeDot(const std::string& s) {
    return s.substr(0, s.find('.'));
}

// The list of the eighteen records at the top left, framed as an information box.
void showLinkList(Program& p) {
    p.machine.graphics.line({0, 0}, {listRight, listBottom}, 0, LineKind::filledBox);
    Console& con = p.machine.console;
    const std::string& t = table(p);
    con.locate(1, 1);
    con.print(" # T " + p.msg.promptText[listHeading]);
    for (int i = 0; i < linkCount; ++i) {
        const LinkRecord r = linkRecord(t, i);
        std::string number = std::to_string(i + 1);
        if (number.size() < 2) number = " " + number;
        const int type = r.type > 10 ? 0 : r.type;
        con.locate(i + 2, 1);
        con.print(number + " " + std::to_string(type) + " " + r.name);
    }
    framedBox(p, boxHeight, boxWidth);
}

int askLinkNumber(Program& p) {
    p.prompt.inputMin = 1;
    p.prompt.inputMax = linkCount;
    p.links.linkNo = static_cast<Int>(
        std::clamp<int>(cint(askNumber(p, numberMsg, p.links.linkNo)), 1, linkCount));
    return p.links.linkNo - 1;
}

// The picture on the screen saved under its name (asked when it has none yet), so that
// the links just defined go with it.
void saveLinkedPicture(Program& p) {
    const std::string target = p.start.fileName;
    const int kept = p.prompt.promptMsg;
    if (firstWord(p.msg.lastFileName[pictureType]).empty()) {
        p.prompt.promptMsg = saveQuestion;
        fileNamePrompt(p);
    } else {
        p.start.fileName = p.msg.lastFileName[pictureType];
        p.prompt.promptMsg = pictureType;
        completeName(p);
    }
    putStripBack(p);
    located(p, Location::pictureSave, [&] { savePicture(p); });
    clearStrip(p);
    p.start.fileName = target;
    p.prompt.promptMsg = static_cast<Int>(kept);
}

// The first entry of a trail text and the rest after its "|".
std::string takeFirst(std::string& trail) {
    const size_t bar = trail.find('|');
    std::string entry = trail.substr(0, bar);
    trail = bar == std::string::npos ? "" : trail.substr(bar + 1);
    return entry;
}

// HOME: the first picture of the trail; a path entry before it makes its path current.
Stage goHome(Program& p) {
    std::string rest = p.names.linkTrail;
    p.names.linkTrail.clear();
    while (!rest.empty()) {
        const std::string entry = takeFirst(rest);
        if (!entry.empty() && entry[0] == '=') {
            p.start.currentPath = entry.substr(1);
            continue;
        }
        p.links.linkType = pictureType;
        p.start.fileName = entry;
        followLink(p);
        return Stage::keep;
    }
    return Stage::screenRefresh;
}

}  // namespace

LinkRecord linkRecord(const std::string& t, int i) {
    std::string s = t;
    if (s.size() < static_cast<size_t>(tableChars)) s.resize(tableChars, ' ');
    LinkRecord r;
    r.type = tableWord(s, 1, i);
    r.left = tableWord(s, 3, i);
    r.top = tableWord(s, 5, i);
    r.right = tableWord(s, 7, i);
    r.bottom = tableWord(s, 9, i);
    r.name = s.substr(static_cast<size_t>(recordChars * i + 10), nameChars);
    return r;
}

Stage defineLink(Program& p) {
    normaliseBlock(p);
    p.loop.enterAction = 0;
    if (p.loop.playbackState <= 1) showLinkList(p);
    const int i = askLinkNumber(p);
    LinkState& l = p.links;
    p.prompt.inputMin = 0;
    p.prompt.inputMax = blockType;
    l.linkType = static_cast<Int>(
        std::clamp<int>(cint(askNumber(p, typeMsg, l.linkType)), emptyType, blockType));
    std::string name;
    if (l.linkType != emptyType) {
        // The prompt offers the kind's remembered name, which stays as it was.
        std::string& last = p.msg.lastFileName[static_cast<size_t>(l.linkType)];
        const std::string kept = last;
        p.prompt.promptMsg = l.linkType;
        fileNamePrompt(p);
        last = kept;
        name = beforeDot(p.start.fileName);
    }
    name.resize(nameChars, ' ');
    const CursorState& c = p.cursor;
    const int mode = p.screen.screenMode;
    const std::string record =
        word(l.linkType) + word(static_cast<int16_t>(c.anchorX / mode)) + word(cint(c.anchorY)) +
        word(static_cast<int16_t>(c.blockRight / mode)) + word(cint(c.blockBottom)) + name;
    table(p).replace(static_cast<size_t>(recordChars * i), recordChars, record);
    l.linkNo = static_cast<Int>(l.linkNo % linkCount + 1);
    p.picture.linkChanged = 1;
    return Stage::undo;
}

void goToLink(Program& p) {
    const LinkRecord r = linkRecord(table(p), askLinkNumber(p));
    p.cursor.targetX = screenColumn(p, r.left);
    p.cursor.targetY = static_cast<Real>(r.top);
    cursorMove(p);
}

std::optional<Stage> followLinkAtCursor(Program& p) {
    CursorState& c = p.cursor;
    const ScreenState& s = p.screen;
    if (!p.names.linkTrail.empty() && c.cursorY >= bottomZone) {
        if (c.cursorX < cornerWidth / s.screenMode) return goHome(p);
        if (c.cursorX > s.screenWidth - cornerWidth / s.screenMode) return linkTrailBack(p);
    }
    const std::string t = table(p);
    for (int i = 0; i < linkCount; ++i) {
        const LinkRecord r = linkRecord(t, i);
        // Outside 0..3 the record is not a link (blanks, a foreign picture's bytes); a
        // record of type 0 without a name is a link that was deleted.
        if (r.type < emptyType || r.type > blockType) continue;
        if (r.type == emptyType && firstWord(r.name).empty()) continue;
        c.anchorX = screenColumn(p, r.left);
        c.anchorY = static_cast<Real>(r.top);
        c.blockRight = screenColumn(p, r.right);
        c.blockBottom = static_cast<Real>(r.bottom);
        const bool inside = c.anchorX <= c.cursorX && c.cursorX < c.blockRight &&
                            c.anchorY <= c.cursorY && c.cursorY < c.blockBottom;
        if (!inside) continue;
        p.links.linkType = static_cast<Int>(r.type);
        p.start.fileName = firstWord(r.name);
        // The picture now on the screen joins the trail (the first with its path).
        const std::string here = firstWord(p.msg.lastFileName[pictureType]) + "|";
        std::string& trail = p.names.linkTrail;
        const std::string before = trail;
        if (trail.empty() && here.find(':') == std::string::npos) trail = p.start.currentPath;
        if (trail.size() < here.size() ||
            trail.compare(trail.size() - here.size(), here.size(), here) != 0)
            trail += here;
        if (i == p.tools.lastLink) continue;
        p.tools.lastLink = static_cast<Int>(i);
        try {
            followLink(p);
        } catch (...) {
            // Nothing was followed: the trail does not lead back to the picture still shown.
            trail = before;
            throw;
        }
        return Stage::keep;
    }
    return std::nullopt;
}

Stage linkTrailBack(Program& p) {
    std::string& trail = p.names.linkTrail;
    while (!trail.empty()) {
        const size_t bar =
            trail.size() >= 2 ? trail.rfind('|', trail.size() - 2) : std::string::npos;
        const size_t from = bar == std::string::npos ? 0 : bar + 1;
        const std::string entry = trail.substr(from, trail.size() - 1 - from);
        trail = bar == std::string::npos ? "" : trail.substr(0, bar + 1);
        p.links.linkType = pictureType;
        if (!entry.empty() && entry[0] == '=') {
            p.start.currentPath = entry.substr(1);
            continue;
        }
        p.start.fileName = entry;
        followLink(p);
        return Stage::keep;
    }
    return Stage::screenRefresh;
}

void followLink(Program& p) {
    const int type = p.links.linkType;
    p.names.parsedPath = p.start.currentPath;
    if (type != pictureType || p.picture.linkChanged == 1) restorePicture(p);
    if (p.picture.linkChanged == 1) saveLinkedPicture(p);
    p.prompt.promptMsg = static_cast<Int>(type);
    p.msg.lastFileName[static_cast<size_t>(type)] = p.start.fileName;
    completeName(p);
    CursorState& c = p.cursor;
    if (type == blockType) {
        if (readBlockFileNamed(p))
            p.machine.graphics.put({c.anchorX, cint(c.anchorY)}, p.images.blockImage,
                                   PutAction::pset);
        return;
    }
    p.tools.lastLink = -1;
    if (type == macroType) {
        c.cursorX = c.anchorX;
        c.cursorY = c.anchorY;
        if (p.names.searchResult == 0) {
            startPlayback(p);
            return;
        }
        // No macro file: the section of that name in the picture's own key table.
        p.macro.macroFromTable = 1;
        const std::string label = p.start.fileName;
        p.start.fileName = beforeDot(p.msg.lastFileName[pictureType]);
        p.prompt.promptMsg = tableKind;
        completeName(p);
        tableSection(p, label, 1);
        return;
    }
    p.start.currentPath = p.names.parsedPath;
    located(p, Location::pictureLoad, [&] { loadPicture(p); });
    buildStatusText(p);
}

}  // namespace korv
