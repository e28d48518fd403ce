/*
 * Runs the file layer against real host files: a test puts files into the tree, calls the
 * numbered-file methods with DOS-style names, and compares either the bytes left on the host or
 * the error code that errorOf returns. A file number keeps its mode, position and buffer from open
 * to close, so the order of calls within a test matters. Output is compared after close, because
 * close adds the end mark and completes the save. Host failures are armed with failNext directly
 * before the call they should hit. The memory image calls need no file number; they return a code,
 * while bload and bsave raise errors.
 */
#include "files/files.h"

#include <sys/stat.h>

#include <cerrno>

#include "files_fixture.h"

namespace korv {
namespace {

using testing::FilesTest;

TEST_F(FilesTest, PrintAndWriteForms) {
    files.open(1, "o", "out.txt");
    files.print(1, int16_t{5});
    files.print(1, -2.5f);
    files.print(1, std::string("ab"));
    // The text so far has 3 + 5 + 2 = 10 characters, so the comma adds four blanks and c lands in
    // column 15.
    files.printComma(1);
    files.print(1, std::string("c"));
    files.printLineEnd(1);
    // WRITE puts no blank around numbers and quotes strings, which keeps the comma inside a,b from
    // reading as a separator.
    const FileItem items[] = {int16_t{1}, -2.5f, std::string("a,b"), 0.5f};
    files.write(1, items);
    files.close(1);
    // Hand-made: " 5 " "-2.5 " "ab" pads to column 15, CR LF; WRITE # items; the closing 1Ah.
    EXPECT_EQ(tree.read("OUT.TXT"), " 5 -2.5 ab    c\r\n1,-2.5,\"a,b\",.5\r\n\x1a");
}

TEST_F(FilesTest, ListInputAndLineInput) {
    // Unquoted items lose their outer blanks but keep inner ones; the quoted item keeps its comma.
    // The literal is split after \x1a because a hex escape would swallow the 8 as another digit.
    tree.file("IN.TXT",
              "  12 , abc  def  ,\"x, y\"  ,-1.5\r\nwhole line, kept\r\n7\x1a"
              "8");
    files.open(2, "I", "in.txt");
    EXPECT_EQ(files.inputInteger(2), 12);
    EXPECT_EQ(files.inputString(2), "abc  def");
    EXPECT_EQ(files.inputString(2), "x, y");
    EXPECT_EQ(files.inputReal(2), -1.5f);
    EXPECT_EQ(files.lineInput(2), "whole line, kept");
    EXPECT_FALSE(files.eof(2));
    EXPECT_EQ(files.inputInteger(2), 7);
    EXPECT_TRUE(files.eof(2));  // Ctrl-Z ends the file
    EXPECT_EQ(errorOf([&] { files.inputString(2); }), 62);
    EXPECT_EQ(errorOf([&] { files.lineInput(2); }), 62);
    // The lines take 33 and 18 bytes with their CR LF, and 7, Ctrl-Z and 8 make 54.
    EXPECT_EQ(files.lof(2), 54);  // Ctrl-Z and the byte after it count
}

TEST_F(FilesTest, CharacterInputTakesBytesAsTheyAre) {
    tree.file("IN.TXT",
              "a\"|b\r\nc\x1a"
              "d");
    files.open(1, "I", "in.txt");
    EXPECT_EQ(files.inputChars(1, 3), "a\"|");
    EXPECT_EQ(files.inputChars(1, 3), "b\r\n");               // CR LF stays two characters
    // One character, c, is left before Ctrl-Z. A request for two fails as a whole instead of
    // returning a short string.
    EXPECT_EQ(errorOf([&] { files.inputChars(1, 2); }), 62);  // Ctrl-Z ends the file
}

TEST_F(FilesTest, IntegerInputOverflows) {
    tree.file("N.TXT", "40000,32767\r\n");
    files.open(1, "I", "N.TXT");
    // 40000 is above 32767. The failed entry is still consumed with its comma, so the next call
    // reads 32767.
    EXPECT_EQ(errorOf([&] { files.inputInteger(1); }), 6);
    EXPECT_EQ(files.inputInteger(1), 32767);
}

TEST_F(FilesTest, RealInputBeyondTheSingleOverflows) {
    // As the reference reads "1e39,5" with INPUT #: error 6, then the next entry.
    tree.file("R.TXT", "1e39,-1D40,2E-39,5\r\n");
    files.open(1, "I", "R.TXT");
    // The location set here must travel in the exception, along with the code.
    errors.location = 17;
    for (int k = 0; k < 2; ++k) {
        try {
            files.inputReal(1);
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, 6);
            EXPECT_EQ(e.location, 17);
        }
    }
    // 2E-39 lies under 2^-128, about 2.94E-39, and becomes zero without an error, unlike the two
    // values that were too large.
    EXPECT_EQ(files.inputReal(1), 0.0f);  // below the smallest single
    EXPECT_EQ(files.inputReal(1), 5.0f);
}

TEST_F(FilesTest, FileNumbersAndModes) {
    tree.file("A.TXT", "x");
    // The rows share number 1, so a refused open must leave it closed for the next. Code 53 is a
    // missing file in an existing directory, 76 a path whose directory part is missing or is a
    // file, and 64 a name with wildcards or a climb out of the tree.
    struct Case {
        std::function<void()> f;
        int code;
    } cases[] = {
        {[&] { files.open(0, "I", "A.TXT"); }, 52},
        {[&] { files.open(5, "I", "A.TXT"); }, 52},
        {[&] { files.open(1, "X", "A.TXT"); }, 54},
        {[&] { files.open(1, "I", "MISSING.TXT"); }, 53},
        {[&] { files.open(1, "I", "NODIR\\A.TXT"); }, 76},
        {[&] { files.open(1, "O", "A.TXT\\B.TXT"); }, 76},
        {[&] { files.open(1, "O", "A*.TXT"); }, 64},
        {[&] { files.open(1, "O", "../../etc/passwd"); }, 64},
        {[&] { files.print(3, std::string("x")); }, 52},
        {[&] { files.open(1, "R", "R.DAT", 0); }, 5},
    };
    for (auto& c : cases) EXPECT_EQ(errorOf(c.f), c.code);
    files.open(1, "I", "A.TXT");
    EXPECT_EQ(errorOf([&] { files.open(1, "I", "A.TXT"); }), 55);
    // The name differs only in case, so open files are matched by the file they reach and not by
    // spelling.
    EXPECT_EQ(errorOf([&] { files.open(2, "O", "a.txt"); }), 55);  // open for input elsewhere
    files.open(2, "I", "A.TXT");                                   // two readers are fine
    EXPECT_EQ(errorOf([&] { files.print(1, std::string("x")); }), 54);
    EXPECT_EQ(errorOf([&] { files.getRecord(1, 1); }), 54);
    files.closeAll();
    files.close(3);  // closing a closed number is no error
    files.open(1, "O", "B.TXT");
    EXPECT_EQ(errorOf([&] { files.inputString(1); }), 54);
}

TEST_F(FilesTest, ReadOnlyFileIsPermissionDenied) {
    // Tests run as root, where the host ignores permission bits: the read-only check is
    // the DOS attribute, taken from the owner's write bit.
    tree.file("RO.TXT", "keep");
    ::chmod((tree / "RO.TXT").c_str(), 0444);
    for (const char* mode : {"O", "A", "R"})
        EXPECT_EQ(errorOf([&] { files.open(1, mode, "RO.TXT"); }), 70) << mode;
    EXPECT_EQ(errorOf([&] { files.kill("RO.TXT"); }), 70);
    // None of the refused calls changed the content, not even O, which otherwise replaces a file.
    EXPECT_EQ(tree.read("RO.TXT"), "keep");
}

TEST_F(FilesTest, UnwritableDirectoryIsPermissionDenied) {
    // A read-only directory cannot stop root, so the create fails through the fault hook.
    dos.io().failNext(HostOp::create, EACCES);
    EXPECT_EQ(errorOf([&] { files.open(1, "O", "NEW.TXT"); }), 70);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_TRUE(tree.names().empty());
}

TEST_F(FilesTest, DiskFullKeepsTheOldFile) {
    tree.file("DATA.TXT", "old\r\n");
    files.open(1, "O", "DATA.TXT");
    files.print(1, std::string(5000, 'x'));  // more than the buffer: the first write
    // Armed after the first 5000 bytes went out, so the failure meets a partly written save.
    dos.io().failNext(HostOp::write, ENOSPC);
    EXPECT_EQ(errorOf([&] { files.print(1, std::string(5000, 'y')); }), 61);
    // One character would fit in the buffer, yet it fails too: after a failed write the file
    // number stays in error until it is closed.
    EXPECT_EQ(errorOf([&] { files.print(1, std::string("z")); }), 61);
    files.close(1);  // abandons the save
    EXPECT_EQ(tree.read("DATA.TXT"), "old\r\n");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"DATA.TXT"});
}

TEST_F(FilesTest, FailureAtCloseKeepsTheOldFile) {
    tree.file("DATA.TXT", "old");
    files.open(1, "O", "DATA.TXT");
    // Three bytes stay in the buffer, so the armed write failure surfaces only at close. Close
    // then reports it and still frees the number.
    files.print(1, std::string("new"));
    dos.io().failNext(HostOp::write, EIO);
    EXPECT_EQ(errorOf([&] { files.close(1); }), 57);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(tree.read("DATA.TXT"), "old");
    EXPECT_EQ(tree.names(), std::vector<std::string>{"DATA.TXT"});
}

TEST_F(FilesTest, AppendDropsTheOldEndMark) {
    tree.file("LOG.TXT", "one\r\n\x1a");
    files.open(1, "A", "LOG.TXT");
    // The file has six bytes; the 1Ah is dropped at open, so new text starts at offset 5.
    EXPECT_EQ(files.lof(1), 5);
    files.print(1, std::string("two"));
    files.printLineEnd(1);
    files.close(1);
    EXPECT_EQ(tree.read("LOG.TXT"), "one\r\ntwo\r\n\x1a");
    files.open(1, "A", "NEW.TXT");  // append creates a missing file
    files.close(1);
    EXPECT_EQ(tree.read("NEW.TXT"), "\x1a");
}

TEST_F(FilesTest, RandomRecordsAndFields) {
    files.open(1, "R", "R.DAT", 10);
    // The widths 4 + 6 fill the record of 10 exactly.
    const int widths[] = {4, 6};
    files.field(1, widths);
    files.lset(1, 0, "ab");
    files.rset(1, 1, "xyz");
    // Record 3 starts at offset (3 - 1) * 10 = 20, which leaves a gap for records 1 and 2.
    files.putRecord(1, 3);
    // Text that is too long keeps its leftmost characters with both calls; they differ only in the
    // side on which short text is padded.
    files.lset(1, 0, "toolong");
    files.rset(1, 1, "abcdefgh");
    EXPECT_EQ(files.fieldText(1, 0), "tool");
    EXPECT_EQ(files.fieldText(1, 1), "abcdef");
    files.putRecord(1);  // the next one: 4
    EXPECT_EQ(files.lof(1), 40);
    files.getRecord(1, 1);  // the gap reads as zeros
    EXPECT_EQ(files.fieldText(1, 0), std::string(4, '\0'));
    files.getRecord(1, 3);
    EXPECT_EQ(files.fieldText(1, 0), "ab  ");
    EXPECT_EQ(files.fieldText(1, 1), "   xyz");
    EXPECT_FALSE(files.eof(1));
    // Record 9 would start at offset 80, past the 40 bytes present. That is no error: the buffer
    // is zeroed and eof turns true.
    files.getRecord(1, 9);
    EXPECT_EQ(text(files.recordBuffer(1)), std::string(10, '\0'));
    EXPECT_TRUE(files.eof(1));
    for (long bad : {-1L, (1L << 25) + 1}) EXPECT_EQ(errorOf([&] { files.getRecord(1, bad); }), 63);
    // 6 + 5 = 11 exceeds the record length of 10.
    const int tooWide[] = {6, 5};
    EXPECT_EQ(errorOf([&] { files.field(1, tooWide); }), 50);
    files.close(1);
    // Random files get no 1Ah at close. The zeros are built by count because a literal would end
    // at the first one.
    std::string expect = std::string(20, '\0') + "ab     xyz" + "tool" + "abcdef";
    EXPECT_EQ(tree.read("R.DAT"), expect);
}

TEST_F(FilesTest, KillRenameAndListing) {
    tree.file("A1.PIC", "1");
    tree.file("A2.PIC", "22");
    tree.file("B.TXT", "3");
    tree.dir("SUB");
    auto names = [&](std::string_view p) {
        std::vector<std::string> out;
        for (const auto& e : files.listing(p)) out.push_back(e.name);
        return out;
    };
    EXPECT_EQ(names(""), (std::vector<std::string>{"A1.PIC", "A2.PIC", "B.TXT", "SUB"}));
    EXPECT_EQ(names("*.PIC"), (std::vector<std::string>{"A1.PIC", "A2.PIC"}));
    EXPECT_EQ(errorOf([&] { files.listing("*.ZZZ"); }), 53);

    EXPECT_EQ(errorOf([&] { files.rename("B.TXT", "A1.PIC"); }), 58);
    EXPECT_EQ(errorOf([&] { files.rename("NONE.TXT", "X.TXT"); }), 53);
    // A rename may move a file to another directory, and the new name is stored in upper case.
    files.rename("b.txt", "sub\\c.txt");
    EXPECT_EQ(tree.read("SUB/C.TXT"), "3");

    files.open(1, "I", "A2.PIC");
    // Only A2.PIC is open, yet A1.PIC must survive: all matches are checked before the first
    // delete.
    EXPECT_EQ(errorOf([&] { files.kill("A?.PIC"); }), 55);
    EXPECT_TRUE(tree.exists("A1.PIC"));  // nothing deleted on refusal
    files.close(1);
    files.kill("A?.PIC");
    EXPECT_EQ(errorOf([&] { files.kill("A?.PIC"); }), 53);
    EXPECT_EQ(errorOf([&] { files.kill("SUB"); }), 53);
    EXPECT_EQ(tree.names(), std::vector<std::string>{"SUB"});
}

// Collects the bytes sent to the printer so that they can be compared exactly.
struct PrinterBytes : DeviceStream {
    std::string bytes;
    void write(std::span<const uint8_t> b) override { bytes.append(b.begin(), b.end()); }
};

TEST_F(FilesTest, PrinterDevice) {
    EXPECT_EQ(errorOf([&] { files.open(1, "O", "LPT1:"); }), 68);
    PrinterBytes printer;
    dos.attachPrinter(&printer);
    files.open(1, "O", "LPT1:");
    files.print(1, std::string("hi"));
    files.printLineEnd(1);
    files.close(1);
    EXPECT_EQ(printer.bytes, "hi\r\n");  // no end-of-file mark for a device
    // The mode is refused although a printer is attached, so this is 54 and not 68.
    EXPECT_EQ(errorOf([&] { files.open(1, "I", "LPT1:"); }), 54);
}

TEST_F(FilesTest, MemoryImageSaveAndLoad) {
    const uint8_t block[] = {0x41, 0x42, 0x43};
    EXPECT_EQ(files.memoryImageSave("pic.img", 0xB800, 0x0010, block), 0);
    // The layout is FD, segment B800, offset 0010 and length 3, each low byte first, then the data
    // and 1Ah: 7 + 3 + 1 = 11 bytes. The explicit length is needed because of the zero bytes.
    EXPECT_EQ(tree.read("PIC.IMG"), std::string("\xFD\x00\xB8\x10\x00\x03\x00"
                                                "ABC\x1A",
                                                11));
    // The nines reveal any write past the three loaded bytes.
    std::array<uint8_t, 4> into{9, 9, 9, 9};
    // The eighth character is a NUL, which ends the name.
    EXPECT_EQ(files.memoryImageLoad(std::string("PIC.IMG\0", 8), into), 0);
    EXPECT_EQ(into, (std::array<uint8_t, 4>{0x41, 0x42, 0x43, 9}));
    std::array<uint8_t, 2> small{};
    EXPECT_EQ(files.memoryImageLoad("PIC.IMG", small), 8);

    // BAD starts with FE instead of FD, SHORT announces five data bytes but holds two, and TINY is
    // shorter than the 7-byte header. All three count as bad format, code 11.
    tree.file("BAD.IMG", std::string("\xFE\x00\x00\x00\x00\x01\x00X", 8));
    tree.file("SHORT.IMG", std::string("\xFD\x00\x00\x00\x00\x05\x00XY", 9));
    tree.file("TINY.IMG", std::string("\xFD\x00", 2));
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"", 3},          {"BAD.IMG", 11},    {"SHORT.IMG", 11},
        {"TINY.IMG", 11}, {"MISSING.IMG", 2}, {"NODIR\\X.IMG", 3},
        {"A.B.C", 3},
    };
    for (auto c : cases) EXPECT_EQ(files.memoryImageLoad(c.name, into), c.code) << c.name;
    EXPECT_EQ(files.memoryImageSave("", 0, 0, block), 3);
    EXPECT_EQ(files.memoryImageSave("NODIR\\X.IMG", 0, 0, block), 3);
    // The same faults as above, now raised as errors: 11 becomes 54 and 2 becomes 53.
    EXPECT_EQ(errorOf([&] { files.bload("BAD.IMG", into); }), 54);
    EXPECT_EQ(errorOf([&] { files.bload("MISSING.IMG", into); }), 53);
    EXPECT_EQ(files.bload("PIC.IMG", into).segment, 0xB800);
}

TEST_F(FilesTest, ShortMemoryImageWriteKeepsTheOldFile) {
    const uint8_t block[] = {1, 2, 3};
    ASSERT_EQ(files.memoryImageSave("PIC.IMG", 0, 0, block), 0);
    std::string before = tree.read("PIC.IMG");
    dos.io().failNext(HostOp::write, ENOSPC);
    // The new block differs in size and content from the old one, so even a partial replacement
    // would show.
    EXPECT_EQ(files.memoryImageSave("PIC.IMG", 0, 0, std::vector<uint8_t>(100, 7)), 5);
    EXPECT_EQ(tree.read("PIC.IMG"), before);
    EXPECT_EQ(tree.names(), std::vector<std::string>{"PIC.IMG"});
    dos.io().failNext(HostOp::create, EACCES);
    EXPECT_EQ(files.memoryImageSave("NEW.IMG", 0, 0, block), 5);
    dos.io().failNext(HostOp::write, ENOSPC);
    EXPECT_EQ(errorOf([&] { files.bsave("PIC.IMG", 0, 0, block); }), 61);
    EXPECT_EQ(tree.read("PIC.IMG"), before);
}

}  // namespace
}  // namespace korv
