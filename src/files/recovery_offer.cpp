#include "files/recovery_offer.h"

#include <span>

#include "files/picture_file.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "ui/prompt.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr size_t lowBlockFirst = 8001;  // position 1 of the low settings block

std::string recoveryDosName(const Program& p) {
    return p.start.startDrive + p.start.startDir + "\\" + recoveryPictureName;
}

bool recoveryPictureThere(Program& p) {
    try {
        return p.machine.dos.resolve(recoveryDosName(p), NameUse::file).exists;
    } catch (const RuntimeError&) {
        return false;
    }
}

void removeRecoveryPicture(Program& p) {
    try {
        p.machine.files.kill(recoveryDosName(p));
    } catch (const RuntimeError&) {
        // already gone, or the start directory cannot be written: it is offered again
    }
}

void showCentred(Program& p, int row, const std::string& text) {
    const int columns = p.screen.textColumns;
    const int column = std::max(1, (columns - static_cast<int>(text.size())) / 2 + 1);
    p.machine.console.locate(row, column);
    p.machine.console.print(text.substr(0, static_cast<size_t>(columns)));
}

// The picture without the tiles of a big picture: the tile files on the work drive are
// the ones the closed window was working on, and an unpack would delete them.
bool openRecoveryPicture(Program& p) {
    std::span<uint8_t> video(p.machine.video.bytes);
    try {
        p.machine.files.bload(recoveryDosName(p), video);
    } catch (const RuntimeError&) {
        p.machine.sound.beep();
        return false;
    }
    if (video[lowBlockFirst] == 'V') video[lowBlockFirst] = ' ';
    applyStoredSettings(p);
    saveStrip(p);
    takeReferenceCopy(p);
    return true;
}

}  // namespace

void offerRecoveryPicture(Program& p) {
    if (p.loop.playbackState >= 1 || !p.machine.video.graphics()) return;
    if (!recoveryPictureThere(p)) return;
    showCentred(p, 11, "A window was closed without saving.");
    showCentred(p, 12, "Its picture is kept as " + p.start.startDrive + recoveryPictureName + ".");
    p.status.promptLine = "Open it now?";
    p.prompt.promptDefault = p.start.yesNoKeys;
    choicePrompt(p);
    const bool open = p.prompt.keyChoice == 1;
    restoreReferenceCopy(p);
    clearStrip(p);
    if (!open) {
        removeRecoveryPicture(p);
        return;
    }
    if (openRecoveryPicture(p)) p.history.recoveryOpened = true;
    buildStatusText(p);
}

void recoveryPictureSaved(Program& p) {
    if (!p.history.recoveryOpened) return;
    p.history.recoveryOpened = false;
    removeRecoveryPicture(p);
}

}  // namespace korv
