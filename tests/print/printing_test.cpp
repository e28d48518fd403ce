// The Esc check between printed lines: stopping there closes the printer, and what was
// sent up to then stays as it was sent.  The dot stream of printer type 1: 11 set-up
// bytes, then lines of 200 x printerRepeat bytes ended by 3, 10, two lines a video
// column; the check runs after each line.
#include "print/printing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/startup.h"
#include "program/locations.h"
#include "store/reference_copy.h"
#include "support/program_on_disk.h"

namespace korv {
namespace {

using testing::MessageLines;
using testing::ProgramOnDisk;

int checksLeft = 0;

// The user answers the stop question with yes at the check `checksLeft` counts down to.
void stopAfterSomeChecks(Program&) {
    if (--checksLeft == 0) throw ContinueAt{Stage::undo};
}

struct Printing : ProgramOnDisk {
    explicit Printing(const std::string& name) : ProgramOnDisk(name) {
        writeFile("VANTORL.TXT", MessageLines().text());
        writeFile("VANTORL.HLP", "");
        typeKeys({"n"});
        startUp(program);
        takeReferenceCopy(program);
        machine.printer.setOutput(drive / "printer.out");
        program.config.printerType = 1;
        program.config.printerRepeat = 1;
        hooks.abortCheckHook = stopAfterSomeChecks;
    }
    std::string printed() const {
        std::ifstream in(drive / "printer.out", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(Printing, EscAtTheCheckClosesThePrinterAfterTheLinesSent) {
    Printing s("esc");
    checksLeft = 3;
    s.typeKeys({"y", "y", " "});  // print: yes; the picture as it is; the printer is ready
    EXPECT_THROW(dotGraphicsPrint(s.program), ContinueAt);
    EXPECT_FALSE(s.machine.files.isOpen(1));
    // Three lines of 200 bytes of the empty screen, nothing of the closing bytes.
    std::string want = std::string("\x1b%C060\x1b%9") + '\x08' + '\x03';
    for (int line = 0; line < 3; ++line) want += std::string(200, '\x80') + "\x03\x0a";
    EXPECT_EQ(s.printed(), want);
}

TEST(Printing, EscAtTheCheckOfTheCharacterPrintClosesThePrinter) {
    Printing s("escchars");
    s.writeFile("VANTORL.E15", std::string("Test printer        80 ") + std::string(9, ' ') + "A" +
                                   std::string(20, ' ') + "   ");
    s.program.msg.extraText[1] = "VANTORL";
    checksLeft = 2;
    s.typeKeys({"\r", "\r", " "});  // the default characters, layout 1, ready
    EXPECT_THROW(characterPrintScreen(s.program), ContinueAt);
    EXPECT_FALSE(s.machine.files.isOpen(1));
    // Two columns of the first band (rows 0..118), each 119 blanks and a line feed.
    EXPECT_EQ(s.printed(), "A" + std::string(2 * 119 + 1, ' ').replace(119, 1, "\n") + "\n");
}

TEST(Printing, APrinterFaultCarriesThePrintingLocation) {
    // The printer out of paper: error 27 from the first byte sent, at the location of the
    // printing (33), which the error screen shows after " at".
    Printing s("paper");
    s.machine.printer.injectFault(PrinterFault::outOfPaper);
    s.typeKeys({"y", "y", " "});
    s.program.key.keyCode = 'p';
    try {
        printMenuKey(s.program);
        ADD_FAILURE() << "the print went on without paper";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::outOfPaper);
        EXPECT_EQ(e.location, static_cast<int>(Location::printing));
    }
}

}  // namespace
}  // namespace korv
