// The message file read into its tables.  The fixtures are small files whose expected
// slots follow from the layout by counting items by hand.
#include "program/messages.h"

#include <gtest/gtest.h>

#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::MessageLines;
using testing::ProgramOnDisk;

// Gives the code of the raised error, or 0 when loading succeeds, so a test can compare both
// outcomes as numbers.
int errorOfLoading(ProgramOnDisk& d) {
    try {
        loadMessageFile(d.program);
    } catch (const RuntimeError& e) {
        return e.code;
    }
    return 0;
}

TEST(MessageFile, FillsEveryTableInFileOrder) {
    ProgramOnDisk d("order");
    MessageLines f;
    f.menu[0] = "F1 Title";
    // Menu line i goes to menuText[i / 10][i % 10], so 169, the last of 170, lands in [16][9].
    f.menu[169] = "last menu line";
    f.prompts[0] = "1,\"Centre \"";
    // The quotes keep the comma inside one item; without them the text would split in two.
    f.prompts[1] = "2,\"a, b\"";
    f.prompts[126] = "127,#WAIT";
    f.extensions[14] = "PRT";
    f.words = {"VANTORL",   "VTIL",         "BACKUP",
               "TILES1",    "PATTERNS.IMG", "FONT",
               "VTDOS.BAT", "First run",    "No help file here."};
    // Text after the ninth word must be ignored, not reported as an error.
    d.writeFile("VANTORL.TXT", f.text() + "anything after the last string\r\n");
    loadMessageFile(d.program);
    const Messages& m = d.program.msg;
    EXPECT_EQ(m.menuText[0][0], "F1 Title");
    EXPECT_EQ(m.menuText[0][9], "m9");
    EXPECT_EQ(m.menuText[1][0], "m10");
    EXPECT_EQ(m.menuText[16][9], "last menu line");
    // Prompts are numbered from 1, so slot 0 stays empty.
    EXPECT_EQ(m.promptText[0], "");
    EXPECT_EQ(m.promptText[1], "Centre ");  // quoted: the trailing blank stays
    EXPECT_EQ(m.promptText[2], "a, b");
    EXPECT_EQ(m.promptText[3], "p3");
    EXPECT_EQ(m.promptText[127], "#WAIT");
    EXPECT_EQ(m.fileExt[1], "E1");
    EXPECT_EQ(m.fileExt[15], "PRT");
    EXPECT_EQ(m.extraText[1], "VANTORL");
    EXPECT_EQ(m.extraText[5], "PATTERNS.IMG");
    // The sixth word goes to lastFileName instead of extraText, so the seventh word takes
    // extraText[6], not [7].
    EXPECT_EQ(m.lastFileName[4], "FONT");
    EXPECT_EQ(m.extraText[6], "VTDOS.BAT");
    EXPECT_EQ(m.extraText[7], "First run");
    EXPECT_EQ(m.inputText, "No help file here.");
    // File 1 is free again for the next reader.
    EXPECT_FALSE(d.machine.files.isOpen(1));
}

TEST(MessageFile, MenuLinesAreTakenWhole) {
    ProgramOnDisk d("whole");
    MessageLines f;
    f.menu[12] = "rotate|as a solid, \"quoted\"|all colours 19";
    // An empty line still fills its slot; if it were skipped, m15 would move up by one.
    f.menu[13] = "";
    f.menu[14] = "  leading blanks, trailing  ";
    d.writeFile("VANTORL.TXT", f.text());
    loadMessageFile(d.program);
    const Messages& m = d.program.msg;
    EXPECT_EQ(m.menuText[1][2], "rotate|as a solid, \"quoted\"|all colours 19");
    EXPECT_EQ(m.menuText[1][3], "");
    EXPECT_EQ(m.menuText[1][4], "  leading blanks, trailing  ");
    EXPECT_EQ(m.menuText[1][5], "m15");
    // menuEntry packs row and column as 16 * row + column, so 16 + 2 is menuText[1][2], cut at its
    // first bar.
    EXPECT_EQ(d.program.menuEntry(16 + 2), "rotate");
}

TEST(MessageFile, UnquotedCommaShiftsEveryLaterItem) {
    ProgramOnDisk d("comma");
    MessageLines f;
    // This line holds three items where the reader takes two, a number and a text, so what follows
    // is read one item late.
    f.prompts[4] = "5,red,green";
    d.writeFile("VANTORL.TXT", f.text());
    loadMessageFile(d.program);
    const Messages& m = d.program.msg;
    EXPECT_EQ(m.promptText[4], "p4");
    EXPECT_EQ(m.promptText[5], "red");
    // "green" is read as pair 6's number; the string after it is the "6" of the next line.
    EXPECT_EQ(m.promptText[6], "6");
    // Pair 7's number is the "p6" of line 6; its text the "7" of line 7.
    EXPECT_EQ(m.promptText[7], "7");
    // Pair 127 takes p126 as its number and 127 as its text, which leaves p127 for the extensions.
    EXPECT_EQ(m.promptText[127], "127");
    // One item late: the last prompt text is the first extension, and so on.
    EXPECT_EQ(m.fileExt[1], "p127");
    EXPECT_EQ(m.fileExt[15], "E14");
    EXPECT_EQ(m.extraText[1], "E15");
    // The shift leaves the ninth word unread, and loading still ends without an error.
    EXPECT_EQ(m.inputText, "w8");
}

// A file that does not exist gives 53, file not found; one that ends too early gives 62, input
// past end.
TEST(MessageFile, MissingOrShortFileIsAFileError) {
    ProgramOnDisk missing("missing");
    EXPECT_EQ(errorOfLoading(missing), 53);

    // Each case fills the sections before its cut completely, so the file ends inside or just
    // before the section named. The full counts are 170, 127, 15 and 9.
    struct Case {
        const char* name;
        int menuLines, promptLines, extensions, words;
    } cases[] = {
        {"empty", 0, 0, 0, 0},
        {"menus cut", 100, 0, 0, 0},
        {"prompts cut", 170, 60, 0, 0},
        {"no extensions", 170, 127, 0, 0},
        {"last word missing", 170, 127, 15, 8},
    };
    for (const Case& c : cases) {
        ProgramOnDisk d("short");
        MessageLines f;
        // The counts do not exceed the full sizes, so resize only cuts items off the end and adds
        // no empty ones.
        f.menu.resize(static_cast<size_t>(c.menuLines));
        f.prompts.resize(static_cast<size_t>(c.promptLines));
        f.extensions.resize(static_cast<size_t>(c.extensions));
        f.words.resize(static_cast<size_t>(c.words));
        d.writeFile("VANTORL.TXT", f.text());
        EXPECT_EQ(errorOfLoading(d), 62) << c.name;
    }
}

TEST(MessageFile, MenuLineTooLongIsAStringError) {
    ProgramOnDisk fits("fits");
    MessageLines ok;
    // 254 characters must load whole and 300 must fail with 15, string too long. The exact limit
    // between them is not pinned here.
    ok.menu[3] = std::string(254, 'x');
    fits.writeFile("VANTORL.TXT", ok.text());
    EXPECT_EQ(errorOfLoading(fits), 0);
    EXPECT_EQ(fits.program.msg.menuText[0][3].size(), 254u);

    ProgramOnDisk tooLong("long");
    MessageLines f;
    f.menu[3] = std::string(300, 'x');
    tooLong.writeFile("VANTORL.TXT", f.text());
    EXPECT_EQ(errorOfLoading(tooLong), 15);
}

}  // namespace
}  // namespace korv
