// The function-key table: the record each key reads, targets that name a file or a
// label section of the table itself, and the offset that skips blocks before the search.
#include "macros/key_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/macro_files.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

// One 31-byte record: 4 characters of label text, 14 of target, 11 of offset and CR LF.
std::string record(const std::string& target = "", const std::string& offset = "") {
    auto field = [](std::string s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); };
    return field("KEY", 4) + field(target, 14) + field(offset, 11) + "\r\n";
}

// A table whose records 2..31 are blank except the ones given.
std::string table(const std::vector<std::pair<int, std::string>>& records,
                  const std::string& sections = "") {
    std::vector<std::string> r(32, record());
    for (const auto& [n, text] : records) r[static_cast<size_t>(n)] = text;
    std::string t;
    for (int n = 1; n <= 31; ++n) t += r[static_cast<size_t>(n)];
    return t + sections;
}

struct KeyTable : testing::ProgramOnDisk {
    Program& p = program;

    explicit KeyTable(const std::string& name) : ProgramOnDisk(name) {
        machine.setMode(1);
        p.msg.promptText[125] = "#MENU";
        p.msg.promptText[126] = "#END";
        p.msg.promptText[127] = "#WAIT";
        p.msg.fileExt[8] = "KEY";
        p.msg.lastFileName[8] = "KEYS.KEY";
        p.start.startDrive = "C:";
    }
    // The first item the key's macro delivers ("" when nothing plays).
    std::string press(int scan) {
        p.key.scanCode = static_cast<Int>(scan);
        functionKeyMacro(p);
        if (p.loop.playbackState < 1) return "";
        readMacroItem(p);
        return p.loop.playbackState < 1 ? "" : p.key.keyText;
    }
};

TEST(KeyTableMacro, EachKeyReadsItsRecord) {
    struct Case {
        int scan, record;
    } cases[] = {{84, 2}, {93, 11}, {94, 12}, {104, 22}, {112, 30}};
    for (const Case& c : cases) {
        KeyTable k("records");
        const std::string name = "R" + std::to_string(c.record) + ".MAC";
        k.writeFile("KEYS.KEY", table({{c.record, record(name)}}));
        k.writeFile(name, "record" + std::to_string(c.record) + "|1\r\n");
        EXPECT_EQ(k.press(c.scan), "record" + std::to_string(c.record)) << c.scan;
        EXPECT_EQ(k.p.macro.macroFromTable, 1);
    }
}

TEST(KeyTableMacro, AFileTargetPlaysExactlyThatName) {
    KeyTable k("noext");
    k.writeFile("KEYS.KEY", table({{2, record("PLAIN  more")}}));
    k.writeFile("PLAIN", "plain|1\r\n");
    k.writeFile("PLAIN.MAC", "with extension|1\r\n");
    EXPECT_EQ(k.press(84), "plain");  // up to the first blank, no extension added
}

// Sections after the 961 bytes of the records: the label ":BOX" once before character
// 1024 (eight blocks) and once after it.
std::string sections() {
    std::string early = ":BOX\r\nearly|1\r\n#END|1\r\n";
    const size_t tableBytes = 31 * 31;
    std::string filler;
    while (tableBytes + early.size() + filler.size() < 1050) filler += "pad|1\r\n";
    return early + filler + ":BOX\r\nlate|1\r\n#END|1\r\n";
}

TEST(KeyTableMacro, TheOffsetSkipsBlocksBeforeTheLabelSearch) {
    struct Case {
        const char* offset;
        const char* found;
    } cases[] = {
        {"100", "early"},   // round(100 / 128 - 1) = 0 blocks
        {"", "early"},      // blank: -1, nothing skipped
        {"900", "early"},   // round(900 / 128 - 1) = 6 blocks, 768 characters
        {"1040", "early"},  // round(7.125) = 7 blocks, 896 characters
        {"1100", "late"},   // round(7.59) = 8 blocks, 1024 characters
    };
    for (const Case& c : cases) {
        KeyTable k("offset");
        k.writeFile("KEYS.KEY", table({{3, record(">box", c.offset)}}, sections()));
        // The label in small letters is found: it is upper-cased before the search.
        EXPECT_EQ(k.press(85), c.found) << c.offset;
    }
}

TEST(KeyTableMacro, NoTableOrABlankRecordDoesNothing) {
    KeyTable none("none");
    EXPECT_EQ(none.press(84), "");
    EXPECT_EQ(none.p.macro.macroFromTable, 0);
    KeyTable shortTable("short");
    shortTable.writeFile("KEYS.KEY", record() + record("R.MAC"));  // records 1 and 2 only
    shortTable.writeFile("R.MAC", "r|1\r\n");
    EXPECT_EQ(shortTable.press(112), "");  // record 30 lies beyond the end: blank
    EXPECT_EQ(shortTable.p.macro.macroFromTable, 1);
    EXPECT_EQ(shortTable.press(84), "r");
}

}  // namespace
}  // namespace korv
