// The configuration file: the line the start-up values give, saving and reading back,
// short, malformed and out-of-range files, the monochrome override, and the two ways
// start-up goes on when the file cannot be read.  Expected lines are the written form of
// the values worked out by hand (numbers without blanks, .5 without its zero, strings in
// quotes, CR LF, and the end-of-file mark 1Ah a closed output file gets); the same bytes
// come out of the reference interpreter's WRITE # for these values.
#include "setup/config_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/startup.h"
#include "program/locations.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::MessageLines;
using testing::ProgramOnDisk;
namespace fs = std::filesystem;

const std::string defaultLine = "1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0";
constexpr int configLocation = static_cast<int>(Location::configurationRead);

// A C: drive holding the program in its root, with the extension of file kind 11 that the
// shipped message file gives.
struct Config : ProgramOnDisk {
    explicit Config(const std::string& name) : ProgramOnDisk(name) {
        program.msg.fileExt[11] = "CFG";
        program.start.startDrive = "C:";
        program.start.currentPath = program.start.dataPath;
    }
    void writeConfig(const std::string& line) const { writeFile("VANTORL.CFG", line + "\r\n"); }
    std::string configBytes(const fs::path& where) const {
        std::ifstream in(where, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string configBytes() const { return configBytes(drive / "VANTORL.CFG"); }
    // The error the read raised; 0 when it succeeded.
    RuntimeError readError() {
        try {
            readConfiguration(program);
        } catch (const RuntimeError& e) {
            return e;
        }
        return RuntimeError(0);
    }
};

// The fifteen settings as one comparable record.
struct Settings {
    Int screenMode;
    std::string dataPath;
    Int backupInterval;
    std::string currentPath;
    Int cursorShape;
    Real aspect;
    Int printerType, menuLevel, menuMode, printerRepeat, printerLineSpacing, pointerDivisor;
    std::string overlayLetter;
    Real gridSize;
    Int monoSetting;
    bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& s, std::ostream* os) {
    *os << s.screenMode << ",\"" << s.dataPath << "\"," << s.backupInterval << ",\""
        << s.currentPath << "\"," << s.cursorShape << "," << s.aspect << "," << s.printerType << ","
        << s.menuLevel << "," << s.menuMode << "," << s.printerRepeat << "," << s.printerLineSpacing
        << "," << s.pointerDivisor << ",\"" << s.overlayLetter << "\"," << s.gridSize << ","
        << s.monoSetting;
}

Settings settingsOf(const Program& p) {
    return {p.screen.screenMode,
            p.start.dataPath,
            p.backup.backupInterval,
            p.start.currentPath,
            p.cursor.cursorShape,
            p.cursor.aspect,
            p.config.printerType,
            p.menu.menuLevel,
            p.menu.menuMode,
            p.config.printerRepeat,
            p.config.printerLineSpacing,
            p.interact.pointerSpeed,
            p.start.layerFirstLetter,
            p.units.gridSize,
            p.config.monoSetting};
}

void setSettings(Program& p, const Settings& s) {
    p.screen.screenMode = s.screenMode;
    p.start.dataPath = s.dataPath;
    p.backup.backupInterval = s.backupInterval;
    p.start.currentPath = s.currentPath;
    p.cursor.cursorShape = s.cursorShape;
    p.cursor.aspect = s.aspect;
    p.config.printerType = s.printerType;
    p.menu.menuLevel = s.menuLevel;
    p.menu.menuMode = s.menuMode;
    p.config.printerRepeat = s.printerRepeat;
    p.config.printerLineSpacing = s.printerLineSpacing;
    p.interact.pointerSpeed = s.pointerDivisor;
    p.start.layerFirstLetter = s.overlayLetter;
    p.units.gridSize = s.gridSize;
    p.config.monoSetting = s.monoSetting;
}

const Settings edited{2, "A:\\PICS\\", -3,   "C:", 2,       0.5f, 18, 12, -1,
                      4, 255,          5000, "W",  1.5e-8f, 0};

TEST(ConfigFile, StartUpValuesGiveTheDefaultLine) {
    // A whole start-up with a help file and no configuration file, then the save: all
    // values are still those of start-up, with aspect 1.
    ProgramOnDisk s("default");
    s.writeFile("VANTORL.TXT", MessageLines().text());
    s.writeFile("VANTORL.HLP", "");
    s.writeFile("VANTORL.E11", "an older, longer file that the save replaces\r\n\r\n");
    // The unreadable file makes it a first run: Ctrl-S on the set-up screen saves.
    s.typeKeys({"\x13", "n"});
    startUp(s.program);
    writeConfiguration(s.program);
    std::ifstream in(s.drive / "VANTORL.E11", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), defaultLine + "\r\n\x1a");
    EXPECT_FALSE(s.machine.files.isOpen(1));
}

TEST(ConfigFile, SavedValuesReadBackTheSame) {
    Config c("roundtrip");
    setSettings(c.program, edited);
    writeConfiguration(c.program);
    EXPECT_EQ(c.configBytes(),
              "2,\"A:\\PICS\\\",-3,\"C:\",2,.5,18,12,-1,4,255,5000,\"W\",1.5E-08,0\r\n\x1a");

    setSettings(c.program, {1, "B:", 10, "B:", 0, 1, 0, 0, 0, 2, 8, 5, "V", 5, 0});
    EXPECT_EQ(c.readError().code, 0);
    EXPECT_EQ(settingsOf(c.program), edited);
    EXPECT_FALSE(c.machine.files.isOpen(1));
}

TEST(ConfigFile, DefaultLineReadsAsTheStartUpValues) {
    Config c("read-default");
    const Settings start = settingsOf(c.program);
    setSettings(c.program, edited);
    c.writeConfig(defaultLine);
    EXPECT_EQ(c.readError().code, 0);
    EXPECT_EQ(settingsOf(c.program), start);
}

TEST(ConfigFile, FourteenItemsFailOnTheLast) {
    Config c("fourteen");
    c.writeConfig("2,\"A:\",3,\"A:\",1,2,1,4,1,3,6,9,\"W\",7");
    const RuntimeError e = c.readError();
    EXPECT_EQ(e.code, err::inputPastEnd);
    EXPECT_EQ(e.location, configLocation);
    // The fourteen items read keep their values.
    const Settings want{2, "A:", 3, "A:", 1, 2, 1, 4, 1, 3, 6, 9, "W", 7, 0};
    EXPECT_EQ(settingsOf(c.program), want);

    Config empty("empty");
    empty.writeFile("VANTORL.CFG", "");
    EXPECT_EQ(empty.readError().code, err::inputPastEnd);
}

TEST(ConfigFile, MalformedAndOutOfRangeFilesFail) {
    // Each line fails at one item: that item and those after it keep their start-up
    // values, those before it have their new ones.
    struct Case {
        const char* line;
        int code;
        int itemsRead;  // items that took their new value
    } cases[] = {
        {"", err::illegalFunctionCall, 0},  // an empty entry reads as 0
        {"2,\"A:\",3,\"A:\"", err::inputPastEnd, 4},
        {"40000,\"A:\",3", err::overflow, 0},
        {"2,\"A:\",-32769", err::overflow, 2},
        {"abc,\"A:\",3", err::illegalFunctionCall, 0},  // not a number: read as 0
        {"0,\"A:\",3", err::illegalFunctionCall, 0},
        {"3,\"A:\",3", err::illegalFunctionCall, 0},
        {"2,\"A:\",3,\"A:\",3", err::illegalFunctionCall, 4},
        {"2,\"A:\",3,\"A:\",-1", err::illegalFunctionCall, 4},
        {"2,\"A:\",3,\"A:\",1,0", err::illegalFunctionCall, 5},
        {"2,\"A:\",3,\"A:\",1,2,1,13", err::illegalFunctionCall, 7},
        {"2,\"A:\",3,\"A:\",1,2,1,-1", err::illegalFunctionCall, 7},
        {"2,\"A:\",3,\"A:\",1,2,1,4,1,3,6,0", err::illegalFunctionCall, 11},
        {"2,\"A:\",3,\"A:\",1,2,1,4,1,3,6,5001", err::illegalFunctionCall, 11},
        {"2,\"A:\",3,\"A:\",1,2,1,4,1,3,6,9,\"\"", err::illegalFunctionCall, 12},
        {"2,\"A:\",3,\"A:\",1,2,1,4,1,3,6,9,\"VW\"", err::illegalFunctionCall, 12},
    };
    const Settings full{2, "A:", 3, "A:", 1, 2, 1, 4, 1, 3, 6, 9, "W", 7, 0};
    for (const Case& k : cases) {
        Config c("malformed");
        Settings want = settingsOf(c.program);
        // Copy the first itemsRead fields of `full` over the start-up values.
        Settings mixed = want;
        const Settings* from = &full;
        auto take = [&](int i, auto member) {
            if (i < k.itemsRead) mixed.*member = from->*member;
        };
        take(0, &Settings::screenMode);
        take(1, &Settings::dataPath);
        take(2, &Settings::backupInterval);
        take(3, &Settings::currentPath);
        take(4, &Settings::cursorShape);
        take(5, &Settings::aspect);
        take(6, &Settings::printerType);
        take(7, &Settings::menuLevel);
        take(8, &Settings::menuMode);
        take(9, &Settings::printerRepeat);
        take(10, &Settings::printerLineSpacing);
        take(11, &Settings::pointerDivisor);
        take(12, &Settings::overlayLetter);
        c.writeConfig(k.line);
        const RuntimeError e = c.readError();
        EXPECT_EQ(e.code, k.code) << k.line;
        EXPECT_EQ(e.location, configLocation) << k.line;
        EXPECT_EQ(settingsOf(c.program), mixed) << k.line;
    }
}

TEST(ConfigFile, MonoSettingReplacesTheDetectedFlagOnlyWhenNotZero) {
    struct Case {
        const char* stored;
        Int detected, want;
    } cases[] = {{"0", 0, 0}, {"0", -1, -1}, {"-1", 0, -1}, {"1", -1, 1}};
    for (const Case& k : cases) {
        Config c("mono");
        c.program.screen.monochrome = k.detected;
        c.writeConfig("1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5," + std::string(k.stored));
        EXPECT_EQ(c.readError().code, 0);
        EXPECT_EQ(c.program.screen.monochrome, k.want) << k.stored << " " << k.detected;
    }
}

TEST(ConfigFile, AlwaysInTheStartDirectory) {
    // The program lives in C:\PROG; a data directory C:\PROG\DATA is current.
    Config c("startdir");
    fs::create_directories(c.drive / "PROG" / "DATA");
    c.program.start.startDir = "\\PROG";
    ASSERT_EQ(c.machine.dos.changeDirectoryService("\\PROG\\DATA"), 0);
    setSettings(c.program, edited);
    writeConfiguration(c.program);
    EXPECT_TRUE(fs::exists(c.drive / "PROG" / "VANTORL.CFG"));
    EXPECT_FALSE(fs::exists(c.drive / "PROG" / "DATA" / "VANTORL.CFG"));

    setSettings(c.program, {});
    EXPECT_EQ(c.readError().code, 0);
    EXPECT_EQ(settingsOf(c.program), edited);
}

TEST(ConfigFile, UnreadableAtStartUpWithoutHelpFileUsesTheFallbackValues) {
    // A missing file and a fourteen-item file: the fallback values replace five settings,
    // items read before the failure keep theirs, and file 1 is free again.
    for (const char* line : {"", "2,\"A:\",3,\"A:\",1,2,1,4,1,3,6,9,\"W\",7"}) {
        Config c("fallback");
        if (*line) c.writeConfig(line);
        c.program.start.helpMissing = 18;
        startUpConfiguration(c.program);
        const Program& p = c.program;
        EXPECT_EQ(p.backup.backupInterval, 0);
        EXPECT_EQ(p.cursor.aspect, 1);
        EXPECT_EQ(p.menu.menuLevel, 0);
        EXPECT_EQ(p.start.dataPath, "");
        EXPECT_EQ(p.start.currentPath, "");
        EXPECT_EQ(p.error.setupFirstRun, 0);
        EXPECT_EQ(p.screen.screenMode, *line ? 2 : 1);
        EXPECT_EQ(p.units.gridSize, *line ? 7 : 5);
        EXPECT_FALSE(c.machine.files.isOpen(1));
        c.machine.files.open(1, "O", "OTHER.TXT");  // the number can be used again
    }
}

TEST(ConfigFile, MissingInTheProgramsDirectoryIsTheFirstRun) {
    Config c("firstrun");
    const Settings start = settingsOf(c.program);
    c.typeKeys({"\x1b"});  // the set-up screen opens; Esc leaves it unsaved
    startUpConfiguration(c.program);
    EXPECT_FALSE(fs::exists(c.drive / "VANTORL.CFG"));
    EXPECT_EQ(c.program.error.setupFirstRun, 1);
    // The set-up screen starts from the values as they stand, not the fallback values.
    EXPECT_EQ(settingsOf(c.program), start);
    EXPECT_FALSE(c.machine.files.isOpen(1));

    Config good("readable");
    good.writeConfig(defaultLine);
    startUpConfiguration(good.program);
    EXPECT_EQ(good.program.error.setupFirstRun, 0);
}

}  // namespace
}  // namespace korv
