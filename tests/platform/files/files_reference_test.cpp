// The file services against the reference interpreter: the same statements run there
// and here, and the files written are compared byte for byte.
#include <map>

#include "files/mbf.h"
#include "files_fixture.h"
#include "soft_linefeed_reference.h"
#include "support/pcbasic.h"

namespace korv {
namespace {

using testing::Bytes;
using testing::FilesTest;

// Built from the range and not from a C string, so NUL bytes in a written file take part in the
// comparison.
std::string str(const Bytes& b) {
    return std::string(b.begin(), b.end());
}
// The same for fixed-size arrays; N is deduced from the argument, so one overload serves any
// length.
template <size_t N>
std::string str(const std::array<uint8_t, N>& b) {
    return std::string(b.begin(), b.end());
}

class FilesReference : public FilesTest {
  protected:
    // The drive is mapped first. Without the interpreter there is nothing to compare with, and a
    // skip raised in SetUp keeps the test body from running.
    void SetUp() override {
        FilesTest::SetUp();
        if (!testing::pcbasicAvailable()) GTEST_SKIP() << "pcbasic is not installed";
    }
};

TEST_F(FilesReference, PrintWriteAndMbfBytes) {
    auto ref = testing::runPcbasic(
        "10 OPEN \"O\",#1,\"P.TXT\"\n"
        "20 PRINT #1, 1; -2.5; \"abc\"; 12345678!; 2/3; 1E-08\n"
        "30 PRINT #1, \"a\", \"b\", 5, -7\n"
        "40 PRINT #1, \"x\";\n"
        "50 PRINT #1, 5,\n"
        "60 PRINT #1, USING \"##.##\"; .5\n"
        "70 PRINT #1, STRING$(20,\"z\"), 1, STRING$(15,\"q\"), 2\n"
        "80 CLOSE #1\n"
        "100 OPEN \"O\",#1,\"W.TXT\"\n"
        "110 WRITE #1, 1, -2.5, \"a,b\", \"\", 1E+07, .1, 32767\n"
        "120 WRITE #1, \"only\"\n"
        "130 CLOSE #1\n"
        "140 OPEN \"O\",#1,\"M.BIN\"\n"
        "150 PRINT #1, MKS$(1); MKS$(-2.5); MKS$(.1); MKS$(3.141593); MKS$(1E+07); MKS$(0);"
        " MKI$(-1); MKI$(256); MKS$(1/3); MKS$(-123.456)\n"
        "160 CLOSE #1\n");
    // Stops here if the reference did not write its three files, before their contents are looked
    // up by name.
    ASSERT_EQ(ref.size(), 3u);

    files.open(1, "O", "P.TXT");
    // The C++ type of an item selects its number format, so 1 goes in as an integer and -2.5 as a
    // single, as BASIC would type them. Items joined by semicolons are simply printed one after
    // the other.
    for (FileItem i : {FileItem{int16_t{1}}, FileItem{-2.5f}, FileItem{std::string("abc")},
                       FileItem{12345678.0f}, FileItem{2.0f / 3.0f}, FileItem{1e-8f}})
        files.print(1, i);
    files.printLineEnd(1);
    files.print(1, std::string("a"));
    files.printComma(1);
    files.print(1, std::string("b"));
    files.printComma(1);
    files.print(1, int16_t{5});
    files.printComma(1);
    files.print(1, int16_t{-7});
    files.printLineEnd(1);
    files.print(1, std::string("x"));
    files.print(1, int16_t{5});
    files.printComma(1);
    files.printUsing(1, "##.##", 0.5f);
    files.printLineEnd(1);
    // Twenty characters run past the first 14-column print zone, so the comma has to pad to a
    // later one; the 15 q's overrun their zone as well.
    files.print(1, std::string(20, 'z'));
    files.printComma(1);
    files.print(1, int16_t{1});
    files.printComma(1);
    files.print(1, std::string(15, 'q'));
    files.printComma(1);
    files.print(1, int16_t{2});
    files.printLineEnd(1);
    files.close(1);
    EXPECT_EQ(tree.read("P.TXT"), str(ref["P.TXT"]));

    files.open(1, "O", "W.TXT");
    // The comma inside "a,b" and the empty string show whether strings are quoted. Each write call
    // stands for one WRITE # statement and ends its own line, hence no printLineEnd.
    const FileItem w1[] = {int16_t{1}, -2.5f, std::string("a,b"), std::string(),
                           1e7f,       0.1f,  int16_t{32767}};
    const FileItem w2[] = {std::string("only")};
    files.write(1, w1);
    files.write(1, w2);
    files.close(1);
    EXPECT_EQ(tree.read("W.TXT"), str(ref["W.TXT"]));

    files.open(1, "O", "M.BIN");
    // MKS$ and MKI$ yield strings, so the packed bytes are printed as string items; passed as
    // numbers they would come out as decimal text.
    for (float v : {1.0f, -2.5f, 0.1f, 3.141593f, 1e7f, 0.0f}) files.print(1, str(mks(v)));
    files.print(1, str(mki(-1)) + str(mki(256)));
    for (float v : {1.0f / 3.0f, -123.456f}) files.print(1, str(mks(v)));
    files.printLineEnd(1);
    files.close(1);
    EXPECT_EQ(tree.read("M.BIN"), str(ref["M.BIN"]));
}

// Patterns without a number field still put out their text before the error is raised, so the file
// shows both the text and the place where the error struck. "#a" has a field and is the ordinary
// case beside them.
TEST_F(FilesReference, PrintUsingWithoutFieldWritesItsTextFirst) {
    auto ref = testing::runPcbasic(
        "10 ON ERROR GOTO 100: OPEN \"O\",#1,\"U.TXT\"\n"
        "20 PRINT #1, USING \"abc\"; 5\n"
        "30 PRINT #1, \"|\": PRINT #1, USING \"x_\"; 5: PRINT #1, USING \"\"; 1\n"
        "40 PRINT #1, \"|\": PRINT #1, USING \"#a\"; 5\n"
        "50 CLOSE: GOTO 65000\n"
        "100 PRINT #1, \"E\"; ERR;: RESUME NEXT\n");
    ASSERT_EQ(ref.size(), 1u);
    files.open(1, "O", "U.TXT");
    auto attempt = [&](const char* pattern, float v) {
        try {
            files.printUsing(1, pattern, v);
        } catch (const RuntimeError& e) {
            files.print(1, std::string("E"));
            // The cast makes the code an integer item, printed the way ERR is.
            files.print(1, static_cast<int16_t>(e.code));
            return;
        }
        files.printLineEnd(1);
    };
    attempt("abc", 5);
    files.print(1, std::string("|"));
    files.printLineEnd(1);
    attempt("x_", 5);
    attempt("", 1);
    files.print(1, std::string("|"));
    files.printLineEnd(1);
    attempt("#a", 5);
    files.close(1);
    EXPECT_EQ(tree.read("U.TXT"), str(ref["U.TXT"]));
}

TEST_F(FilesReference, RandomRecordBytes) {
    auto ref = testing::runPcbasic(
        "10 OPEN \"R\",#1,\"R.DAT\",10: FIELD #1, 4 AS A$, 6 AS B$\n"
        "20 LSET A$=\"ab\": RSET B$=\"xyz\": PUT #1, 3\n"
        "30 LSET A$=MKS$(-2.5): RSET B$=MKI$(258)+\"toolong\": PUT #1, 1\n"
        "40 CLOSE\n");
    ASSERT_EQ(ref.size(), 1u);
    files.open(1, "R", "R.DAT", 10);
    // The widths add up to the record length of 10, 4 + 6, as in the FIELD statement.
    const int widths[] = {4, 6};
    files.field(1, widths);
    files.lset(1, 0, "ab");
    files.rset(1, 1, "xyz");
    // Record 3 is written first, so the file grows to 30 bytes with a gap before it. Record 1 is
    // filled in later and record 2 never, which makes the filling of the gap part of the
    // comparison.
    files.putRecord(1, 3);
    files.lset(1, 0, str(mks(-2.5f)));
    // Two bytes and seven letters make 9 for a field of 6, so this compares how RSET cuts a value
    // that is too long. 258 packs into two different bytes, which would show a swapped order.
    files.rset(1, 1, str(mki(258)) + "toolong");
    files.putRecord(1, 1);
    files.close(1);
    EXPECT_EQ(tree.read("R.DAT"), str(ref["R.DAT"]));
}

// Input files the reference reads with INPUT # or LINE INPUT # and writes back with
// WRITE #; our list input reads the same and our WRITE # writes it.
const char kTricky[] =
    "  hello world  ,\"quoted, with comma\"  , next\r\n"
    "\"two\r\nlines\" , after\r\n"
    "12 34,-5.5e2,&H1F , 1 2 3\r\n"
    "\r\n"
    "plain\n lf inside\r\n"
    "\"after\"junk,x\r\n"
    "   ,  ,\r\n"
    "NUL\0here\r\n"
    "\n\"lf quote\",y\r\n"
    "tab\there ,  z\n\r\n"
    "last\x1a"
    "after eof";
// (The reference reads "1.5.5" as 1.55; the second point ends the number in VAL's rules.)
const char kNumbers[] =
    "1, 2.5 , -3e2\r\n 1 2 3\r\n&H10, 1.5\r\n\r\n 7 ,,8\r\nabc,-.5\r\n1e3x,12345678\r\n";
const char kMixed[] = "\"name, with comma\", 3.25, 7\r\nplain , -1e2 , -32768\r\n";

TEST_F(FilesReference, ListInputAndLineInput) {
    // Sizes come from sizeof less the closing NUL, since IN.TXT has a NUL in its middle where a C
    // string would end.
    std::map<std::string, Bytes> inputs = {
        {"IN.TXT", Bytes(kTricky, kTricky + sizeof kTricky - 1)},
        {"NUM.TXT", Bytes(kNumbers, kNumbers + sizeof kNumbers - 1)},
        {"MIX.TXT", Bytes(kMixed, kMixed + sizeof kMixed - 1)},
    };
    // IN.TXT is read twice, by INPUT # into S.TXT and by LINE INPUT # into L.TXT, so three inputs
    // give four outputs.
    auto ref = testing::runPcbasicSoftLinefeed(
        "10 OPEN \"I\",#1,\"IN.TXT\": OPEN \"O\",#2,\"S.TXT\"\n"
        "20 IF EOF(1) THEN 50\n"
        "30 INPUT #1, A$: WRITE #2, A$: GOTO 20\n"
        "50 CLOSE\n"
        "60 OPEN \"I\",#1,\"NUM.TXT\": OPEN \"O\",#2,\"N.TXT\"\n"
        "70 IF EOF(1) THEN 100\n"
        "80 INPUT #1, A!: WRITE #2, A!: GOTO 70\n"
        "100 CLOSE\n"
        "110 OPEN \"I\",#1,\"IN.TXT\": OPEN \"O\",#2,\"L.TXT\"\n"
        "120 IF EOF(1) THEN 150\n"
        "130 LINE INPUT #1, A$: WRITE #2, A$: GOTO 120\n"
        "150 CLOSE\n"
        "160 OPEN \"I\",#1,\"MIX.TXT\": OPEN \"O\",#2,\"X.TXT\"\n"
        "170 IF EOF(1) THEN 200\n"
        "180 INPUT #1, A$, B!, C%: WRITE #2, A$, B!, C%: GOTO 170\n"
        "200 CLOSE\n",
        inputs);
    ASSERT_EQ(ref.size(), 4u);
    for (const auto& [name, bytes] : inputs) tree.file(name, str(bytes));

    // Follows the BASIC loops: the end of file is tested before each round, one round reads a full
    // set of items and writes them as one line. The files are closed before the output is read
    // back, so that it is complete.
    auto readBack = [&](const char* in, const char* out, auto readItems) {
        files.open(1, "I", in);
        files.open(2, "O", out);
        while (!files.eof(1)) {
            std::vector<FileItem> items = readItems();
            files.write(2, items);
        }
        files.closeAll();
        return tree.read(out);
    };
    EXPECT_EQ(
        readBack("IN.TXT", "S.TXT", [&] { return std::vector<FileItem>{files.inputString(1)}; }),
        str(ref["S.TXT"]));
    EXPECT_EQ(
        readBack("NUM.TXT", "N.TXT", [&] { return std::vector<FileItem>{files.inputReal(1)}; }),
        str(ref["N.TXT"]));
    EXPECT_EQ(
        readBack("IN.TXT", "L.TXT", [&] { return std::vector<FileItem>{files.lineInput(1)}; }),
        str(ref["L.TXT"]));
    EXPECT_EQ(readBack("MIX.TXT", "X.TXT",
                       [&] {
                           // Each item built in place, in reading order.
                           std::vector<FileItem> v;
                           v.reserve(3);
                           // Each call moves the read position of file 1, so these three must stay
                           // in the order string, real, integer in which the line holds them.
                           v.emplace_back(files.inputString(1));
                           v.emplace_back(files.inputReal(1));
                           v.emplace_back(files.inputInteger(1));
                           return v;
                       }),
              str(ref["X.TXT"]));
}

}  // namespace
}  // namespace korv
