/*
 * Turns a string of music commands into tones, handing each to emit as soon as it is worked out. A
 * single pass reads one command letter at a time; its handler consumes the argument that follows
 * and either changes the MusicState or computes a frequency and duration from it. An X command
 * runs a nested parser over another string with the same state, so settings made there carry on
 * after it returns. An error stops the parse midway, with earlier tones already emitted and
 * earlier state changes in place.
 */
#include "sound/music.h"

#include <cctype>
#include <cmath>

namespace korv {

namespace {

// X strings may name strings that name strings; one that names itself would never end,
// so nesting deeper than this runs out of memory as the interpreter's stack did.
constexpr int maxNesting = 32;

// Semitone above C of the letters A..G.
constexpr int semitoneOf[7] = {9, 11, 0, 2, 4, 5, 7};

// Together with flatAllowed this keeps a letter's semitone within 0..11, so a note cannot leave
// its octave: B (11) cannot rise and C (0) cannot fall.
bool sharpAllowed(char letter) {
    return letter != 'E' && letter != 'B';
}
bool flatAllowed(char letter) {
    return letter != 'C' && letter != 'F';
}

class MusicParser {
  public:
    // Keeps the text as a view and the state, variables, errors and emit by reference, so all of
    // them must outlive the parser.
    MusicParser(std::string_view text, MusicState& state, const MusicVariables& variables,
                const ErrorContext& errors, const std::function<void(const Tone&)>& emit, int depth)
        : text_(text),
          state_(state),
          vars_(variables),
          errors_(errors),
          emit_(emit),
          depth_(depth) {}

    void run() {
        for (int c = next(); c >= 0; c = next()) command(static_cast<char>(std::toupper(c)));
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    MusicState& state_;
    const MusicVariables& vars_;
    const ErrorContext& errors_;
    const std::function<void(const Tone&)>& emit_;
    int depth_;

    [[noreturn]] void fail() const { errors_.raise(err::illegalFunctionCall); }

    // Blanks separate nothing in a music string; only the space counts as a blank.
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    // Moves past blanks even though it consumes nothing else. Bytes come back as 0..255, so -1 can
    // only mean the end.
    int peek() {
        skipBlanks();
        return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
    }
    int next() {
        int c = peek();
        if (c >= 0) ++pos_;
        return c;
    }
    // c must be a capital or a symbol, since only the text's side is upper-cased. On a mismatch
    // nothing but blanks is consumed.
    bool take(char c) {
        int p = peek();
        if (p < 0 || std::toupper(p) != c) return false;
        ++pos_;
        return true;
    }
    bool digitNext() {
        int p = peek();
        return p >= '0' && p <= '9';
    }

    void command(char c) {
        switch (c) {
            case ';':
                break;
            case 'X':
                substring();
                break;
            case 'N':
                numberedNote();
                break;
            case 'L':
                state_.length = numberIn(1, 64);
                break;
            case 'T':
                state_.tempo = numberIn(32, 255);
                break;
            case 'O':
                state_.octave = numberIn(0, 6);
                break;
            case '>':
                // Stops at octave 6 without an error, whereas O7 fails in numberIn.
                state_.octave = std::min(6, state_.octave + 1);
                break;
            case '<':
                state_.octave = std::max(0, state_.octave - 1);
                break;
            case 'P':
                pause();
                break;
            case 'M':
                mode();
                break;
            default:
                if (c >= 'A' && c <= 'G') {
                    letterNote(c);
                } else {
                    fail();
                }
        }
    }

    void substring() {
        if (!vars_.stringValue) fail();
        std::string sub = vars_.stringValue(variableReference());
        // The outer string runs at depth 0, so 32 nested levels may run and an X inside the
        // deepest raises the error.
        if (depth_ >= maxNesting) errors_.raise(err::outOfMemory);
        MusicParser(sub, state_, vars_, errors_, emit_, depth_ + 1).run();
    }

    // A name ended by ";", or a 3-byte reference (its first byte is a type code 0..8).
    std::string variableReference() {
        int c = peek();
        if (c < 0) fail();
        if (c <= 8) {
            if (pos_ + 3 > text_.size()) fail();
            // Copied raw, without skipping blanks, and no closing ";" is expected.
            std::string ref(text_.substr(pos_, 3));
            pos_ += 3;
            return ref;
        }
        // The loop reads text_ directly, not through peek, so a blank ends the name: "A B;" stops
        // after A and fails for want of the ";".
        std::string name;
        if (!std::isalpha(c)) fail();
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
        }
        if (pos_ < text_.size() &&
            std::string_view("$%!#").find(text_[pos_]) != std::string::npos) {
            name += text_[pos_++];
        }
        if (!take(';')) fail();
        return name;
    }

    // A command's argument: digits, or "=" and a numeric variable; an optional sign.
    int number() {
        int sign = take('-') ? -1 : 1;
        if (sign > 0) take('+');
        long value = 0;
        if (take('=')) {
            if (!vars_.numberValue) fail();
            double v = std::round(vars_.numberValue(variableReference()));
            // The negated test also catches NaN, and it precedes the cast because an out-of-range
            // double has no defined long value.
            if (!(v >= -32768.0 && v <= 32767.0)) errors_.raise(err::overflow);
            value = static_cast<long>(v);
        } else if (digitNext()) {
            value = digits();
        } else {
            fail();
        }
        return static_cast<int>(sign * value);
    }
    int numberIn(int low, int high) {
        int n = number();
        if (n < low || n > high) fail();
        return n;
    }
    // Literal digits (blanks between them allowed), saturating far above any valid value.
    long digits() {
        long value = 0;
        while (digitNext()) value = std::min(100000L, value * 10 + (text_[pos_++] - '0'));
        return value;
    }

    // Dots after a note or pause: each multiplies its length by 1.5.
    double dotted(double wholeNotes) {
        while (take('.')) wholeNotes *= 1.5;
        return wholeNotes;
    }
    // A whole note is four beats of 60 / tempo seconds: at tempo 120 a quarter note lasts 0.25 *
    // 240 / 120 = 0.5 s.
    double seconds(double wholeNotes) const { return wholeNotes * 240.0 / state_.tempo; }

    void sounding(double frequency, double secs) {
        // The silence fills the rest of the note, so the beat is kept: 0.5 s at 7/8 gives 0.4375 s
        // of tone and 0.0625 s of gap.
        emit_(Tone{frequency, secs * state_.articulation});
        if (state_.articulation < 1.0) emit_(Tone{0, secs * (1.0 - state_.articulation)});
    }

    void numberedNote() {
        int n = numberIn(0, 84);
        double secs = seconds(dotted(1.0 / state_.length));
        if (n == 0) {
            // N0 is a rest of the current length, dots included.
            emit_(Tone{0, secs});
        } else {
            sounding(noteFrequency(n), secs);
        }
    }

    void letterNote(char letter) {
        int semitone = semitoneOf[letter - 'A'];
        // The accidental is read before the length digits, as in C#8.
        if (take('#') || take('+')) {
            if (!sharpAllowed(letter)) fail();
            ++semitone;
        } else if (take('-')) {
            if (!flatAllowed(letter)) fail();
            --semitone;
        }
        double whole = 1.0 / state_.length;
        if (digitNext()) {
            long length = digits();
            if (length > 64) fail();
            if (length > 0) whole = 1.0 / length;  // a length of 0 keeps the L length
        }
        // A in octave 2 gives 2 * 12 + 9 + 1 = 34, which noteFrequency maps to 440 Hz. Octaves
        // 0..6 span 1..84, the same numbers N takes.
        sounding(noteFrequency(state_.octave * 12 + semitone + 1), seconds(dotted(whole)));
    }

    void pause() {
        // Unlike N, L, T and O, a pause takes literal digits only, with no sign and no "="
        // variable.
        if (!digitNext()) fail();
        long length = digits();
        if (length > 64) fail();
        if (length == 0) {
            if (peek() == '.') fail();
            return;  // P0 is no pause at all
        }
        emit_(Tone{0, seconds(dotted(1.0 / length))});
    }

    void mode() {
        // A lone M at the end gets -1 from next, matches no case and fails.
        switch (std::toupper(next())) {
            case 'N':
                state_.articulation = 7.0 / 8.0;
                break;
            case 'L':
                state_.articulation = 1.0;
                break;
            case 'S':
                state_.articulation = 3.0 / 4.0;
                break;
            case 'F':
                // Only recorded here; the parser emits the same tones either way.
                state_.background = false;
                break;
            case 'B':
                state_.background = true;
                break;
            default:
                fail();
        }
    }
};

}  // namespace

// n counts semitones, 12 to the octave: 34 gives 440 Hz and 46 gives 880 Hz.
double noteFrequency(int n) {
    return 440.0 * std::pow(2.0, (n - 34) / 12.0);
}

void parseMusic(std::string_view music, MusicState& state, const MusicVariables& variables,
                const ErrorContext& errors, const std::function<void(const Tone&)>& emit) {
    MusicParser(music, state, variables, errors, emit, 0).run();
}

}  // namespace korv
