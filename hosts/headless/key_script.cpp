/*
 * Reads the text of a key script into groups of keys, and names single keys in the same notation.
 * The parser goes through the text once: it skips blanks and comments, takes one token by its
 * first character, and turns that into ScriptKey values which emit puts into the open group or
 * into groups of their own. HeadlessHost types one group for each wait, so the grouping decides
 * what the program gets at once. The first mistake throws ScriptError with its position, and no
 * part of the script is returned. The key and character tables serve both directions, from name to
 * key and back.
 */
#include "headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace korv {

ScriptError::ScriptError(int l, int c, const std::string& message)
    : std::runtime_error("line " + std::to_string(l) + ", column " + std::to_string(c) + ": " +
                         message),
      line(l),
      column(c) {}

namespace {

// repeatCount relies on this having five digits, and its message spells the number out, so the
// three change together.
constexpr int maxRepeat = 10000;

struct Named {
    const char* name;
    PcKey key;
};

// Script names match without regard to case, but scriptToken writes them as spelled here. Each key
// stands here once, so that it has one name.
constexpr Named namedKeys[] = {
    {"Enter", PcKey::Enter},
    {"Esc", PcKey::Esc},
    {"Tab", PcKey::Tab},
    {"Backspace", PcKey::Backspace},
    {"Space", PcKey::Space},
    {"Ins", PcKey::Ins},
    {"Del", PcKey::Del},
    {"Home", PcKey::Home},
    {"End", PcKey::End},
    {"PgUp", PcKey::PgUp},
    {"PgDn", PcKey::PgDn},
    {"Up", PcKey::Up},
    {"Down", PcKey::Down},
    {"Left", PcKey::Left},
    {"Right", PcKey::Right},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F5", PcKey::F5},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"Keypad5", PcKey::Keypad5},
    {"KeypadMinus", PcKey::KeypadMinus},
    {"KeypadPlus", PcKey::KeypadPlus},
    {"KeypadStar", PcKey::KeypadStar},
    {"KeypadSlash", PcKey::KeypadSlash},
    {"KeypadEnter", PcKey::KeypadEnter},
    {"PrintScreen", PcKey::PrintScreen},
};

// The US layout's characters on the keys besides the letters, unshifted and shifted.
constexpr const char* plainCharacters = "`1234567890-=[]\\;',./";
// Position ties this string to plainCharacters: ';' and ':' are both at index 16 because they
// share a key. A character added to one needs its partner at the same place in the other.
constexpr const char* shiftedCharacters = "~!@#$%^&*()_+{}|:\"<>?";

// These bits travel in toggleLocks to HeadlessHost::type, which combines them with the keyflag
// masks, so they must equal keyflag::capsLock and keyflag::numLock.
constexpr uint8_t capsLockFlag = 0x40;
constexpr uint8_t numLockFlag = 0x20;

bool sameName(const std::string& a, const char* b) {
    // Comparing the sizes first keeps std::equal inside bs, and the casts are needed because
    // tolower is undefined for negative char values.
    std::string bs(b);
    return a.size() == bs.size() && std::equal(a.begin(), a.end(), bs.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The US-layout key that types character c: its unshifted character and whether Shift is
// needed.  Nothing for characters no key types.
std::optional<ScriptKey> keyForCharacter(char c) {
    // Searching std::string copies means a zero byte is not found, as the terminator is not part
    // of the string.
    const std::string plain = plainCharacters, shifted = shiftedCharacters;
    ScriptKey k;
    if (c == ' ') {
        k.key = PcKey::Space;
        return k;
    }
    k.key = PcKey::Char;
    if (c >= 'a' && c <= 'z') {
        k.unshifted = c;
    } else if (c >= 'A' && c <= 'Z') {
        k.unshifted = static_cast<char>(c - 'A' + 'a');
        k.shift = true;
    } else if (plain.find(c) != std::string::npos) {
        k.unshifted = c;
    } else if (size_t i = shifted.find(c); i != std::string::npos) {
        k.unshifted = plain[i];
        k.shift = true;
    } else {
        return std::nullopt;
    }
    return k;
}

// A parser serves for one run, since run moves the groups out. Positions in errors come from line_
// and column_, which advance keeps in step with pos_.
class Parser {
  public:
    explicit Parser(const std::string& text) : text_(text) {}

    std::vector<KeyGroup> run() {
        while (skipBlanksAndComments()) step();
        if (groupOpen_) throw ScriptError(groupLine_, groupColumn_, "'[' without ']'");
        return std::move(groups_);
    }

  private:
    // Only a reference, so the caller's string has to outlive the parser.
    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1, column_ = 1;
    bool groupOpen_ = false;
    // Where the open '[' stands, so that a missing ']' is reported there and not at the end of the
    // script.
    int groupLine_ = 0, groupColumn_ = 0;
    KeyGroup group_;
    std::vector<KeyGroup> groups_;

    bool atEnd() const { return pos_ >= text_.size(); }
    // Needs a character to be left; callers test atEnd first.
    char peek() const { return text_[pos_]; }
    bool blank(char c) const { return std::isspace(static_cast<unsigned char>(c)) != 0; }

    // The one place that moves pos_. Columns count bytes, and a tab counts as one.
    char advance() {
        char c = text_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        return c;
    }

    // False at the end of the script.
    bool skipBlanksAndComments() {
        while (!atEnd()) {
            if (blank(peek())) {
                advance();
            } else if (peek() == '#') {
                while (!atEnd() && peek() != '\n') advance();
            } else {
                return true;
            }
        }
        return false;
    }

    void step() {
        // Taken before anything is consumed, so that errors point at the start of the token.
        int line = line_, column = column_;
        if (peek() == '[') {
            advance();
            openGroup(line, column);
        } else if (peek() == ']') {
            advance();
            closeGroup(line, column);
        } else if (peek() == '"') {
            quotedText(line, column);
        } else {
            bareWord(line, column);
        }
    }

    void openGroup(int line, int column) {
        if (groupOpen_) throw ScriptError(line, column, "'[' inside a [ ] group");
        groupOpen_ = true;
        groupLine_ = line;
        groupColumn_ = column;
    }

    void closeGroup(int line, int column) {
        if (!groupOpen_) throw ScriptError(line, column, "']' without '['");
        groupOpen_ = false;
        // An empty [ ] adds no group, so it does not use up one of the program's waits.
        if (!group_.empty()) groups_.push_back(std::move(group_));
        // A moved-from vector has no promised contents, so it is cleared before the next group
        // fills it.
        group_.clear();
    }

    // Keys typed `times` times: inside a group they join it, outside each key is its own wait.
    void emit(const std::vector<ScriptKey>& keys, int times) {
        // The whole sequence repeats, not each key: "ab"*2 types a, b, a, b, as four groups
        // outside brackets and as four keys of one group inside.
        for (int n = 0; n < times; ++n) {
            for (const ScriptKey& k : keys) {
                if (groupOpen_) {
                    group_.push_back(k);
                } else {
                    groups_.push_back({k});
                }
            }
        }
    }

    void quotedText(int line, int column) {
        advance();  // the opening quote
        std::vector<ScriptKey> keys;
        for (;;) {
            if (atEnd()) throw ScriptError(line, column, "text without its closing '\"'");
            // The position of this character, so that one no key types is reported where it
            // stands, even deep inside a long text. A line break in the text is such a character.
            int cl = line_, cc = column_;
            char c = advance();
            if (c == '"') break;
            // A backslash escapes just a quote or another backslash; before anything else it is
            // typed as itself.
            if (c == '\\' && !atEnd() && (peek() == '"' || peek() == '\\')) c = advance();
            std::optional<ScriptKey> k = keyForCharacter(c);
            if (!k) throw ScriptError(cl, cc, "no key types this character");
            keys.push_back(*k);
        }
        // The repeat must touch the closing quote. After a blank, *3 would be read as a word of
        // its own.
        std::string rest = wordText();
        emit(keys, repeatCount(rest, line, column));
    }

    // The rest of a word, up to a blank, ']' or the end; the ']' is left for the next
    // step so that "[Right*4]" reads naturally.
    std::string wordText() {
        // A '#' does not end a word, so a comment starts only where a new token could.
        std::string w;
        while (!atEnd() && !blank(peek()) && peek() != ']') w += advance();
        return w;
    }

    // "" or "*N" after a token.
    int repeatCount(const std::string& suffix, int line, int column) {
        if (suffix.empty()) return 1;
        std::string digits = suffix.substr(1);
        // At most five digits keeps stoi within range. A malformed suffix becomes 0 and so gets
        // the same error as *0.
        bool number =
            suffix[0] == '*' && !digits.empty() && digits.size() <= 5 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        int n = number ? std::stoi(digits) : 0;
        if (n < 1 || n > maxRepeat)
            throw ScriptError(line, column, "a repeat is *N with N from 1 to 10000");
        return n;
    }

    void bareWord(int line, int column) {
        std::string word = wordText();
        // TOKEN*N: the last '*' that is not the token's first character.
        size_t star = word.rfind('*');
        std::string suffix;
        // A leading '*' is the character itself: * is one key, and **3 is that key three times.
        if (star != std::string::npos && star > 0) {
            suffix = word.substr(star);
            word.erase(star);
        }
        int times = repeatCount(suffix, line, column);
        // Device words are tried first because namedKey throws for a word it does not know.
        if (deviceWord(word, times, line, column)) return;
        emit({namedKey(word, line, column)}, times);
    }

    // NAME(N) or NAME(N,M) with whole numbers; nullopt when the word is not of that form.
    static std::optional<std::vector<int>> arguments(const std::string& word, const char* name) {
        const std::string open = std::string(name) + "(";
        // Something must stand between the brackets, so Mouse() is not of this form and ends up as
        // an unknown key name. So does Mouse(3, 4), because the blank ends the word before the
        // ')'.
        if (word.size() <= open.size() + 1 ||
            !sameName(word.substr(0, open.size()), open.c_str()) || word.back() != ')')
            return std::nullopt;
        std::vector<int> values;
        std::string inner = word.substr(open.size(), word.size() - open.size() - 1);
        size_t start = 0;
        for (;;) {
            const size_t comma = inner.find(',', start);
            std::string item =
                inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Counts the sign, so that the test below asks for one to six digits after it and stoi
            // cannot overflow.
            size_t digits = !item.empty() && item[0] == '-' ? 1 : 0;
            if (item.size() == digits || item.size() > digits + 6 ||
                !std::all_of(item.begin() + static_cast<long>(digits), item.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                return std::vector<int>{};  // malformed: the caller reports it
            values.push_back(std::stoi(item));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return values;
    }

    // The pointing-device tokens; false when the word is none of them.
    bool deviceWord(std::string word, int times, int line, int column) {
        using D = ScriptKey::Device;
        // Shift-Mouse(...) and the like: Shift is held while the device event arrives.
        bool shift = false;
        // The prefix comes off this function's own copy. When the word turns out to be no device,
        // bareWord still passes the full word to namedKey.
        if (word.size() > 6 && sameName(word.substr(0, 6), "Shift-")) {
            shift = true;
            word.erase(0, 6);
        }
        auto event = [shift](D d, int a, int b) {
            ScriptKey k;
            k.device = d;
            k.a = a;
            k.b = b;
            k.shift = shift;
            return k;
        };
        if (sameName(word, "Click") || sameName(word, "RightClick")) {
            const int bit = sameName(word, "Click") ? 1 : 2;
            // The repeat is done here and not by emit, so that presses and releases alternate.
            // Outside brackets each is a wait of its own: Click*2 makes four groups.
            for (int n = 0; n < times; ++n) {
                emit({event(D::mouseButtons, bit, 0)}, 1);
                emit({event(D::mouseButtons, 0, 0)}, 1);
            }
            return true;
        }
        struct Form {
            const char* name;
            D device;
            size_t count;
            int lowA, highA, lowB, highB;
        };
        // The limit of 3 for Stick and Trigger matters beyond this check:
        // HeadlessHost::plugDevices halves the number to index an array of two.
        const Form forms[] = {{"Mouse", D::mouseMove, 2, -32768, 32767, -32768, 32767},
                              {"Buttons", D::mouseButtons, 1, 0, 7, 0, 0},
                              {"Stick", D::stick, 2, 0, 3, 1, 254},
                              {"Trigger", D::trigger, 2, 0, 3, 0, 1}};
        for (const Form& f : forms) {
            std::optional<std::vector<int>> v = arguments(word, f.name);
            if (!v) continue;
            // The count is tested first, because malformed arguments come back as an empty vector
            // that must not be indexed.
            if (v->size() != f.count || (*v)[0] < f.lowA || (*v)[0] > f.highA ||
                (f.count == 2 && ((*v)[1] < f.lowB || (*v)[1] > f.highB)))
                throw ScriptError(line, column, std::string("bad arguments to ") + f.name + "( )");
            emit({event(f.device, (*v)[0], f.count == 2 ? (*v)[1] : 0)}, times);
            return true;
        }
        return false;
    }

    ScriptKey namedKey(std::string word, int line, int column) {
        ScriptKey mods;
        // Passes repeat until no prefix comes off, so the modifiers may stand in any order.
        for (bool stripped = true; stripped;) {
            stripped = false;
            for (auto [prefix, flag] :
                 {std::pair{"Shift-", &mods.shift}, std::pair{"Ctrl-", &mods.ctrl},
                  std::pair{"Alt-", &mods.alt}}) {
                size_t n = std::char_traits<char>::length(prefix);
                // At least one character must remain after the prefix, so Ctrl-- is Ctrl with the
                // '-' key.
                if (word.size() > n && sameName(word.substr(0, n), prefix)) {
                    *flag = true;
                    word.erase(0, n);
                    stripped = true;
                }
            }
        }
        bool modified = mods.shift || mods.ctrl || mods.alt;
        if (word.size() == 1) {
            std::optional<ScriptKey> k = keyForCharacter(word[0]);
            if (!k) throw ScriptError(line, column, "no key types this character");
            // Keys are named as the user names them: Alt-M is the M key, not Alt-Shift-m.
            bool letter = std::isalpha(static_cast<unsigned char>(word[0])) != 0;
            // For M alone the Shift from keyForCharacter stays. In Alt-M it is dropped, and
            // Alt-Shift-M brings it back through mods. Characters that are not letters keep
            // theirs, so Ctrl-! still holds Shift.
            k->shift = (letter && (mods.ctrl || mods.alt) ? false : k->shift) || mods.shift;
            k->ctrl = mods.ctrl;
            k->alt = mods.alt;
            return *k;
        }
        if (sameName(word, "CapsLock") || sameName(word, "NumLock")) {
            if (modified) throw ScriptError(line, column, "a lock key takes no Shift-/Ctrl-/Alt-");
            // The key itself stays unset: HeadlessHost::type flips the lock, reports the flags and
            // returns before it would type anything.
            mods.toggleLocks = sameName(word, "CapsLock") ? capsLockFlag : numLockFlag;
            return mods;
        }
        for (const Named& n : namedKeys) {
            if (sameName(word, n.name)) {
                mods.key = n.key;
                return mods;
            }
        }
        throw ScriptError(line, column, "unknown key name '" + word + "'");
    }
};

}  // namespace

std::vector<KeyGroup> parseKeyScript(const std::string& text) {
    return Parser(text).run();
}

// Gives an empty string for a key that has no name in the tables, which callers must expect.
std::string scriptToken(PcKey key, char unshifted, KeyModifiers mods) {
    std::string name;
    if (key == PcKey::Char) {
        // Letters with Ctrl or Alt are named by their key: Alt-M.
        const bool letter = unshifted >= 'a' && unshifted <= 'z';
        name = std::string(
            1, letter && (mods.ctrl || mods.alt) ? static_cast<char>(unshifted - 32) : unshifted);
        if (mods.shift && !mods.ctrl && !mods.alt) {
            // A shifted character is typed as itself: A, !, ...
            const std::string plain = plainCharacters, shifted = shiftedCharacters;
            if (unshifted >= 'a' && unshifted <= 'z')
                return std::string(1, static_cast<char>(unshifted - 32));
            // The same index in the other string gives the character: '1' becomes '!'. One that is
            // not in the table falls through and gets a Shift- prefix instead.
            if (size_t i = plain.find(unshifted); i != std::string::npos)
                return std::string(1, shifted[i]);
        }
    } else {
        for (const Named& n : namedKeys)
            if (n.key == key) name = n.name;
        // The grey cursor block gives the keypad's codes: a script names them alike.
        static const std::pair<PcKey, const char*> grey[] = {
            {PcKey::GreyIns, "Ins"},    {PcKey::GreyDel, "Del"},   {PcKey::GreyHome, "Home"},
            {PcKey::GreyEnd, "End"},    {PcKey::GreyPgUp, "PgUp"}, {PcKey::GreyPgDn, "PgDn"},
            {PcKey::GreyUp, "Up"},      {PcKey::GreyDown, "Down"}, {PcKey::GreyLeft, "Left"},
            {PcKey::GreyRight, "Right"}};
        // The names are shared, so reading such a token back gives the keypad's key and not the
        // grey one.
        for (const auto& [k, n] : grey)
            if (k == key) name = n;
        if (name.empty()) return "";
    }
    return std::string(mods.ctrl ? "Ctrl-" : "") + (mods.alt ? "Alt-" : "") +
           (mods.shift ? "Shift-" : "") + name;
}

std::string biosTextOfToken(const std::string& token) {
    const std::vector<KeyGroup> groups = parseKeyScript(token);
    // The token must come to one group of one key: Enter*2 and Click make two groups and are
    // refused, while [Enter] passes. Lock keys are refused because they stand for a change of
    // flags and not for a key. Mistakes in the token itself throw earlier, from parseKeyScript.
    if (groups.size() != 1 || groups[0].size() != 1 || groups[0][0].toggleLocks)
        throw ScriptError(1, 1, "'" + token + "' is not one key");
    const ScriptKey& k = groups[0][0];
    KeyModifiers mods;
    mods.shift = k.shift;
    mods.ctrl = k.ctrl;
    mods.alt = k.alt;
    return biosKeyText(k.key, k.unshifted, mods);
}

}  // namespace korv
