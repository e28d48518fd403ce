#include "ui/position_memory.h"

#include <array>
#include <cstring>

#include "base/numeric.h"
#include "files/mbf.h"
#include "program/file_names.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int positionFile = 1;
constexpr int recordLength = 8;
constexpr int firstRecord = 625;  // slot k is record 625 + k
constexpr int positionKind = 7;   // the file kind whose extension names the file
constexpr int slotScanBase = 118;
constexpr int slotCount = 11;

// Opens the record file as file 1: its name is completed with the current path (not
// with whatever path the last name resolution left behind, so the positions always live
// in one file), and only the bare name is opened.
void openPositions(Program& p) {
    p.start.fileName = p.start.baseName + p.msg.fileExt[positionKind];
    p.names.parsedPath = p.start.currentPath;
    completeName(p);
    p.machine.files.open(positionFile, "R", p.start.fileName, recordLength);
}

}  // namespace

void savePosition(Program& p) {
    p.status.promptLine = p.msg.promptText[12] + p.msg.promptText[17];
    p.prompt.promptDefault.clear();
    choicePrompt(p);
    drawCursor(p);
    const int slot = p.key.scanCode - slotScanBase;
    if (slot < 1 || slot > slotCount) return;
    openPositions(p);
    Files& files = p.machine.files;
    std::span<uint8_t> buffer = files.recordBuffer(positionFile);
    const std::array<uint8_t, 4> column = mks(static_cast<float>(p.cursor.cursorX));
    const std::array<uint8_t, 4> row = mks(p.cursor.cursorY);
    std::memcpy(buffer.data(), column.data(), 4);
    std::memcpy(buffer.data() + 4, row.data(), 4);
    files.putRecord(positionFile, firstRecord + slot);
    files.close(positionFile);
}

void recallPosition(Program& p) {
    openPositions(p);
    Files& files = p.machine.files;
    // Alt-1 (scan 120) is slot 2, record 627.
    files.getRecord(positionFile, p.key.scanCode + 507);
    std::span<const uint8_t> buffer = files.recordBuffer(positionFile);
    const float column = cvs(buffer.subspan<0, 4>());
    const float row = cvs(buffer.subspan<4, 4>());
    files.close(positionFile);
    p.cursor.targetX = cint(column);
    p.cursor.targetY = row;
    cursorMove(p);
}

}  // namespace korv
