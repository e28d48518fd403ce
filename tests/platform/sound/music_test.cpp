// The music-string parser: lengths, pitches and errors worked out by hand from the rules
// (a note lasts (240 / T) / L seconds, dots multiply by 1.5, O2 A is 440 Hz).
#include "sound/music.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "support/pcbasic.h"

namespace korv {
namespace {

// What one parse leaves behind: the tones in the order they were emitted, gaps and rests included,
// and the settings the next string would start from.
struct Parsed {
    std::vector<Tone> tones;
    MusicState state;
};

// The state comes in by value, so a caller's copy stays as it was and the result is read from
// Parsed. A fault throws out of here and takes the collected tones with it.
Parsed parse(const std::string& music, MusicState state = {}, const MusicVariables& vars = {}) {
    Parsed p{{}, state};
    ErrorContext errors;
    parseMusic(music, p.state, vars, errors, [&](const Tone& t) { p.tones.push_back(t); });
    return p;
}

// Gives 0 when the string is accepted. Only RuntimeError is caught, so an exception of another
// type, such as out_of_range from a map lookup, fails the test instead of passing for a BASIC
// error.
int errorOf(const std::string& music, const MusicVariables& vars = {}) {
    try {
        parse(music, {}, vars);
    } catch (const RuntimeError& e) {
        return e.code;
    }
    return 0;
}

struct LengthCase {
    const char* music;
    double seconds;
};

// ML makes a note fill its whole length, so each string must give exactly one tone and its
// duration can be checked directly.
TEST(Music, LegatoNoteLengths) {
    const LengthCase cases[] = {
        {"ML C", 0.5},      // T120 L4: (240 / 120) / 4
        {"ML C.", 0.75},    // one dot: x 1.5
        {"ML C..", 1.125},  // two dots: x 2.25
        {"ML C8", 0.25},    // length after the letter
        {"ML C0", 0.5},     // length 0 keeps L
        {"ML L8 C", 0.25},
        {"ML L 1 6 C", 0.125},  // blanks between digits
        {"ML T60 C", 1.0},
        {"ML T255 L1 C", 240.0 / 255.0},
        {"ML L64 C", 2.0 / 64.0},
        {"ML N34", 0.5},
        {"ML N34.", 0.75},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.music);
        ASSERT_EQ(p.tones.size(), 1u) << c.music;
        EXPECT_NEAR(p.tones[0].seconds, c.seconds, 1e-9) << c.music;
    }
}

// A note that is not legato comes out as two tones, the second with frequency 0, and together they
// last the full length. MS T60 C. lasts (240 / 60) / 4 x 1.5 = 1.5 s, split into 1.125 and 0.375.
TEST(Music, ArticulationSplitsNoteAndGap) {
    struct Case {
        const char* music;
        double sound, gap;
    } cases[] = {
        {"C", 0.4375, 0.0625},  // MN by default: 7/8 of 0.5 s
        {"MN C", 0.4375, 0.0625},
        {"MS C", 0.375, 0.125},  // 3/4
        {"MS T60 C.", 1.125, 0.375},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.music);
        ASSERT_EQ(p.tones.size(), 2u) << c.music;
        EXPECT_NEAR(p.tones[0].seconds, c.sound, 1e-9) << c.music;
        EXPECT_GT(p.tones[0].frequency, 0) << c.music;
        EXPECT_EQ(p.tones[1].frequency, 0) << c.music;
        EXPECT_NEAR(p.tones[1].seconds, c.gap, 1e-9) << c.music;
    }
}

// N counts semitones from 1 at O0 C, so O2 A is 2 x 12 + 9 + 1 = 34 and O6 B is 84. Sharps and
// flats that name the same key must give the same frequency.
TEST(Music, Pitches) {
    const std::pair<const char*, double> cases[] = {
        {"O2 A", 440.0},     {"O3 C", 523.2511},  // three semitones above O2 A
        {"O0 C", 65.4064},                        // 440 x 2^(-33/12)
        {"O6 B", 7902.1328},                      // 440 x 2^(50/12)
        {"A", 1760.0},                            // default octave 4
        {"O2 A#", 466.1638}, {"O2 A+", 466.1638}, {"O2 B-", 466.1638},
        {"O2 D-", 277.1826}, {"o2 a", 440.0},  // lower case
        {"O6 > A", 7040.0},                    // > stops at octave 6
        {"O0 < A", 110.0},                     // < stops at octave 0
        {"O3 < A", 440.0},   {"O1 > A", 440.0},   {"N34", 440.0},
        {"N1", 65.4064},     {"N84", 7902.1328},
    };
    for (const auto& [music, hz] : cases) {
        Parsed p = parse(std::string("ML ") + music);
        ASSERT_EQ(p.tones.size(), 1u) << music;
        EXPECT_NEAR(p.tones[0].frequency, hz, 1e-3) << music;
    }
}

TEST(Music, RestsAndPauses) {
    Parsed n0 = parse("N0");  // a rest has no gap even in MN
    ASSERT_EQ(n0.tones.size(), 1u);
    EXPECT_EQ(n0.tones[0].frequency, 0);
    EXPECT_NEAR(n0.tones[0].seconds, 0.5, 1e-9);

    // P0 emits nothing, so four commands give three tones. P8. is (240 / 120) / 8 x 1.5 = 0.375 s.
    Parsed p = parse("P4 P8. P0 P2");
    ASSERT_EQ(p.tones.size(), 3u);
    EXPECT_NEAR(p.tones[0].seconds, 0.5, 1e-9);
    EXPECT_NEAR(p.tones[1].seconds, 0.375, 1e-9);
    EXPECT_NEAR(p.tones[2].seconds, 1.0, 1e-9);
    for (const Tone& t : p.tones) EXPECT_EQ(t.frequency, 0);
}

TEST(Music, StateCarriesOverToTheNextString) {
    // The later ML replaces MS, hence articulation 1.0, while MB stays in force because ML does
    // not touch the background setting.
    Parsed p = parse("O3 L8 T60 MS MB; ML");
    EXPECT_EQ(p.state.octave, 3);
    EXPECT_EQ(p.state.length, 8);
    EXPECT_EQ(p.state.tempo, 60);
    EXPECT_EQ(p.state.articulation, 1.0);
    EXPECT_TRUE(p.state.background);
    // A single tone shows that ML carried over too; the default MN would have added a gap.
    Parsed q = parse("A", p.state);
    ASSERT_EQ(q.tones.size(), 1u);
    EXPECT_NEAR(q.tones[0].frequency, 880.0, 1e-6);
    EXPECT_NEAR(q.tones[0].seconds, 0.5, 1e-9);  // (240 / 60) / 8
    EXPECT_FALSE(parse("MB MF").state.background);
}

TEST(Music, SubstringsAndNumericVariables) {
    // The second key is three raw bytes, a reference placed straight after X with no semicolon to
    // end it.
    std::map<std::string, std::string> strings{{"A$", "ML O2 A"}, {"\x03\x10\x20", "B"}};
    std::map<std::string, double> numbers{{"I", 3}, {"T%", 60}, {"N", 33.6}};
    MusicVariables vars{[&](const std::string& n) { return strings.at(n); },
                        [&](const std::string& n) { return numbers.at(n); }};

    // ML carries out of the substring along with the octave, so C has no gap and the count stays
    // at two.
    Parsed x = parse("XA$;C", {}, vars);
    ASSERT_EQ(x.tones.size(), 2u);  // A, then C of octave 2 (the substring changed it)
    EXPECT_NEAR(x.tones[0].frequency, 440.0, 1e-6);
    EXPECT_NEAR(x.tones[1].frequency, 261.6256, 1e-3);

    // The length 10 is seven characters up to X plus the three bytes of the reference.
    Parsed ref = parse(std::string("ML O2 X\x03\x10\x20", 10), {}, vars);
    ASSERT_EQ(ref.tones.size(), 1u);
    EXPECT_NEAR(ref.tones[0].frequency, 493.8833, 1e-3);

    Parsed num = parse("ML O=I; T=T%; N=N;", {}, vars);  // N rounds 33.6 to 34
    EXPECT_EQ(num.state.octave, 3);
    EXPECT_EQ(num.state.tempo, 60);
    ASSERT_EQ(num.tones.size(), 1u);
    EXPECT_NEAR(num.tones[0].frequency, 440.0, 1e-6);
}

TEST(Music, BadStringsAreError5) {
    const char* bad[] = {"O7", "O-1", "O",   "L0",  "L65", "T31", "T256", "N85",
                         "P",  "P65", "P0.", "A65", "E#",  "B+",  "C-",   "F-",
                         "H",  "MX",  "M",   "V10", "X",   "XA$", "X1;",  "O=;"};
    // L65, T256 and N85 are each one past a value accepted in the tests above. P0. is refused
    // although plain P0 is allowed.
    for (const char* m : bad) EXPECT_EQ(errorOf(m), err::illegalFunctionCall) << m;
    // Without the caller's lookups a variable cannot be read.
    EXPECT_EQ(errorOf("XA$;"), err::illegalFunctionCall);
    EXPECT_EQ(errorOf("O=I;"), err::illegalFunctionCall);
}

// The same strings in the reference interpreter: which of them it refuses with error 5.
TEST(Music, AcceptsAndRefusesWhatTheReferenceInterpreterDoes) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "pcbasic not installed";
    const std::vector<std::string> strings = {
        "O7",  "O-1", "L0",  "L65", "T31",  "T256",     "N85", "P",   "P65",  "P0.",
        "A65", "E#",  "B+",  "C-",  "F-",   "H",        "MX",  "V10", "X",    "O=;",
        "C0",  "P0",  "A64", "N0",  "O6>C", "<<<<<<<C", "A#",  "B-",  "C#",   "D-",
        "G+",  "MS",  "ML",  "MN",  "C...", "L 1 6 C",  "P8.", "o2a", "N 3 4"};
    std::string program =
        "10 ON ERROR GOTO 100\n20 OPEN \"OUT.TXT\" FOR OUTPUT AS #1\n"
        "30 READ M$: IF M$=\"END\" THEN CLOSE: GOTO 65000\n"
        "40 E=0: PLAY \"MB T255 L64 \" + M$\n50 PRINT #1, E\n60 GOTO 30\n"
        "100 E=ERR: RESUME NEXT\n";
    for (size_t i = 0; i < strings.size(); ++i) {
        // The numbers must stay below 999, where the END marker stops the loop, and the strings
        // must not contain a quotation mark.
        program += std::to_string(200 + i) + " DATA \"" + strings[i] + "\"\n";
    }
    program += "999 DATA \"END\"\n";
    auto files = testing::runPcbasic(program);
    ASSERT_TRUE(files.count("OUT.TXT"));
    std::istringstream out(std::string(files["OUT.TXT"].begin(), files["OUT.TXT"].end()));
    for (const std::string& m : strings) {
        // Starts at -1 because 0 is a real answer, meaning that the string was accepted.
        int expected = -1;
        out >> expected;
        EXPECT_EQ(errorOf("MB T255 L64 " + m), expected) << m;
    }
}

// Uses parseMusic directly, since parse would lose its tones when the error is thrown. C and D
// give one tone each under ML, H faults, and E is never reached. The location set in the context
// must arrive in the exception.
TEST(Music, NotesBeforeAFaultAreAlreadyEmitted) {
    std::vector<Tone> tones;
    MusicState state;
    ErrorContext errors;
    errors.location = 42;
    try {
        parseMusic("ML C D H E", state, {}, errors, [&](const Tone& t) { tones.push_back(t); });
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::illegalFunctionCall);
        EXPECT_EQ(e.location, 42);
    }
    EXPECT_EQ(tones.size(), 2u);
}

// Each lookup of M$ returns a string that asks for M$ again, so the parser has to end the nesting
// itself, with a BASIC error instead of endless recursion.
TEST(Music, SelfReferringSubstringRunsOutOfMemory) {
    MusicVariables vars{[](const std::string&) { return std::string("C XM$;"); }, {}};
    EXPECT_EQ(errorOf("XM$;", vars), err::outOfMemory);
}

}  // namespace
}  // namespace korv
