// Number texts checked against worked examples of the BASIC run time and, line by
// line, against the reference interpreter running the same values.
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/runtime_error.h"
#include "support/pcbasic.h"

namespace korv {
namespace {

struct TextCase {
    float value;
    const char* text;
};

TEST(NumberText, WorkedExamples) {
    // Seven digits are the limit for plain notation. 9999999 fits, while 1e7 needs eight and takes
    // an exponent. Small values follow the same count after the point: .0000001 has seven places
    // and stays plain, but .01234567 would need eight and becomes 1.234567E-02. The first
    // character is the sign position, blank unless the value is negative.
    const TextCase cases[] = {
        {9999999.0f, " 9999999"},
        {12345678.0f, " 1.234568E+07"},
        {1e7f, " 1E+07"},
        {1234567.8f, " 1234568"},
        {2.0f / 3.0f, " .6666667"},
        {.0000001f, " .0000001"},
        {1e-8f, " 1E-08"},
        {.01234567f, " 1.234567E-02"},
        {-.5f, "-.5"},
        {0.0f, " 0"},
        {5.0f, " 5"},
        {-32768.0f, "-32768"},
        {1.5e-20f, " 1.5E-20"},
        {-2.5e12f, "-2.5E+12"},
        {100.0f, " 100"},
        {.1f, " .1"},
        {123.456f, " 123.456"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, PrintAddsOneBlank) {
    EXPECT_EQ(printedNumber(-.5f), "-.5 ");
    // The added blank comes after the number; the one in front is the sign position.
    EXPECT_EQ(printedNumber(9999999.0f), " 9999999 ");
}

// The text is the whole output, including literal characters of the pattern and any % that marks a
// value too wide for its field.
struct UsingCase {
    const char* pattern;
    float value;
    const char* text;
};

TEST(PrintUsing, WorkedExamples) {
    // A value that does not fit is written in full behind a %. The width is judged after rounding:
    // 99.5 in ## becomes 100 and overflows. A minus sign takes up a place, so -12 needs three, and
    // -.5 in #.## gives up its leading zero to fit. The sign survives rounding to zero, which
    // makes -.004 in # two characters wide. An underscore turns the next # into plain text.
    const UsingCase cases[] = {
        {"##.##", .5f, " 0.50"},
        {".##", .5f, ".50"},
        {"##", -12.0f, "%-12"},
        {"###", 1234.0f, "%1234"},
        {"##", 5.0f, " 5"},
        {"###", 42.0f, " 42"},
        {"####.##", 3.14159f, "   3.14"},
        {"##", 99.5f, "%100"},
        {"#.##", .125f, "0.13"},
        {"x_#y##z", 5.0f, "x#y 5z"},
        {"+##", 5.0f, " +5"},
        {"##-", -5.0f, " 5-"},
        {"#,###", 1234.0f, "1,234"},
        {"#.##", -.5f, "-.50"},
        {"#", -.004f, "%-0"},
        // Rounded as documented, also when no digit of the value lies above the last place.
        {"##", .5f, " 1"},
        {"#.##", .005f, "0.01"},
        {".##", .004f, ".00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printUsing(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(PrintUsing, PatternIsReusedForMoreValues) {
    // The third value starts the pattern again. Output then runs on through the literal text and
    // stops at the next field, which has no value left; hence the final B without a number.
    EXPECT_EQ(printUsing("A## B##", std::vector<float>{1, 2, 3}), "A 1 B 2A 3 B");
}

TEST(PrintUsing, PatternWithoutFieldIsIllegal) {
    // An escaped # and a point without a # beside it do not count as fields, so these patterns
    // could never use up a value.
    for (const char* p : {"", "abc", "_#", "x.y"}) {
        try {
            printUsing(p, 1.0f);
            ADD_FAILURE() << p;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, err::illegalFunctionCall);
        }
    }
}

TEST(PrintUsing, TextOfAPatternWithoutField) {
    // Written before the error 5 (the reference writes "abc" then fails).
    struct Case {
        // As soon as the pattern holds a field the result is empty, even with text in front of it,
        // as in a#. A final underscore has nothing to escape and stays as it is.
        const char* pattern;
        const char* text;
    } cases[] = {{"abc", "abc"}, {"a_#b", "a#b"}, {"x_", "x_"}, {"", ""},
                 {"x.y", "x.y"}, {"##", ""},      {"a#", ""}};
    for (const auto& c : cases) EXPECT_EQ(usingTextWithoutField(c.pattern), c.text) << c.pattern;
}

TEST(Val, RangeOfTheSingle) {
    // The largest value and 2^127 are about 1.01E31 apart, with their midpoint near
    // 1.701411784E38. So 1.70141178E38 rounds down and fits, while 1.7014118E38 rounds up and
    // overflows. Values that are too small give zero without an error.
    struct Case {
        const char* text;
        float value;  // ignored when the text overflows
        bool overflows;
    } cases[] = {
        // Read in double precision, rounded once when stored (the nearest singles).
        {"99999999999", 99999997952.0f, false},
        {"123456789", 123456792.0f, false},
        {"16777219", 16777220.0f, false},
        {"1.7014117E38", 0x1.fffffep126f, false},
        {"1.70141178E38", 0x1.fffffep126f, false},  // rounds down to the largest
        {"-1.70141178E38", -0x1.fffffep126f, false},
        {"1.7014118E38", 0, true},  // rounds up to 2^127, beyond
        {"2E38", 0, true},
        {"1e39", 0, true},
        {"-1e39", 0, true},
        {"1D39", 0, true},
        {"1e400", 0, true},
        {"1E-38", 1e-38f, false},
        {"2.9388E-39", 2.9388e-39f, false},
        {"2.93873E-39", 0.0f, false},  // below 2^-128, the smallest value
        {"1E-39", 0.0f, false},
        {"1E-400", 0.0f, false},
    };
    for (const auto& c : cases) {
        if (c.overflows) {
            try {
                val(c.text);
                ADD_FAILURE() << c.text;
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.code, err::overflow) << c.text;
            }
        } else {
            // The comparison is exact, so a result one unit off in the last place fails.
            EXPECT_EQ(val(c.text), c.value) << c.text;
        }
    }
}

TEST(Val, WorkedExamples) {
    // Blanks are skipped even between digits.
    EXPECT_EQ(val(" 1 0"), 10.0f);
    // Hex digits form a signed 16-bit integer: FFFF is 65535, which wraps to -1.
    EXPECT_EQ(val("&HFFFF"), -1.0f);
    EXPECT_EQ(val("&h1f"), 31.0f);
    // An ampersand without a letter means octal: 1 * 8 + 7 = 15.
    EXPECT_EQ(val("&17"), 15.0f);
    EXPECT_EQ(val("&O17"), 15.0f);  // the reference interpreter fails on &O; the manuals allow it
    EXPECT_EQ(val("-2.5D2"), -250.0f);
    EXPECT_EQ(val("1e3"), 1000.0f);
    // An exponent letter without digits after it is ignored and the number before it stands.
    EXPECT_EQ(val(".5E"), .5f);
    EXPECT_EQ(val("12AB"), 12.0f);
    EXPECT_EQ(val("abc"), 0.0f);
    EXPECT_EQ(val(""), 0.0f);
    EXPECT_EQ(val("E5"), 0.0f);  // no digits before the exponent: nothing parsed (the
                                 // reference interpreter returns a tiny garbage value)
}

// --- against the reference interpreter ---------------------------------------------

std::vector<std::string> outputLines(const std::string& program) {
    // Runs the program and splits its OUT.TXT at CR LF. If the file is missing the list is empty,
    // which the callers' size checks turn into a failure. Anything after the last CR LF is left
    // out.
    auto files = testing::runPcbasic(program);
    std::vector<std::string> lines;
    auto it = files.find("OUT.TXT");
    if (it == files.end()) return lines;
    std::string text(it->second.begin(), it->second.end());
    size_t start = 0;
    for (size_t e; (e = text.find("\r\n", start)) != std::string::npos; start = e + 2)
        lines.push_back(text.substr(start, e - start));
    return lines;
}

// Literal texts of singles over a wide range of digits and exponents.
std::vector<std::string> literals() {
    // Hand-picked values around the points where the notation or the rounding changes; the
    // generated ones below add breadth.
    std::vector<std::string> out = {
        "0",        "1",     "-1",        ".5",        "9999999",   "12345678",  "1E7",   "1E-7",
        ".0000001", "1E-8",  "1234567.8", ".01234567", "999999.95", "9999999.5", "32767", "-32768",
        "1.5",      "2.675", "0.125",     "-0.125",    "99.95",     "1E38",      "2E-38"};
    // The seed is fixed, so each run tests the same literals and a failure can be repeated. The
    // unsigned product wraps by definition, and the shift by 8 discards the low bits, which repeat
    // quickly in such a generator.
    unsigned seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        // One to eight digits: eight is one more than the output shows, so rounding is exercised
        // too.
        int digits = 1 + (seed >> 8) % 8;
        seed = seed * 1103515245u + 12345u;
        // Gives -12 to 12. The cast must come before the subtraction, which would otherwise wrap
        // in unsigned arithmetic.
        int exponent = static_cast<int>((seed >> 8) % 25) - 12;
        std::string m;
        for (int k = 0; k < digits; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The first digit is 1 to 9, so the value is never zero.
            m += static_cast<char>('0' + (k == 0 ? 1 + (seed >> 8) % 9 : (seed >> 8) % 10));
        }
        // Digits 273 with exponent 4 become 2.73E4. A single digit gives a form such as 5.E4,
        // which is still a valid number.
        out.push_back((i % 3 == 0 ? "-" : "") + m.substr(0, 1) + "." + m.substr(1) + "E" +
                      std::to_string(exponent));
    }
    return out;
}

// Number 10 leaves room for an error trap before it and for the test lines from 20 on.
std::string openLine() {
    return "10 OPEN \"O\",#1,\"OUT.TXT\"\n";
}

TEST(NumberTextReference, PrintMatchesInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "reference interpreter not installed";
    auto values = literals();
    std::ostringstream prog;
    prog << openLine();
    int line = 20;
    // One program line and one output line for each value, so both lists share an index.
    for (const auto& v : values) prog << line++ << " X! = " << v << ": PRINT #1, X!\n";
    prog << line << " CLOSE\n";
    auto lines = outputLines(prog.str());
    ASSERT_EQ(lines.size(), values.size());
    // The value comes from strtof and not from val, so a mismatch points to the printing and not
    // to the reading.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(printedNumber(std::strtof(values[i].c_str(), nullptr)), lines[i]) << values[i];
}

// The reference interpreter shows 0 for a value whose first digit lies just below the
// field's last place (PRINT USING "##"; .5 gives " 0"), where the manuals round it.
bool belowLastPlace(const std::string& pattern, float x) {
    // Counts the # signs after the point. Without a point the start index wraps to 0, but the loop
    // condition then fails at once and places stays 0.
    size_t point = pattern.find('.');
    int places = 0;
    for (size_t i = point + 1;
         point != std::string::npos && i < pattern.size() && pattern[i] == '#'; ++i)
        ++places;
    double unit = std::pow(10.0, -places);
    // For #.## the unit is .01, so .004 is in the range. For ## the unit is 1: .5 and .125 are in
    // it, but .004 is below a tenth of the unit and is still compared.
    return std::fabs(x) < unit && std::fabs(x) >= unit / 10;
}

TEST(PrintUsingReference, PatternsMatchInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "reference interpreter not installed";
    const char* patterns[] = {"##",      "###",  "####.##",   "#.##",   ".##",    "##.#", "+###.#",
                              "###.##-", "###+", "#,###,###", "x ## y", "##.###", "#",    "+.##"};
    const char* values[] = {"0",       "5",     "-5",      ".5",    "-.5",     "12.345",
                            "-12.345", "99.5",  "999.995", "1234",  "-1234.5", "1E10",
                            ".004",    "-.004", "1234567", "0.125", "2.675",   "9.999"};
    std::ostringstream prog;
    prog << openLine();
    int line = 20;
    for (const char* p : patterns)
        for (const char* v : values)
            prog << line++ << " X! = " << v << ": PRINT #1, USING \"" << p << "\"; X!\n";
    prog << line << " CLOSE\n";
    auto lines = outputLines(prog.str());
    // 14 patterns times 18 values give 252 lines; with any other count the pairing below would be
    // wrong.
    ASSERT_EQ(lines.size(), std::size(patterns) * std::size(values));
    size_t k = 0;
    for (const char* p : patterns)
        for (const char* v : values) {
            // The index must advance before the skip, or every later pair would be compared with
            // the wrong line.
            const std::string& expected = lines[k++];
            float x = std::strtof(v, nullptr);
            if (belowLastPlace(p, x)) continue;
            EXPECT_EQ(printUsing(p, x), expected) << '"' << p << "\" " << v;
        }
}

TEST(ValReference, MatchesInterpreter) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "reference interpreter not installed";
    const char* texts[] = {" 1 0",
                           "&HFFFF",
                           "&H7FFF",
                           "&h10",
                           "&17",
                           "1E3",
                           "-2.5D2",
                           "  -  3",
                           ".5E",
                           "12AB",
                           "+7",
                           "abc",
                           "",
                           "1.5E-3",
                           "  12  .  5",
                           "1E40",
                           "-1E40",
                           "3.14159",
                           "1e+2x",
                           "--5",
                           "0.0000001",
                           "7E",
                           "99999999999",
                           "123456789",
                           "1.7014118E38",
                           "1.70141178E38",
                           "2E-39"};
    // With an error trap, as the program always runs: an overflow is error 6.
    std::ostringstream prog;
    // The trap has to be set before the first VAL, so it gets a number below that of the OPEN
    // line.
    prog << "5 ON ERROR GOTO 60000\n" << openLine();
    int line = 20;
    for (const char* t : texts) prog << line++ << " X! = VAL(\"" << t << "\"): PRINT #1, X!\n";
    // The GOTO keeps the normal end from running into the trap. RESUME NEXT continues with the
    // PRINT on the same line, so an overflowing text produces two output lines: the error and then
    // X!.
    prog << line << " CLOSE: GOTO 65000\n60000 PRINT #1, \"ERR\"; ERR: RESUME NEXT\n";
    auto lines = outputLines(prog.str());
    // More lines than texts are expected, because each overflow adds one.
    ASSERT_GE(lines.size(), std::size(texts));
    size_t k = 0;
    for (size_t i = 0; i < std::size(texts) && k < lines.size(); ++i) {
        std::string ours;
        try {
            ours = printedNumber(val(texts[i]));
        } catch (const RuntimeError& e) {
            // PRINT writes the word and then the number with its blanks, so error 6 must read "ERR
            // 6 " here as well.
            ours = "ERR" + printedNumber(static_cast<float>(e.code));
        }
        ASSERT_LT(k, lines.size()) << texts[i];
        EXPECT_EQ(ours, lines[k++]) << texts[i];
        if (ours.starts_with("ERR")) ++k;  // the PRINT after it shows the previous X!
    }
    // A surplus line would mean that the interpreter reported an error or wrote output that was
    // not matched above.
    EXPECT_EQ(k, lines.size());
}

}  // namespace
}  // namespace korv
