#include "setup/config_file.h"

#include <limits>
#include <vector>

#include "errors/error_handler.h"
#include "program/locations.h"
#include "setup/setup_screen.h"

namespace korv {

namespace {

constexpr int fileNumber = 1;

// The values an item may take: those its setting is defined for.  A value outside them
// (a screen mode 3, an aspect of 0 that stepY would be divided by, a menu box of no width)
// makes the file as unreadable as a missing item does.
struct IntRange {
    int lowest = std::numeric_limits<Int>::min();
    int highest = std::numeric_limits<Int>::max();
};
struct RealRule {
    bool nonZero = false;
};
struct TextRule {
    bool oneCharacter = false;
};

// The fifteen settings in file order, each handed to `item` with the values it may take.
template <class Item>
void eachSetting(Program& p, Item&& item) {
    ConfigState& c = p.config;
    item(p.screen.screenMode, IntRange{1, 2});
    item(p.start.dataPath, TextRule{});
    item(p.backup.backupInterval, IntRange{});
    item(p.start.currentPath, TextRule{});
    item(p.cursor.cursorShape, IntRange{0, 2});
    item(p.cursor.aspect, RealRule{true});
    item(c.printerType, IntRange{});
    item(p.menu.menuLevel, IntRange{0, 12});
    item(p.menu.menuMode, IntRange{});
    item(c.printerRepeat, IntRange{});
    item(c.printerLineSpacing, IntRange{});
    item(p.interact.pointerSpeed, IntRange{1, 5000});  // the pointing-device divisor
    item(p.start.layerFirstLetter, TextRule{true});    // the overlay letter
    item(p.units.gridSize, RealRule{});
    item(c.monoSetting, IntRange{});
}

// Reads one item into its setting; the setting is changed only when the value is good.
class ItemReader {
  public:
    ItemReader(Files& files, const ErrorContext& errors) : files_(files), errors_(errors) {}

    void operator()(Int& setting, IntRange range) {
        const Int v = files_.inputInteger(fileNumber);
        if (v < range.lowest || v > range.highest) refuse();
        setting = v;
    }
    void operator()(Real& setting, RealRule rule) {
        const Real v = files_.inputReal(fileNumber);
        if (rule.nonZero && v == 0) refuse();
        setting = v;
    }
    void operator()(std::string& setting, TextRule rule) {
        std::string v = files_.inputString(fileNumber);
        if (rule.oneCharacter && v.size() != 1) refuse();
        setting = std::move(v);
    }

  private:
    [[noreturn]] void refuse() const { errors_.raise(err::illegalFunctionCall); }

    Files& files_;
    const ErrorContext& errors_;
};

}  // namespace

std::string configFileName(const Program& p) {
    const StartState& st = p.start;
    return st.startDrive + st.startDir + "\\" + st.baseName + p.msg.fileExt[11];
}

void readConfiguration(Program& p) {
    AtLocation at(p.machine.errors, Location::configurationRead);
    Files& f = p.machine.files;
    f.open(fileNumber, "I", configFileName(p));
    eachSetting(p, ItemReader(f, p.machine.errors));
    f.close(fileNumber);
    if (p.config.monoSetting != 0) p.screen.monochrome = p.config.monoSetting;
}

void writeConfiguration(Program& p) {
    std::vector<FileItem> line;
    eachSetting(p, [&line](const auto& setting, auto) { line.emplace_back(setting); });
    Files& f = p.machine.files;
    f.open(fileNumber, "O", configFileName(p));
    f.write(fileNumber, line);
    f.close(fileNumber);
}

void startUpConfiguration(Program& p) {
    try {
        readConfiguration(p);
    } catch (const RuntimeError& e) {
        // File 1 is free again for the rest of start-up, whichever way it goes on.
        p.machine.files.close(fileNumber);
        // The usual first run: the set-up screen shows its first-run line, and saving
        // there creates the file.  Otherwise start-up goes on as if the read had worked.
        if (resumeInside(p, e) == Resume::setupScreen) setupScreen(p);
    }
}

}  // namespace korv
