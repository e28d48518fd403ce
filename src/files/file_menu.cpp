// F8: the keys of the file menu, each a command that ends at a main-loop stage.
#include "files/file_menu.h"

#include <algorithm>

#include "blocks/block_files.h"
#include "files/reveal.h"
#include "print/printing.h"
#include "program/file_names.h"
#include "program/helpers.h"
#include "program/key_reader.h"
#include "store/picture_file.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "store/unsaved.h"
#include "store/work_drive.h"
#include "tools/groups.h"
#include "ui/caption.h"
#include "ui/colours.h"
#include "ui/exit_path.h"
#include "ui/help.h"
#include "ui/mode_switch.h"
#include "ui/opening_dialogue.h"
#include "ui/prompt.h"
#include "ui/recovery_offer.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr int fileGroupNumber = 8;
// Compared with keyCode while keyText holds one character. The control codes are the letter's
// place in the alphabet, so Ctrl-E is 5 and Ctrl-O is 15.
constexpr int keyCtrlE = 5, keyEnter = 13, keyCtrlO = 15, keyCtrlP = 16, keyEsc = 27;
// Scan codes, compared while keyCode is 0, since these keys have no character of their own.
constexpr int scanAltE = 18, scanAltO = 24, scanAltF = 33, scanShiftTab = 15, scanHome = 71,
              scanEnd = 79;
// The kind is the index into fileExt and lastFileName, and the part added to 16 or 32 in the
// message number for askFileName: 16 + 2 gives message 18 when a picture is opened.
constexpr int pictureKind = 2, blockKind = 3, anyKind = 0;
// Entries in fileList have a fixed width of 12, enough for an 8.3 name with its dot, so the
// 1-based listPos takes the values 1, 13, 25 and so on.
constexpr int entryLength = 12;
constexpr int listingCell = 13;
constexpr int videoWords = 8192;

// An extended key arrives as two characters with keyCode 0. Testing both keeps an ordinary letter
// with the same scan code from matching. Shift-Tab is recognised this way too.
bool altKey(const Program& p, int scan) {
    return p.key.keyText.size() == 2 && p.key.keyCode == 0 && p.key.scanCode == scan;
}

void askFileName(Program& p, int message) {
    p.prompt.promptMsg = static_cast<Int>(message);
    fileNamePrompt(p);
}

// The names of a listing on the text rows, as many to a row as fit.
void showDirectory(Program& p, const std::string& pattern) {
    Console& con = p.machine.console;
    con.cls();
    // On 80 columns this gives 6 cells to a row. The lower bound of 1 keeps the line breaks coming
    // on a screen narrower than one cell, where column could not equal 0 after its increment.
    const int perRow = std::max(1, con.width() / listingCell);
    int column = 0;
    for (const DirEntry& d : p.machine.files.listing(pattern)) {
        // Padding first and cutting afterwards makes cells of exactly 13 characters: a
        // 12-character name keeps one blank, and an 8-character directory name with <DIR> fills
        // the cell.
        con.print((d.name + (d.attribute & attr::directory ? "<DIR>" : "") +
                   std::string(listingCell, ' '))
                      .substr(0, listingCell));
        if (++column == perRow) {
            column = 0;
            con.newLine();
        }
    }
}

// d: the path asked for and listed until Esc; "=" in front makes it the current path.
Stage directoryListing(Program& p) {
    for (;;) {
        p.prompt.promptMsg = 5;
        p.prompt.promptDefault = p.start.currentPath;
        numberPrompt(p);
        std::string t = p.msg.inputText;
        // Tested on the raw answer, before normalisePath can turn the single slash into a path.
        if (t == "/") return Stage::undo;  // Space or / cancels
        const bool makeCurrent = !t.empty() && t[0] == '=';
        if (makeCurrent) t.erase(0, 1);
        t = normalisePath(p, t);
        if (makeCurrent) p.start.currentPath = t;
        p.start.fileName = t + "*.*";
        resolveName(p);
        if (p.loop.playbackState < 3) showDirectory(p, p.start.fileName);
    }
}

// k: asked n/y first (Enter alone answers no); a name without extension means every one.
Stage deleteFiles(Program& p) {
    p.status.promptLine = p.menuEntry(120);
    p.prompt.promptDefault = "ny";
    choicePrompt(p);
    // keyChoice counts from 1 within promptDefault, so with "ny" the 2 is y. newPicture asks with
    // yesNoKeys, where 2 is the no.
    if (p.prompt.keyChoice != 2) return Stage::undo;
    p.msg.fileExt[anyKind] = "*";
    askFileName(p, anyKind);
    p.machine.files.kill(p.start.fileName);
    return Stage::undo;
}

// K: the old name, then the new one.  The old name keeps its directory, since asking for
// the new one makes the new name's directory current.
Stage renameFile(Program& p) {
    p.msg.fileExt[anyKind] = "*";
    askFileName(p, 16 + anyKind);
    // Must be built before the second prompt, which overwrites both parsedPath and fileName.
    const std::string from = p.names.parsedPath + p.start.fileName;
    askFileName(p, 32 + anyKind);
    p.machine.files.rename(from, p.start.fileName);
    return Stage::undo;
}

// In work mode 3 s and S write the block instead of the picture. For a picture the name is asked
// first and the reference copy restored after it, so the prompt comes before the screen is made
// ready for saving. The two notes follow savePicture: if it throws, the picture is not noted as
// saved and an opened recovery picture stays on disk.
Stage saveCommand(Program& p) {
    if (p.screen.workMode == 3) {
        writeBlockFile(p);
        return Stage::undo;
    }
    askFileName(p, 32 + pictureKind);
    restoreReferenceCopy(p);
    captionStep(p);
    putStripBack(p);
    savePicture(p);
    noteSavedOrOpened(p, p.names.parsedPath + p.start.fileName, true);
    recoveryPictureSaved(p);
    clearStrip(p);
    return Stage::undo;
}

// The name is noted only after loadPicture has returned, so a failed load leaves the earlier note
// in place.
void openPicture(Program& p) {
    askFileName(p, 16 + pictureKind);
    loadPicture(p);
    noteSavedOrOpened(p, p.names.parsedPath + p.start.fileName, false);
    buildStatusText(p);
}

Stage openCommand(Program& p) {
    if (p.screen.workMode == 3) {
        readBlockFile(p);
        return Stage::undo;
    }
    openPicture(p);
    return Stage::commandEnd;
}

// The block image as bytes, grown to at least 8193 words (16386 bytes) and not shrunk; words added
// are zero and the old ones stay. The span points into blockImage, so it must not be used after
// something resizes that array.
std::span<uint8_t> blockBytes(Program& p) {
    ImageArray& b = p.images.blockImage;
    if (b.size() < static_cast<size_t>(videoWords + 1)) b.resize(videoWords + 1, 0);
    return {reinterpret_cast<uint8_t*>(b.data()), b.size() * 2};
}

// The style asked for, the image copied in its order; the block is empty afterwards and
// the picture's stored settings are taken over.
void revealImage(Program& p) {
    // The limits have to be set before askNumber, which is given only the message and the present
    // style as its default.
    p.prompt.inputMin = 1;
    p.prompt.inputMax = 5;
    p.picture.revealStyle = static_cast<Int>(askNumber(p, 50, p.picture.revealStyle));
    reveal(p, p.picture.revealStyle);
    // A zero first word marks the block as empty: showEntry, for one, draws a block only when its
    // first two words are positive.
    p.images.blockImage[0] = 0;
    // Comes after the reveal because the stored settings are read from the picture now in video
    // memory.
    applyStoredSettings(p);
    saveStrip(p);
    buildStatusText(p);
}

// Alt-O: the picture into blockImage (a file that is no memory image beeps and leaves it
// as it was), then revealed.
Stage openWithReveal(Program& p) {
    askFileName(p, 16 + pictureKind);
    // Just the 16384 bytes of a screen; blockBytes returns at least two bytes more.
    std::span<uint8_t> into = blockBytes(p).first(videoWords * 2);
    // Result 11 is the one failure that goes on: after the beep the earlier contents of blockImage
    // are revealed. The other failures throw before the screen is touched.
    switch (p.machine.files.memoryImageLoad(p.start.fileName, into)) {
        case 0:
            break;
        case 2:
            throw RuntimeError(err::fileNotFound);
        case 11:
            p.machine.sound.beep();
            break;
        default:
            throw RuntimeError(err::badFileMode);
    }
    // Put together before revealImage, which asks for the style and calls several other steps, so
    // the name noted below is the one that was loaded.
    const std::string opened = p.names.parsedPath + p.start.fileName;
    revealImage(p);
    noteSavedOrOpened(p, opened, false);
    return Stage::commandEnd;
}

// Alt-F: the screen revealed to colour 0.
Stage blankWithReveal(Program& p) {
    std::span<uint8_t> bytes = blockBytes(p);
    // Only the screen's 16384 bytes are cleared, since blockImage may be longer than that.
    std::fill(bytes.begin(), bytes.begin() + videoWords * 2, 0);
    revealImage(p);
    clearPictureState(p);
    return Stage::commandEnd;
}

// f, F: a new picture; F in work mode 1 keeps the tiles of the big picture.
Stage newPicture(Program& p, bool keepTiles) {
    p.status.promptLine = p.menuEntry(117) + (keepTiles ? p.msg.promptText[61] : "");
    p.prompt.promptDefault = p.start.yesNoKeys;
    choicePrompt(p);
    if (p.prompt.keyChoice == 2) return Stage::undo;
    p.machine.graphics.clear();
    buildStatusText(p);
    // The cleared screen becomes the reference copy, so a later restore does not bring the old
    // picture back.
    takeReferenceCopy(p);
    clearPictureState(p);
    noteNewPicture(p);
    ScreenState& s = p.screen;
    // F spares the tiles only in work mode 1; in the other modes it does the same as f.
    if (!(keepTiles && s.workMode == 1)) {
        resetWorkDrive(p);
        s.viewRow = s.viewColumn = 0;
        p.picture.extentRow = p.picture.extentColumn = 0;
        // Uses the work mode the command was given in, so this must come before workMode changes
        // below. The mask keeps the index within 0 to 3.
        p.units.originX[static_cast<size_t>(s.workMode & 3)] = 0;
        p.units.originY[static_cast<size_t>(s.workMode & 3)] = 0;
        // A second empty reference copy is taken as work mode 2, then the new picture starts in
        // work mode 1.
        s.workMode = 2;
        takeReferenceCopy(p);
        s.workMode = 1;
    }
    openingDialogue(p);
    return Stage::groupReset;
}

// w, W: the backup of work mode 1 or 2 back on the screen, backups on again.
Stage restoreBackup(Program& p, char digit) {
    p.backup.backupCount = 1;
    // A savedBackupInterval of -1 means that none is put aside. After Ctrl-O with an interval of
    // 10 it holds 10 while backupInterval is 0; w or W moves the 10 back and sets -1 again.
    if (p.picture.savedBackupInterval >= 0) {
        p.backup.backupInterval = p.picture.savedBackupInterval;
        p.picture.savedBackupInterval = -1;
    }
    backupName(p, digit);
    loadPicture(p);
    takeReferenceCopy(p);
    buildStatusText(p);
    return Stage::groupReset;
}

// Ctrl-O: the picture kept as it is, no more automatic backups until w or W, then open.
Stage openWithBackupsOff(Program& p) {
    p.backup.backupCount = 0;
    restoreReferenceCopy(p);
    takeReferenceCopy(p);
    // The test matters when Ctrl-O is used twice: the interval is 0 by then, and storing it would
    // lose the one put aside the first time.
    if (p.backup.backupInterval != 0) p.picture.savedBackupInterval = p.backup.backupInterval;
    p.backup.backupInterval = 0;
    return openCommand(p);
}

// ---- browse (O) ---------------------------------------------------------------------

void buildFileList(Program& p, int kind) {
    PictureState& pic = p.picture;
    Dos& dos = p.machine.dos;
    pic.fileList.clear();
    p.start.fileName = "*";
    p.names.parsedPath = p.start.currentPath;
    p.prompt.promptMsg = static_cast<Int>(kind);
    completeName(p);
    p.machine.console.locate(1, 1);
    // completeName has already made the first search for "*" with this kind's extension, so the
    // loop starts from its searchResult and asks DOS only for the names after it.
    for (int found = p.names.searchResult; found == 0; found = dos.findNext()) {
        std::string entry(entryLength, ' ');
        dos.foundName(entry);
        pic.fileList += entry.substr(0, entryLength);
    }
    const std::string& last = p.msg.lastFileName[static_cast<size_t>(kind)];
    if (last.size() > 4) {
        for (size_t at = pic.fileList.find(last); at != std::string::npos;
             at = pic.fileList.find(last, at + 1)) {
            // A match counts only at the start of an entry, not across two neighbours: offset 24
            // gives listPos 25. Without a match listPos stays as the caller set it.
            if (at % entryLength == 0) {
                pic.listPos = static_cast<Int>(at + 1);
                break;
            }
        }
    }
}

// Loads the entry at listPos onto the screen. With an empty list the entry is empty and the name
// is just the current path. For blocks lastFileName already changes here, for pictures only when
// Enter takes the entry.
void showEntry(Program& p, int kind) {
    const PictureState& pic = p.picture;
    const std::string entry =
        pic.fileList.size() >= static_cast<size_t>(pic.listPos - 1 + entryLength)
            ? pic.fileList.substr(static_cast<size_t>(pic.listPos - 1), entryLength)
            : "";
    p.start.fileName = p.start.currentPath + entry.substr(0, entry.find(' '));
    p.prompt.promptMsg = static_cast<Int>(kind);
    p.names.parsedPath = p.start.currentPath;
    completeName(p);
    const Int mode = p.screen.workMode;
    p.screen.workMode = 2;  // the stored settings without unpacking a big picture
    try {
        if (kind == blockKind) {
            p.msg.lastFileName[blockKind] = p.start.fileName;
            ImageArray& b = p.images.blockImage;
            p.machine.files.bload(p.start.fileName, blockBytes(p));
            p.machine.graphics.clear();
            if (b.size() >= 2 && b[0] > 0 && b[1] > 0)
                p.machine.graphics.put({0, 0}, b, PutAction::xorPixels);
            applyStoredSettings(p);
        } else {
            loadPicture(p);
        }
    } catch (...) {
        // Loading can throw on an unreadable file; without this the program would go on in work
        // mode 2.
        p.screen.workMode = mode;
        throw;
    }
    p.screen.workMode = mode;
}

void stepEntry(Program& p) {
    PictureState& pic = p.picture;
    const int length = static_cast<int>(pic.fileList.size());
    // Start of the last entry: three entries are 36 characters, so 25. An empty list gives 1.
    const int lastPos = std::max(1, length - (entryLength - 1));
    const KeyState& k = p.key;
    if (k.scanCode == scanHome && k.keyCode == 0) {
        pic.listPos = 1;
    } else if (k.scanCode == scanEnd && k.keyCode == 0) {
        pic.listPos = static_cast<Int>(lastPos);
    } else {
        // Only the sign counts, so a diagonal also moves by one entry: 1 and 1 give 3, a step
        // forward; 1 and -1 give -1, a step back. A key without direction gives 0 and the same
        // entry is shown again.
        const float step = k.padDX + k.padDX * k.padDY + k.padDY;
        int pos = pic.listPos + entryLength * ((step > 0) - (step < 0));
        // Wraps round at both ends. With 36 characters, 1 - 12 = -11 goes to 25, and 25 + 12 = 37
        // goes to 1.
        if (pos < 1) pos = lastPos;
        if (pos > length) pos = 1;
        pic.listPos = static_cast<Int>(pos);
    }
}

// The outer loop loads an entry, the inner one reads keys until one is not a help key, so
// switching the names on or off does not load the file again. The entry is already on the screen
// when Enter is pressed, so taking it only applies its settings and notes its name.
Stage browsePictures(Program& p) {
    PictureState& pic = p.picture;
    const int kind = p.screen.workMode == 3 ? blockKind : pictureKind;
    pic.listPos = 1;
    p.status.statusText.clear();
    p.prompt.promptDefault.clear();
    p.start.fileName.clear();
    buildFileList(p, kind);
    for (;;) {
        showEntry(p, kind);
        for (;;) {
            if (pic.showNames) {
                p.status.promptLine = p.start.fileName;
                showPromptLine(p);
            }
            colourSetup(p);
            // Set only around readKey, so prompts and commands outside the browser do not see this
            // context.
            p.tools.keyContext = 2;
            readKey(p);
            p.tools.keyContext = 0;
            const KeyState& k = p.key;
            if (k.keyText.size() == 1 && p.start.helpKeys.find(k.keyText) != std::string::npos) {
                pic.showNames = pic.showNames ? Int{0} : Int{-1};
                clearStrip(p);
                continue;
            }
            break;
        }
        const KeyState& k = p.key;
        if (altKey(p, scanShiftTab)) {
            switchScreenMode(p);
            continue;
        }
        if (k.keyText.size() == 1 && k.keyCode == keyEnter) {
            p.msg.lastFileName[static_cast<size_t>(kind)] = p.start.fileName;
            applyStoredSettings(p);
            if (kind == pictureKind) noteSavedOrOpened(p, p.start.fileName, false);
            buildStatusText(p);
            return Stage::commandEnd;
        }
        if (k.keyText.size() == 1 && k.keyCode == keyEsc) {
            p.start.fileName = p.msg.lastFileName[static_cast<size_t>(kind)];
            pic.fileList.clear();
            return Stage::undo;
        }
        stepEntry(p);
    }
}

// ---- leaving ------------------------------------------------------------------------

// Alt-E: the user's commands written to the batch file in the start directory, followed
// by the lines that come back here and start the program again; then the program ends.
[[noreturn]] void leaveForDos(Program& p) {
    StartState& st = p.start;
    Console& con = p.machine.console;
    // Without a command tail to repeat, the picture is backed up and "/W" put in its place, so the
    // restarted program opens that backup.
    if (st.commandTail.empty()) {
        p.backup.backupInterval = 1;
        restoreReferenceCopy(p);
        automaticBackup(p);
        st.commandTail = "/W";
    }
    st.fileName.clear();
    resolveName(p);
    if (p.loop.playbackState < 2) helpViewer(p, leaveForDosTopic);
    Files& files = p.machine.files;
    files.open(1, "O", p.msg.extraText[6]);
    p.screen.promptColumn = 1;
    auto writeLine = [&](const std::string& line) {
        files.print(1, line);
        files.printLineEnd(1);
    };
    for (int i = 0;;) {
        con.locate(25, 1);
        con.print(p.msg.promptText[110]);
        con.locate(25, 14);
        const std::string line = typedLine(p);
        if (p.loop.playbackState < 2) {
            con.locate(i + 7, 3);
            con.print(line);
        }
        // The echoed lines use rows 7 to 23: after i = 16 the next one starts at row 7 again.
        i = (i + 1) % 17;
        writeLine(line);
        // Tested after writing, so the empty line that ends the input is in the batch file too,
        // ahead of the lines that return here.
        if (line.empty()) break;
    }
    writeLine(st.startDrive);
    writeLine("CD " + st.startDir);
    writeLine("VT " + st.commandTail);
    // The file must be closed before the program ends with the exit that runs it.
    files.close(1);
    leaveProgram(p, exitToRunBatchFile);
}

}  // namespace

// The extended keys are tested first because their keyText has two characters and the size test
// below would turn them away. leaveForDos and leaveProgram do not return, so nothing follows them.
std::optional<Stage> fileMenuKey(Program& p) {
    const KeyState& k = p.key;
    if (altKey(p, scanAltO)) return openWithReveal(p);
    if (altKey(p, scanAltF)) return blankWithReveal(p);
    if (altKey(p, scanAltE)) leaveForDos(p);
    if (k.keyText.size() != 1) return std::nullopt;
    switch (k.keyCode) {
        case 'd':
            return directoryListing(p);
        case 'O':
            return browsePictures(p);
        case 'k':
            return deleteFiles(p);
        case 'K':
            return renameFile(p);
        case 'e':
            exitPath(p, true);
            return Stage::undo;
        case keyCtrlE:
            leaveProgram(p);
        case 's':
        case 'S':
            return saveCommand(p);
        case 'o':
            return openCommand(p);
        case 'f':
        case 'F':
            return newPicture(p, k.keyCode == 'F');
        case 'w':
        case 'W':
            // The digit is the work mode whose backup is wanted, the same one openStartPicture
            // forms with hexDigit.
            return restoreBackup(p, k.keyCode == 'w' ? '1' : '2');
        case keyCtrlO:
            return openWithBackupsOff(p);
        case 'p':
        case 'P':
        case keyCtrlP:
            // The printing family's keys (p dot graphics, P and Ctrl-P characters).
            return printMenuKey(p);
        default:
            return std::nullopt;
    }
}

Stage fileGroup(Program& p) {
    return groupProtocol(p, groupWithoutCommands(fileGroupNumber, fileMenuKey));
}

// backupName also looks for the file: a nonzero searchResult means there is none, and start-up
// goes on without a picture or an error.
void openStartPicture(Program& p) {
    backupName(p, hexDigit(p.screen.workMode));
    if (p.names.searchResult != 0) return;
    loadPicture(p);
    takeReferenceCopy(p);
}

// Only the first word of the tail is used. resolveName splits it, and the directory it leaves in
// parsedPath is the part kept.
void pathFromCommandTail(Program& p) {
    p.start.fileName = firstWord(p.start.commandTail);
    resolveName(p);
    p.start.dataPath = p.start.currentPath = p.names.parsedPath;
}

}  // namespace korv
