// Screens printed by the console compared with the reference interpreter running the
// same statements.  Its font differs from ours, so graphics screens are compared cell by
// cell: which 8 x 8 cells hold ink, and in which colours.  Text screens are compared
// byte for byte (characters and attributes).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/host.h"
#include "console/console.h"
#include "support/pcbasic.h"

namespace korv {
namespace {

// Scenarios here print and read no keys; should one come to wait for a key, the exception ends it
// instead of leaving the test hanging.
struct NoKeys : KeySource {
    std::string inkey() override { return ""; }
    std::string waitKey() override { throw HostQuit{}; }
};

// The two sides of a scenario must stay in step: basic and ours have to do the same thing, down to
// a closing semicolon or comma, because the cursor is compared too.
struct Scenario {
    const char* name;
    int screen;
    std::string basic;  // statements after SCREEN n: KEY OFF: CLS
    std::function<void(Console&)> ours;
};

// Per cell: bit v set when some pixel of the cell has value v.
std::vector<int> cellColours(const uint8_t* bytes, int screen) {
    VideoMemory v;
    v.setMode(screen);
    std::copy(bytes, bytes + VideoMemory::size, v.bytes.begin());
    int cols = v.textColumns();
    std::vector<int> cells(25 * cols, 0);
    // Pixel (17, 9) in 40 columns falls in cell 1 * 40 + 2 = 42; a cell holding values 0 and 2
    // ends up as 1 + 4 = 5.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < v.width(); ++x) cells[(y / 8) * cols + x / 8] |= 1 << v.pixel(x, y);
    return cells;
}

void compare(const Scenario& s) {
    // The picture is saved before the cursor is written out, and PRINT #1 goes to a file, so
    // neither step disturbs what is compared. Text mode asks for WIDTH 80 because the comparison
    // counts 160 bytes to a row.
    std::string prog =
        "10 SCREEN " + std::to_string(s.screen) +
        ": KEY OFF: " + (s.screen == 0 ? "WIDTH 80: " : "") + "CLS\n20 " + s.basic +
        "\n30 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n40 OPEN \"O\",#1,\"POS.TXT\": PRINT #1, "
        "CSRLIN; POS(0): CLOSE\n";
    auto files = testing::runPcbasic(prog);
    ASSERT_TRUE(files.count("OUT.PIC")) << s.name;
    testing::Bytes ref = testing::videoFromBsave(files["OUT.PIC"]);
    // The size is settled first, since cellColours and the text loop read fixed amounts without a
    // check of their own.
    ASSERT_EQ(ref.size(), 16384u);

    VideoMemory video;
    video.setMode(s.screen);
    NoKeys keys;
    ErrorContext errors;
    Console console(video, keys, errors);
    s.ours(console);

    if (s.screen == 0) {
        // 4000 bytes are 25 rows of 80 cells, character then attribute. Byte 165 is reported as
        // row 2, column 5 / 2 + 1 = 3, attribute.
        for (int i = 0; i < 4000; ++i)
            EXPECT_EQ(video.bytes[i], ref[i])
                << s.name << ": row " << i / 160 + 1 << " col " << i % 160 / 2 + 1
                << (i % 2 ? " attribute" : " character");
    } else {
        auto want = cellColours(ref.data(), s.screen),
             got = cellColours(video.bytes.data(), s.screen);
        int cols = video.textColumns();
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(got[i], want[i])
                << s.name << ": row " << i / cols + 1 << " col " << i % cols + 1;
    }
    std::string pos(files["POS.TXT"].begin(), files["POS.TXT"].end());
    // PRINT # sets a space before and after a positive number and ends with CR LF; 0x1A is the
    // end-of-file mark. Row 5, column 1 reads " 5  1 ".
    EXPECT_EQ(
        " " + std::to_string(console.csrlin()) + "  " + std::to_string(console.pos()) + " \r\n\x1a",
        pos)
        << s.name << ": CSRLIN and POS";
}

// Defined before the scenarios because both are built at start-up in the order they stand, and the
// table makes some of its strings from it.
const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

const Scenario scenarios[] = {
    {"string and number", 1, "LOCATE 5,3: PRINT \"Hi\";12",
     [](Console& c) {
         c.locate(5, 3);
         c.print("Hi");
         c.print(12.0f);
         c.newLine();
     }},
    {"zones in 40 columns", 1, "PRINT \"A\",\"B\",\"C\";-1.5,",
     [](Console& c) {
         c.print("A");
         c.printZone();
         c.print("B");
         c.printZone();
         c.print("C");
         c.print(-1.5f);
         c.printZone();
     }},
    {"zones in 80 columns", 2, "PRINT 1,2,3,4,5,6",
     [](Console& c) {
         for (int i = 1; i <= 6; ++i) {
             c.print(static_cast<float>(i));
             if (i < 6) c.printZone();
         }
         c.newLine();
     }},
    {"an item that does not fit starts a new line", 1,
     "LOCATE 3,35: PRINT \"ABCDEFGHIJ\";: PRINT 12345;",
     [](Console& c) {
         c.locate(3, 35);
         c.print("ABCDEFGHIJ");
         c.print(12345.0f);
     }},
    {"a long string wraps", 2, "LOCATE 7,1: PRINT \"" + abc + abc + "\";",
     [](Console& c) {
         c.locate(7, 1);
         c.print(abc + abc);
     }},
    {"a full line leaves an empty one", 1,
     "PRINT STRING$(40,\"A\"): PRINT \"B\";: PRINT STRING$(39,\"C\");",
     [](Console& c) {
         c.printLine(std::string(40, 'A'));
         c.print("B");
         c.print(std::string(39, 'C'));
     }},
    {"the last column leaves the cursor on its line", 1, "LOCATE 2,1: PRINT STRING$(40,\"A\");",
     [](Console& c) {
         c.locate(2, 1);
         c.print(std::string(40, 'A'));
     }},
    {"line ends scroll rows 1 to 24", 1,
     "LOCATE 1,1: PRINT \"TOP\";: LOCATE 25,1: PRINT \"Z\";: LOCATE 23,2: PRINT \"X\": PRINT "
     "\"Y\": PRINT \"W\";",
     [](Console& c) {
         // TOP and Z are markers: the line end after Y comes on row 24 and scrolls, so TOP has to
         // go while Z on row 25 has to stay.
         c.locate(1, 1);
         c.print("TOP");
         c.locate(25, 1);
         c.print("Z");
         c.locate(23, 2);
         c.printLine("X");
         c.printLine("Y");
         c.print("W");
     }},
    {"a line end on row 25", 2, "LOCATE 24,3: PRINT \"Q\";: LOCATE 25,80: PRINT \"\"",
     [](Console& c) {
         c.locate(24, 3);
         c.print("Q");
         c.locate(25, 80);
         c.printLine("");
     }},
    {"a long string on row 25", 1, "LOCATE 25,30: PRINT \"" + abc.substr(0, 20) + "\";",
     [](Console& c) {
         c.locate(25, 30);
         c.print(abc.substr(0, 20));
     }},
    {"print using", 1, "LOCATE 10,1: PRINT USING \"###.##\";3.14159;-2: PRINT USING \"x##\";5;",
     [](Console& c) {
         c.locate(10, 1);
         c.printUsing("###.##", {3.14159f, -2.0f});
         c.newLine();
         c.printUsing("x##", {5.0f});
     }},
    {"print using without a field writes its text before the error", 1,
     "ON ERROR GOTO 26: LOCATE 5,3: PRINT USING \"ab_#c\";5\n26 RESUME 27\n27 PRINT \"Z\";",
     [](Console& c) {
         c.locate(5, 3);
         // ON ERROR and RESUME carry the interpreter on to the Z; here the catch does that. The
         // underscore makes # plain text, so the format holds no field.
         try {
             c.printUsing("ab_#c", {5.0f});
             ADD_FAILURE() << "no error";
         } catch (const RuntimeError& e) {
             EXPECT_EQ(e.code, err::illegalFunctionCall);
         }
         c.print("Z");
     }},
    {"tab and carriage return characters", 1, "PRINT \"A\"+CHR$(9)+\"B\"+CHR$(13)+\"C\";",
     [](Console& c) { c.print("A\tB\rC"); }},
    {"text colours", 0,
     "COLOR 14,1: LOCATE 2,5: PRINT \"Hello\";: COLOR 23,2: PRINT \"X\": COLOR 7,0: PRINT 42",
     [](Console& c) {
         c.setColour(14, 1);
         c.locate(2, 5);
         c.print("Hello");
         // 23 is 16 + 7, blinking white, which with background 2 makes the attribute 0x80 + 0x20 +
         // 7 = 0xA7.
         c.setColour(23, 2);
         c.printLine("X");
         c.setColour(7, 0);
         c.print(42.0f);
         c.newLine();
     }},
    {"text scroll and cls", 0,
     "COLOR 2,4: CLS: LOCATE 1,1: PRINT \"TOP\": LOCATE 24,70: PRINT \"0123456789ABCDEF\";: PRINT "
     "\"END\"",
     [](Console& c) {
         c.setColour(2, 4);
         c.cls();
         c.locate(1, 1);
         c.printLine("TOP");
         c.locate(24, 70);
         // Eleven cells are left from column 70, so five characters wrap below row 24 and scroll
         // the screen.
         c.print("0123456789ABCDEF");
         c.printLine("END");
     }},
};

class ConsoleReference : public ::testing::TestWithParam<Scenario> {};

TEST_P(ConsoleReference, SameCellsAsInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "reference interpreter not installed";
    compare(GetParam());
}

// ValuesIn names the tests by index, so the messages in compare print the scenario's name.
INSTANTIATE_TEST_SUITE_P(Screens, ConsoleReference, ::testing::ValuesIn(scenarios));

}  // namespace
}  // namespace korv
