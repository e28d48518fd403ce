#include "core/startup.h"

#include <filesystem>
#include <string>

#include "devices/machine_services.h"
#include "errors/error_handler.h"
#include "files/file_menu.h"
#include "macros/macro_menu.h"
#include "program/helpers.h"
#include "program/messages.h"
#include "program/screen_mode.h"
#include "setup/config_file.h"
#include "store/history_file.h"
#include "store/undo_history.h"
#include "store/work_drive.h"
#include "ui/help.h"
#include "ui/opening_dialogue.h"
#include "ui/pointing_devices.h"
#include "ui/prompt.h"
#include "ui/recovery_offer.h"

namespace korv {

namespace {

constexpr int commandTailArea = 110;
constexpr int normalFiles = 0;

Console& console(Program& p) {
    return p.machine.console;
}

ImageArray imageWithHeader(int widthBits, int heightRows, size_t words) {
    ImageArray image(words, 0);
    image[0] = static_cast<int16_t>(widthBits);
    image[1] = static_cast<int16_t>(heightRows);
    return image;
}

// The quarter copies and the whole-area copy hold their rows and one spare word; the block
// and the strip as much as imageWords asks for.
void imageBufferHeaders(Program& p) {
    ImageBuffers& b = p.images;
    for (ImageArray& q : b.quarterBuffer) q = imageWithHeader(320, 96, 1923);
    b.screenBuffer = imageWithHeader(640, 192, 7683);
    b.blockImage = imageWithHeader(8, 8, static_cast<size_t>(imageWords(8, 8)));
    b.stripBuffer = imageWithHeader(640, 8, static_cast<size_t>(imageWords(640, 8)));
}

// The fixed start values and the first two lines of built-in defaults.
void builtInDefaults(Program& p) {
    CursorState& c = p.cursor;
    ScreenState& s = p.screen;
    StartState& st = p.start;
    s.crtPosition = 45;
    c.altStep = 8;
    c.cursorY = c.targetY = c.lastAnchorY = c.markY = 100;
    p.units.unitScale = 1;
    p.units.gridSize = 5;
    st.arrowSize = 20;
    st.piValue = 3.141592f;
    st.baseName = "VANTORL.";
    st.helpExt = "HLP";
    st.helpKeys = "?H";
    st.layerFirstLetter = "V";
    st.layerLetters = "HAVW";
    st.dataPath = "B:";
    st.yesNoKeys = "yn";
    // The wrap-around edges: a row above 0 becomes the last row of the drawing area.
    c.edgeTopTo = s.maxY;
    c.edgeBottomTo = 0;
    p.pen.drawColour = s.paletteNumber = s.screenMode = s.workMode = 1;
    c.yStepDivisor = p.pen.penWidth = p.pen.lineWidth = 1;
}

// After the message file: the derived texts and constants.
void derivedValues(Program& p) {
    StartState& st = p.start;
    st.currentPath = st.dataPath;
    st.twoPi = 2 * st.piValue;
    st.degPerRad = 180 / st.piValue;
    p.msg.extraText[4] += "." + p.msg.fileExt[9];
}

// The drive and directory the program was started in, found again at the end.
void startDirectory(Program& p) {
    const Dos& dos = p.machine.dos;
    p.start.startDrive = std::string(1, dos.currentDriveLetter()) + ":";
    const std::string dir = dos.currentDirectory(dos.currentDrive());
    p.start.startDir = dir.empty() ? "" : "\\" + dir;
}

void configurationCopies(Program& p) {
    MenuState& m = p.menu;
    p.cursor.stepY = 1 / p.cursor.aspect;  // aspect is never 0
    m.menuLevelSaved = m.menuLevel == 0 ? Int{1} : m.menuLevel;
    m.savedMenuMode = m.menuMode;
}

void placeCursor(Program& p) {
    CursorState& c = p.cursor;
    c.cursorX = static_cast<Int>(150 * p.screen.screenMode);
    c.lastAnchorX = c.anchorX = c.targetX = c.cursorX;
    c.anchorY = c.targetY = c.cursorY;
}

// Steps 2 to 16: everything before the command tail is acted on.
void prepare(Program& p) {
    console(p).locate(1, 1);
    console(p).printLine(titleBanner);
    p.start.commandTail = commandTailText(p.machine.commandTail);
    imageBufferHeaders(p);
    builtInDefaults(p);
    located(p, Location::messageFile, [&] { loadMessageFile(p); });
    derivedValues(p);
    p.screen.monochrome = p.machine.video.bios.monochrome() ? Int{-1} : Int{0};
    startDirectory(p);
    p.start.helpMissing =
        static_cast<Int>(p.machine.dos.findFirst(p.start.baseName + p.start.helpExt, normalFiles));
    p.msg.lastFileName[8] = p.start.baseName + p.msg.fileExt[8];
    startUpConfiguration(p);
    configurationCopies(p);
    setUpPointer(p);
    freshLayerStates(p);
    clearPictureState(p);
    placeCursor(p);
    modeValues(p);
    p.cursor.markX = p.cursor.cursorX;
    if (p.start.helpMissing != 0) pathFromCommandTail(p);
}

}  // namespace

Stage actOnCommandTail(Program& p) {
    const std::string& tail = p.start.commandTail;
    if (tail.rfind("/W", 0) == 0) {
        setGraphicsMode(p);
        p.start.fileName.clear();
        openStartPicture(p);
        return Stage::screenRefresh;
    }
    if (tail.size() > 1) {
        p.start.fileName = tail.substr(0, tail.size() - 1);
        p.msg.lastFileName[1] = p.start.fileName;
        // The graphics screen comes first, so that a command file that cannot be opened
        // is reported on it and the program goes on there.
        setGraphicsMode(p);
        startCommandFile(p);
        p.loop.playbackState = 3;
        return Stage::statusRefresh;
    }
    if (p.start.helpMissing != 0) {
        console(p).printLine(p.msg.inputText);
        waitForKey(p);
        leaveProgram(p);
    }
    console(p).newLine();
    settingsSummary(p);
    openingDialogue(p);
    // The fresh screen is the reference copy's empty picture: putting it back changes
    // nothing and starts the loop with a clean bottom line.
    return Stage::undo;
}

std::string commandTailText(const std::string& tail) {
    std::string area(commandTailArea, ' ');
    commandTail(area, tail);
    const size_t length = static_cast<uint8_t>(area[0]);
    return area.substr(2, length);
}

Stage startUp(Program& p) {
    p.machine.setMode(0);
    bool prepared = false;
    try {
        prepare(p);
        prepared = true;
        readHistoryFile(p);
        const Stage start = actOnCommandTail(p);
        startHistory(p);
        offerRecoveryPicture(p);
        return start;
    } catch (const ContinueAt& c) {
        return c.stage;  // Esc at an opening prompt ends it like any command
    } catch (const RuntimeError& e) {
        if (prepared) return handleError(p, e);
        // Without its texts (the message file failed) the program does not start: the
        // error screen is its last screen, and the reason goes to standard error.
        const std::string fault = e.location == static_cast<int>(Location::messageFile)
                                      ? messageFileFault(p, e.code)
                                      : "cannot start: run-time error " + std::to_string(e.code) +
                                            " at " + std::to_string(e.location);
        try {
            handleError(p, e);
        } catch (const ProgramExit&) {
        } catch (const HostQuit&) {
        }
        throw StartFailure(fault);
    }
}

std::string messageFileFault(Program& p, int code) {
    const std::string name = p.start.baseName + "TXT";
    std::string where = name;
    std::uintmax_t size = 0;
    bool sized = false;
    try {
        const ResolvedName r = p.machine.dos.resolve(name, NameUse::file);
        where = r.hostPath.string();
        std::error_code ec;
        size = std::filesystem::file_size(r.hostPath, ec);
        sized = !ec;
    } catch (const RuntimeError&) {
        // a name the drive cannot hold: the DOS name is all there is to show
    }
    std::string what;
    std::error_code ec;
    if (std::filesystem::is_directory(where, ec))
        return "cannot start: " + where + " is a folder, not the message file";
    switch (code) {
        case err::fileNotFound:
        case err::pathNotFound:
            what = "is missing";
            break;
        case err::inputPastEnd:
            what = sized && size == 0 ? "is empty"
                                      : "is cut short: it ends before its last text (" +
                                            std::to_string(size) + " bytes)";
            break;
        case 15:
            what = "has a menu line of 255 characters or more";
            break;
        case err::permissionDenied:
            what = "cannot be read: permission denied";
            break;
        default:
            what = "cannot be read (run-time error " + std::to_string(code) + ")";
            break;
    }
    return "cannot start: the message file " + where + " " + what;
}

}  // namespace korv
