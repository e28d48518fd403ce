// The help viewer over help files laid out here by hand: 79-character lines with CR LF,
// the index cells "NNN " in records 1 and 2, and every later record naming its own number,
// so that a screen row shows which record it came from.  Screens are read from video
// memory: text cells of a character and an attribute, 160 bytes a row.
#include "ui/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/program_root.h"
#include "core/startup.h"
#include "program/key_reader.h"
#include "program/screen_mode.h"
#include "store/reference_copy.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::textRow;

const std::string pgUp{'\0', 73}, pgDn{'\0', 81}, esc = "\x1b";

// Keeps the screen as it was at every wait for a key.
struct WaitRecordingHost : testing::FakeHost {
    std::vector<uint8_t> shown;
    std::vector<std::vector<uint8_t>> atWait;
    void present(const VideoMemory& video) override {
        shown.assign(video.bytes.begin(), video.bytes.end());
    }
    bool pump(InputSink& sink, bool wait) override {
        if (wait) atWait.push_back(shown);
        return FakeHost::pump(sink, wait);
    }
};

// A help file: index cells t -> record s(t) (unlisted cells 000), then records 3..last,
// record n reading "record NNN" padded to 79 characters (or the text given for it).
std::string helpFile(const std::map<int, int>& cells, int last,
                     const std::map<int, std::string>& texts = {}) {
    std::string index;
    for (int t = 0; t < 39; ++t) {
        char cell[8];
        auto found = cells.find(t);
        std::snprintf(cell, sizeof cell, "%03d ", found == cells.end() ? 0 : found->second);
        index += cell;
    }
    auto line = [](std::string s) {
        s.resize(79, ' ');
        return s + "\r\n";
    };
    std::string file = line(index.substr(0, 79)) + line(index.substr(79, 76));
    for (int n = 3; n <= last; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "record %03d", n);
        auto text = texts.find(n);
        file += line(text == texts.end() ? name : text->second);
    }
    return file;
}

std::string recordName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "record %03d", n);
    return name;
}

struct Help : ::testing::Test {
    WaitRecordingHost host;
    Machine machine{host};
    Program p = makeProgram(machine);
    testing::fs::path drive;

    Help() {
        drive = testing::fs::temp_directory_path() /
                ("korv-help-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        testing::fs::remove_all(drive);
        testing::fs::create_directories(drive);
        machine.dos.mapDrive('C', drive);
        machine.dos.selectDrive('C');
        p.start.startDrive = "C:";
        p.msg.promptText[51] = "page on";
        p.screen.screenMode = 1;
        modeValues(p);
        setGraphicsMode(p);
        takeReferenceCopy(p);
    }
    ~Help() override { testing::fs::remove_all(drive); }

    void write(const std::string& bytes) {
        std::ofstream(drive / "VANTORL.HLP", std::ios::binary) << bytes;
    }
    void keys(const std::vector<std::string>& typed) {
        for (const std::string& k : typed) host.onWait.push_back({k});
    }
    // The record shown on `row` of the screen at wait w, "" when the row is no record's.
    std::string rowAt(size_t w, int row) const { return textRow(host.atWait.at(w), row); }
};

// Pages start after records 2, 26 and 50; s(18) = 49 makes 50 the last start reached.
const std::map<int, int> threePages{{0, 2}, {3, 26}, {5, 10}, {18, 49}};

TEST_F(Help, ATopicShowsTheTwentyFourRecordsAfterItsIndexValue) {
    write(helpFile(threePages, 80));
    keys({esc});
    helpViewer(p, 3);
    ASSERT_EQ(host.atWait.size(), 1u);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(rowAt(0, row), recordName(26 + row)) << row;
    EXPECT_EQ(rowAt(0, 25), "page on");
}

TEST_F(Help, PagingWrapsPastTheLastStartAndStopsAtTheFirst) {
    // Each case: the topic, the keys, and the first record on the screen at each wait.
    struct Case {
        int topic;
        std::vector<std::string> keys;
        std::vector<int> firstShown;
    } cases[] = {
        // Down to the last start (50 = s(18) + 1, a page of exactly one screen), then past
        // it: back to the page after record 2.
        {0, {pgDn, pgDn, pgDn, esc}, {3, 27, 51, 3}},
        // PgUp from the first page: the start stays 2 and the screen stays.
        {0, {pgUp, esc}, {3, 3}},
        // PgUp before the beginning sets the start to 2 without redrawing: the page of
        // record 11 stays until PgDn, which then goes on from 2, not from 10.
        {5, {pgUp, pgDn, esc}, {11, 11, 27}},
        // PgDn then PgUp comes back; a key that is no paging key leaves the page.
        {3, {pgUp, "x", pgDn, esc}, {27, 3, 3, 27}},
    };
    write(helpFile(threePages, 80));
    for (const Case& c : cases) {
        host.atWait.clear();
        keys(c.keys);
        helpViewer(p, c.topic);
        ASSERT_EQ(host.atWait.size(), c.firstShown.size()) << c.topic;
        for (size_t w = 0; w < c.firstShown.size(); ++w)
            EXPECT_EQ(rowAt(w, 1), recordName(c.firstShown[w]))
                << "topic " << c.topic << " wait " << w;
    }
}

TEST_F(Help, RecordsPastTheEndOfTheFileShowAsEmptyCells) {
    write(helpFile(threePages, 60));  // the page after 50 stops at record 60
    keys({pgDn, pgDn, esc});
    helpViewer(p, 0);
    EXPECT_EQ(rowAt(2, 10), recordName(60));
    EXPECT_EQ(host.atWait[2][10 * 160], 0);  // row 11: record 61, zero bytes
}

TEST_F(Help, HighlightingColoursBoxCharactersAndKeyNamesOnly) {
    const std::string page = std::string("Press <F1> ") + "\xC9\xCD\x80" + " end";
    write(helpFile({{0, 2}, {18, 25}}, 30, {{3, page}}));
    keys({esc});
    helpViewer(p, 0);
    const std::vector<uint8_t>& screen = host.atWait.at(0);
    auto attributeAt = [&](int col) { return screen[2 * col + 1]; };           // row 1
    for (int col = 0; col < 6; ++col) EXPECT_EQ(attributeAt(col), 7) << col;   // "Press "
    for (int col = 6; col < 10; ++col) EXPECT_EQ(attributeAt(col), 6) << col;  // "<F1>"
    EXPECT_EQ(attributeAt(10), 7);
    EXPECT_EQ(attributeAt(11), 1);  // 0xC9
    EXPECT_EQ(attributeAt(12), 1);  // 0xCD
    EXPECT_EQ(attributeAt(13), 7);  // 0x80 is not above 128
    EXPECT_EQ(screen[160 + 1], 7);  // row 2: plain text
}

TEST_F(Help, AnOpenKeyNameColoursToTheEndOfTheScreen) {
    VideoMemory video;  // text mode: blanks in attribute 7
    video.textAttr(0, 0) = 0x1E;
    video.textChar(3, 40) = '<';
    video.textChar(5, 2) = '>';  // closes the first run
    video.textChar(5, 3) = '\xB3';
    video.textChar(9, 70) = '<';  // no ">" after it
    highlightHelpText(video);
    EXPECT_EQ(video.textAttr(0, 0), 0x1E);  // an ordinary cell keeps what it had
    EXPECT_EQ(video.textAttr(3, 39), 7);
    EXPECT_EQ(video.textAttr(3, 40), 6);
    EXPECT_EQ(video.textAttr(4, 0), 6);
    EXPECT_EQ(video.textAttr(5, 2), 6);
    EXPECT_EQ(video.textAttr(5, 3), 1);
    EXPECT_EQ(video.textAttr(9, 69), 7);
    EXPECT_EQ(video.textAttr(9, 70), 6);
    EXPECT_EQ(video.textAttr(24, 79), 6);  // the last cell of the 4000 bytes
}

TEST_F(Help, APageShownAfterAHighlightedOneStartsFromPlainAttributes) {
    write(helpFile({{0, 2}, {18, 26}}, 60, {{3, "<Esc> ends"}, {27, "plain"}}));
    keys({pgDn, esc});
    helpViewer(p, 0);
    EXPECT_EQ(host.atWait.at(0)[1], 6);
    EXPECT_EQ(host.atWait.at(1)[1], 7);
}

TEST_F(Help, OnAMonochromeAdapterNothingIsHighlighted) {
    write(helpFile({{0, 2}, {18, 25}}, 30, {{3, "<F1> \xC9\xCD"}}));
    p.screen.monochrome = -1;
    keys({esc});
    helpViewer(p, 0);
    const std::vector<uint8_t>& screen = host.atWait.at(0);
    EXPECT_EQ(textRow(screen, 1), "<F1> \xC9\xCD");
    for (int col = 0; col < 8; ++col) EXPECT_EQ(screen[2 * col + 1], 7) << col;
}

TEST_F(Help, EscPutsThePictureBackInTheGraphicsModeWithItsColours) {
    for (int mode : {1, 2}) {
        p.screen.screenMode = static_cast<Int>(mode);
        modeValues(p);
        setGraphicsMode(p);
        machine.video.setPixel(100, 50, 1);
        takeReferenceCopy(p);
        write(helpFile(threePages, 80));
        keys({pgDn, esc});
        helpViewer(p, 0);
        EXPECT_EQ(machine.video.screen(), mode);
        EXPECT_EQ(machine.video.pixel(100, 50), 1) << mode;
        EXPECT_EQ(machine.video.pixel(101, 50), 0) << mode;
        EXPECT_FALSE(machine.files.isOpen(1));
    }
    // Mode 1's colour set-up: background 3 and an even palette in the colour-select
    // register (bits 0-4 and 5), the colour burst on in the mode control.
    p.screen.screenMode = 1;
    p.screen.backgroundColour = 3;
    p.screen.paletteNumber = 2;
    modeValues(p);
    setGraphicsMode(p);
    takeReferenceCopy(p);
    keys({esc});
    helpViewer(p, 0);
    EXPECT_EQ(machine.video.colourSelect, 0x03);
    EXPECT_EQ(machine.video.modeControl, 0x0A);
}

TEST_F(Help, TopicsAboveEighteenAreShownWithoutWaiting) {
    write(helpFile({{0, 2}, {18, 25}, {21, 50}}, 80));
    helpViewer(p, 21);  // no keys are scripted: a wait would end the test
    EXPECT_TRUE(host.atWait.empty());
    EXPECT_EQ(machine.video.screen(), 0);
    EXPECT_EQ(textRow({machine.video.bytes.begin(), machine.video.bytes.end()}, 1), recordName(51));
    EXPECT_FALSE(machine.files.isOpen(1));
}

TEST_F(Help, QuittingShowsTheClosingPageUnderTheBanner) {
    write(helpFile({{0, 2}, {18, 25}, {21, 50}}, 80));
    keys({"y", "x"});  // yes to the quit question, then the key the closing screen waits for
    EXPECT_THROW(exitPath(p, true), ProgramExit);
    ASSERT_EQ(host.atWait.size(), 2u);
    EXPECT_EQ(rowAt(1, 1).substr(0, 26), "KORVANTELIX   Version 3.75");
    EXPECT_EQ(rowAt(1, 2), recordName(52));
    EXPECT_EQ(rowAt(1, 24), recordName(74));
}

TEST_F(Help, WithoutAHelpFileInTheStartDirectoryNothingHappens) {
    testing::fs::create_directories(drive / "SUB");
    std::ofstream(drive / "SUB" / "VANTORL.HLP") << helpFile(threePages, 80);
    machine.dos.changeDirectory("SUB");  // the current directory is no help
    machine.video.setPixel(10, 10, 3);
    helpViewer(p, 0);
    EXPECT_TRUE(host.atWait.empty());
    EXPECT_EQ(machine.video.screen(), 1);
    EXPECT_EQ(machine.video.pixel(10, 10), 3);
}

TEST_F(Help, TheHelpFileIsFoundInTheStartDirectory) {
    testing::fs::create_directories(drive / "PROG");
    std::ofstream(drive / "PROG" / "VANTORL.HLP", std::ios::binary) << helpFile(threePages, 80);
    p.start.startDir = "\\PROG";
    keys({esc});
    helpViewer(p, 3);
    ASSERT_EQ(host.atWait.size(), 1u);
    EXPECT_EQ(rowAt(0, 1), recordName(27));
}

TEST_F(Help, QuestionMarkInTheMainLoopOpensTopicZeroAndEndsAtTheOverlays) {
    write(helpFile(threePages, 80));
    p.loop.pinnedText = "note";  // with neither a pinned text nor the box, ? is the toggle
    keys({esc});
    p.key.keyText = "?";
    decodeKey(p);
    EXPECT_EQ(dispatchKey(p), Stage::overlays);
    ASSERT_EQ(host.atWait.size(), 1u);
    EXPECT_EQ(rowAt(0, 1), recordName(3));
    EXPECT_EQ(machine.video.screen(), 1);
}

}  // namespace
}  // namespace korv
