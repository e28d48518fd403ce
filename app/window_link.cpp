/*
 * Answers the window's questions from the program's live state and runs the save that the close
 * question asks for. That save goes through the program's own prompt and file routines, which
 * overwrite shared state, so a snapshot is taken first and put back when the save is cancelled or
 * fails. The title, the saved message and the cursor aim are built from the picture, DOS, cursor
 * and mouse state as it stands at the call.
 */
#include "window_link.h"

#include "errors/error_handler.h"
#include "program/file_names.h"
#include "program/stages.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "store/unsaved.h"
#include "ui/pointing_devices.h"
#include "ui/prompt.h"
#include "ui/recovery_offer.h"

namespace korv {

namespace {

constexpr int pictureKind = 2;
// 34: the prompt branch of the save uses this number, the named branch the bare picture kind.
constexpr int savePromptMessage = 32 + pictureKind;  // the save command's file prompt
constexpr int mouseDevice = -1;

// What the close question's save may change while the user is somewhere else in the
// program: put back when the save does not happen.
struct ProgramSnapshot {
    // Copies everything by value before the save touches it. A state group added here needs three
    // entries: the member, its initialiser and its line in restore(). Of the macro state only the
    // four counters are kept, and of the machine the video memory, the console position and the
    // current drive with its directory.
    explicit ProgramSnapshot(Program& p)
        : screen(p.screen),
          prompt(p.prompt),
          status(p.status),
          start(p.start),
          names(p.names),
          msg(p.msg),
          tools(p.tools),
          key(p.key),
          cursor(p.cursor),
          interact(p.interact),
          loop(p.loop),
          menu(p.menu),
          picture(p.picture),
          figure(p.figure),
          fill(p.fill),
          texture(p.texture),
          block(p.block),
          backup(p.backup),
          recording(p.macro.recording),
          recordStarted(p.macro.recordStarted),
          macroFromTable(p.macro.macroFromTable),
          repeatLeft(p.macro.repeatLeft),
          video(p.machine.video),
          row(p.machine.console.csrlin()),
          column(p.machine.console.pos()),
          drive(p.machine.dos.currentDriveLetter()),
          dir(p.machine.dos.currentDirectory(p.machine.dos.currentDrive())) {}

    // The drive is selected before the directory, because the directory was read from the drive
    // current at the time. It is held without its leading backslash: PICS goes back as \PICS, an
    // absolute path, wherever the save had moved to. Presenting comes last, so the window shows
    // the state once it is whole again.
    void restore(Program& p) const {
        p.screen = screen;
        p.prompt = prompt;
        p.status = status;
        p.start = start;
        p.names = names;
        p.msg = msg;
        p.tools = tools;
        p.key = key;
        p.cursor = cursor;
        p.interact = interact;
        p.loop = loop;
        p.menu = menu;
        p.picture = picture;
        p.figure = figure;
        p.fill = fill;
        p.texture = texture;
        p.block = block;
        p.backup = backup;
        p.macro.recording = recording;
        p.macro.recordStarted = recordStarted;
        p.macro.macroFromTable = macroFromTable;
        p.macro.repeatLeft = repeatLeft;
        p.machine.video = video;
        p.machine.dos.selectDrive(drive);
        p.machine.dos.changeDirectoryService("\\" + dir);
        p.machine.console.locate(row, column);
        p.machine.present();
    }

    ScreenState screen;
    PromptState prompt;
    StatusState status;
    StartState start;
    FileNameState names;
    Messages msg;
    ToolState tools;
    KeyState key;
    CursorState cursor;
    InteractState interact;
    LoopState loop;
    MenuState menu;
    PictureState picture;
    FigureState figure;
    FillState fill;
    TextureState texture;
    BlockState block;
    BackupState backup;
    Int recording, recordStarted, macroFromTable, repeatLeft;  // the macro counters
    VideoMemory video;
    int row, column;
    char drive;
    std::string dir;
};

// Looks the text up in the program's own message table and strips its padding: a slot holding
// "Disk full   " with code 61 gives "Disk full (error 61)". Slot 0 or less, a slot past the table
// and an all-blank text give plain "error", so the code is shown in every case.
std::string errorMessage(const Program& p, const RuntimeError& e) {
    const int slot = errorSlot(e.code);
    std::string text;
    if (slot > 0 && slot < static_cast<int>(p.msg.promptText.size()))
        text = p.msg.promptText[static_cast<size_t>(slot)];
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return (text.empty() ? "error" : text) + " (error " + std::to_string(e.code) + ")";
}

}  // namespace

PictureTitle pictureTitle(const Program& p) {
    return {p.picture.pictureFile, p.picture.unsavedChanges};
}

// A name that fails to resolve leaves the host path empty, and the message falls back to the DOS
// name; the save itself is already done, so this is no failure.
std::string pictureSavedMessage(Program& p, const std::string& home) {
    std::filesystem::path host;
    try {
        host = p.machine.dos.resolve(p.picture.pictureFile, NameUse::file).hostPath;
    } catch (const RuntimeError&) {
        // the name no longer resolves (a drive gone): the DOS name alone
    }
    if (host.empty()) return "saved " + dosDriveAndName(p.picture.pictureFile);
    return savedMessage(p.picture.pictureFile, host, home);
}

// Cancel and failure reach the caller as return values, after the snapshot is back; `error` is set
// only on failure. On success the snapshot is dropped, and the changed state stays.
CloseSave saveForClose(Program& p, std::string& error) {
    const ProgramSnapshot before(p);
    try {
        if (p.picture.pictureFile.empty()) {
            p.prompt.promptMsg = savePromptMessage;
            fileNamePrompt(p);
        } else {
            // Both branches end with the name in parsedPath and fileName, which are joined below.
            // The old path is cleared first so that it cannot linger in front of this picture's
            // name.
            p.start.fileName = p.picture.pictureFile;
            p.names.parsedPath.clear();
            p.prompt.promptMsg = pictureKind;
            completeName(p);
        }
        // As the save command does: the kept picture, with its own bottom strip.  While a
        // block is drawn (work mode 3) the picture is the one of work mode 1.
        const std::string name = p.names.parsedPath + p.start.fileName;
        // The mode is put back by hand only on success. If a step in between throws, the snapshot
        // restores it, workMode being part of the screen state.
        const Int mode = p.screen.workMode;
        if (mode == 3) p.screen.workMode = 1;
        restoreReferenceCopy(p);
        putStripBack(p);
        savePicture(p);
        p.screen.workMode = mode;
        noteSavedOrOpened(p, name, true);
        recoveryPictureSaved(p);  // an opened recovery picture has served its purpose
        return CloseSave::saved;
    } catch (const ContinueAt&) {
        // Leaving the file prompt arrives here as a jump to another place in the program; it is
        // caught, so the user stays where they were.
        before.restore(p);
        return CloseSave::cancelled;
    } catch (const RuntimeError& e) {
        // The message is built before the restore, from the message table as it stood when the
        // error arose.
        error = errorMessage(p, e);
        before.restore(p);
        return CloseSave::failed;
    }
}

// Position, speed divisor and motion still pending in the mouse are read together, so the caller
// can allow for movement not yet applied to the cursor.
std::optional<CursorAim> cursorAim(Program& p) {
    if (p.interact.pointerKind != mouseDevice || !cursorFollowsDevice(p)) return std::nullopt;
    CursorAim a;
    a.cursorX = p.cursor.cursorX;
    // Rounds to the nearest row, halves away from zero, since the cast alone cuts towards zero:
    // 12.5 becomes 13 and -2.5 becomes -3.
    a.cursorY = static_cast<int>(p.cursor.cursorY + (p.cursor.cursorY < 0 ? -0.5f : 0.5f));
    a.divisor = p.interact.pointerSpeed;
    a.pendingX = p.machine.mouse.pendingX();
    a.pendingY = p.machine.mouse.pendingY();
    a.pictureWidth = p.screen.screenWidth;
    return a;
}

}  // namespace korv
