// The set-up screen through the whole program: a first run opens it, its items edit the
// settings as typed, Ctrl-S writes the configuration file (the fifteen values as one
// WRITE # line, CR LF, and the end-of-file mark 1Ah), Esc leaves without writing, and the
// printer page writes one 56-byte record of the printer table.  Expected lines and
// records are written out by hand from the typed values.
#include <gtest/gtest.h>

#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

const std::string startLine = "1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0";

// A home as a first run finds it: the shipped files, a help file, no configuration.
fs::path firstRunHome(const std::string& name) {
    fs::path dir = programHome("setup-" + name);
    fs::remove(dir / "home" / "C" / "VANTORL.CFG");
    return dir;
}

std::string fileText(const fs::path& p) {
    std::vector<uint8_t> b = readBytes(p);
    return std::string(b.begin(), b.end());
}

std::string config(const fs::path& dir) {
    return fileText(dir / "home" / "C" / "VANTORL.CFG");
}

std::string textAt(const std::vector<uint8_t>& video, int row, int col, int length) {
    std::string s;
    for (int c = col; c < col + length; ++c)
        s += static_cast<char>(video[static_cast<size_t>((row - 1) * 160 + 2 * (c - 1))]);
    return s;
}

TEST(SetupScreen, AFirstRunShowsItWithTheFirstRunLine) {
    fs::path dir = firstRunHome("shown");
    ASSERT_EQ(runScript(dir, "").exitCode, 0);
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(textAt(v, 1, 1, 26), "KORVANTELIX   Version 3.75");
    EXPECT_EQ(textAt(v, 2, 1, 34), "First run: Ctrl-S keeps the values");
    EXPECT_EQ(textAt(v, 4, 59, 3), " 0 ");     // item 1, the menu box
    EXPECT_EQ(textAt(v, 5, 59, 3), " 1 ");     // item 2, the aspect 0 shown as screenMode
    EXPECT_EQ(textAt(v, 7, 59, 4), " B: ");    // item 4, the data path
    EXPECT_EQ(textAt(v, 10, 59, 5), " 320 ");  // item 7, the width in units
}

TEST(SetupScreen, TheWidthInUnitsSetsTheUnitScale) {
    fs::path dir = firstRunHome("units");
    // Item 7: 160 units across the 320 pixels (unit scale 2) is shown again as 160.
    ASSERT_EQ(runScript(dir, "Enter*6 \"160\" Enter").exitCode, 0);
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(textAt(v, 10, 59, 5), " 160 ");
}

TEST(SetupScreen, CtrlSWritesTheFileAndTheNextStartIsNoFirstRun) {
    fs::path dir = firstRunHome("save");
    ASSERT_EQ(runScript(dir, "Ctrl-S n\n").exitCode, 0);
    EXPECT_EQ(config(dir), startLine + "\r\n\x1a");
    // The second start asks its opening question at once: the box is drawn.
    ASSERT_EQ(runScript(dir, "n F2 r Right*3 Enter y\n").exitCode, 0);
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(modeOnePixel(v, 151, 100), 1);
}

// --defaults: a first run writes the values the screen would show, as Ctrl-S there would,
// and goes on, so the script's first key answers the opening question; the screen is
// still there for Ctrl-S in the main loop, and a home with a configuration is left alone.
TEST(SetupScreen, WithDefaultsAFirstRunKeepsTheShownValuesWithoutTheScreen) {
    fs::path dir = firstRunHome("defaults");
    ASSERT_EQ(runScript(dir, "n F2 r Right*3 Enter y\n", "--defaults").exitCode, 0);
    EXPECT_EQ(config(dir), startLine + "\r\n\x1a");
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(modeOnePixel(v, 151, 100), 1);  // the box's top edge

    ASSERT_EQ(runScript(dir, "n Ctrl-S\n", "--defaults").exitCode, 0);
    v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(textAt(v, 1, 1, 11), "KORVANTELIX");
    EXPECT_EQ(textAt(v, 2, 1, 10), "          ");  // no first-run line: not a first run
    EXPECT_EQ(textAt(v, 5, 59, 3), " 1 ");

    // Set up by hand with item 2 at 1.2: --defaults changes nothing of it.
    fs::path typed = firstRunHome("defaults-typed");
    ASSERT_EQ(runScript(typed, "Enter \"1.2\" Enter Ctrl-S\n").exitCode, 0);
    const std::string saved = config(typed);
    ASSERT_EQ(runScript(typed, "n\n", "--defaults").exitCode, 0);
    EXPECT_EQ(config(typed), saved);
}

TEST(SetupScreen, TypedValuesAreStoredByTheItemsRules) {
    fs::path dir = firstRunHome("items");
    fs::create_directories(dir / "home" / "C" / "PICS");
    // 1: 14 MOD 13; 4: a drive letter; 5: a directory upper-cased with its backslash;
    // 7: 0 is the pixel width (not stored); 9: 5 MOD 3.
    AppRun r = runScript(dir,
                         "\"14\" Enter Enter Enter \"b\" Enter \"c:\\\\pics\" Enter Enter "
                         "\"0\" Enter Enter \"5\" Enter Ctrl-S n\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(config(dir), "1,\"B:\",10,\"C:\\PICS\\\",2,1,0,1,0,2,8,5,\"V\",5,0\r\n\x1a");
}

TEST(SetupScreen, BackspaceGoesUpAndEnterOnTheLastItemWrapsToTheFirst) {
    fs::path dir = firstRunHome("wrap");
    // Item 1 up to 12, up to 11 (7), Enter on 12 keeps it, item 1 gets 3; a typing slip
    // rubbed out on the way.
    AppRun r = runScript(dir,
                         "Backspace Backspace \"7\" Enter Enter \"34\" Backspace Enter "
                         "Ctrl-S n\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(config(dir), "1,\"B:\",10,\"B:\",0,1,0,3,0,2,7,5,\"V\",5,0\r\n\x1a");
}

TEST(SetupScreen, AValueBeyondSixteenBitsIsRefusedAndTheScreenStays) {
    fs::path dir = firstRunHome("overflow");
    // Item 3 refuses 99999 (the interval stays 10); a code of 300 on the printer page is
    // refused too; the first run goes on to the save and the opening question.
    AppRun r = runScript(dir,
                         "Enter Enter \"99999\" Enter Enter*8 \"3\" Enter Enter Enter "
                         "\"300\" Enter Esc Ctrl-S n F2 r Right*3 Enter y\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(config(dir), "1,\"B:\",10,\"B:\",0,1,3,0,0,2,8,5,\"V\",5,0\r\n\x1a");
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(modeOnePixel(v, 151, 100), 1);
}

TEST(SetupScreen, EscLeavesWithoutWritingAndCtrlRReadsTheFileAgain) {
    fs::path dir = programHome("setup-esc");
    const std::string before = config(dir);
    ASSERT_EQ(runScript(dir, "n Ctrl-S \"9\" Enter Esc\n").exitCode, 0);
    EXPECT_EQ(config(dir), before);
    // Ctrl-R takes the 9 back; the save writes the file's own values.
    ASSERT_EQ(runScript(dir, "n Ctrl-S \"9\" Enter Ctrl-R Ctrl-S\n").exitCode, 0);
    EXPECT_EQ(config(dir), startLine + "\r\n\x1a");
}

// Record 2 of the table as the printer page writes it past the end of the shipped table
// (which holds record 1): the name (19), the width (4), three codes right-aligned (10
// each), then three bytes the page leaves alone (0 past the old end).
std::string record(const std::string& name, const std::string& width,
                   const std::array<std::string, 3>& codes) {
    std::string r = name + std::string(19 - name.size(), ' ') + width;
    for (const std::string& c : codes) r += std::string(10 - c.size(), ' ') + c;
    return r + std::string(3, '\0');
}

TEST(SetupScreen, ThePrinterPageWritesOneRecordOfTheTable) {
    fs::path dir = firstRunHome("printer");
    AppRun r = runScript(dir,
                         "Backspace \"2\" Enter \"My printer\" Enter \"96\" Enter "
                         "\"27 64\" Enter \"15\" Enter \"18\" Enter Ctrl-S Ctrl-S n\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string table = fileText(dir / "home" / "C" / "VANTORL.PRT");
    ASSERT_EQ(table.size(), 112u);
    // Record 1 is the shipped one, as it was.
    EXPECT_EQ(table.substr(0, 56), fileText(fs::path(KORV_DATA_DIR) / "VANTORL.PRT"));
    EXPECT_EQ(table.substr(56), record("My printer", " 96 ", {"\x1b@", "\x0f", "\x12"}));
    EXPECT_EQ(config(dir), "1,\"B:\",10,\"B:\",0,1,2,0,0,2,8,5,\"V\",5,0\r\n\x1a");
}

TEST(SetupScreen, LongNamesAndCodesAreCutAndCodesShowAsNumbers) {
    fs::path dir = firstRunHome("cut");
    AppRun r = runScript(dir,
                         "Backspace \"2\" Enter \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\" Enter \"80\" "
                         "Enter \"1 2 3 4 5 6 7 8 9 10 11 12\" Enter Enter \"27 64\" Enter "
                         "Ctrl-S Backspace \"2\" Enter\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string table = fileText(dir / "home" / "C" / "VANTORL.PRT");
    ASSERT_EQ(table.size(), 112u);
    EXPECT_EQ(table.substr(56), record("ABCDEFGHIJKLMNOPQRS", " 80 ",
                                       {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", "", "\x1b@"}));
    // The page opened again for record 2 shows what was stored.
    std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    EXPECT_EQ(textAt(v, 5, 44, 19), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(textAt(v, 6, 44, 4), " 80 ");
    EXPECT_EQ(textAt(v, 9, 44, 7), " 27 64 ");
    EXPECT_EQ(textAt(v, 14, 3, 22), " 2-ABCDEFGHIJKLMNOPQRS");
}

TEST(SetupScreen, RecordZeroOpensNoPrinterPage) {
    fs::path dir = firstRunHome("zero");
    AppRun r = runScript(dir, "Backspace \"0\" Enter \"4\" Enter Ctrl-S n\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // After item 12 the entry wrapped to item 1 of the same page: menu box 4.
    EXPECT_EQ(config(dir), "1,\"B:\",10,\"B:\",0,1,0,4,0,2,8,5,\"V\",5,0\r\n\x1a");
    EXPECT_EQ(fileText(dir / "home" / "C" / "VANTORL.PRT"),
              fileText(fs::path(KORV_DATA_DIR) / "VANTORL.PRT"));
}

}  // namespace
}  // namespace korv::e2e
