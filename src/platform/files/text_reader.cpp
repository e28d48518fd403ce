#include "files/text_reader.h"

namespace korv {

namespace {
constexpr int kEnd = -1;
constexpr size_t kMaxEntry = 255;
bool in(std::string_view set, int c) {
    return c >= 0 && set.find(static_cast<char>(c)) != set.npos;
}
// Blanks, NUL and LF are skipped before an entry.
constexpr std::string_view kWhitespace("\0 \n", 3);
}  // namespace

int TextReader::peek() const {
    if (pos_ >= bytes_.size() || bytes_[pos_] == 0x1A) return kEnd;
    return bytes_[pos_];
}

int TextReader::read() {
    int c = peek();
    if (c != kEnd) ++pos_;
    previous_ = current_;
    current_ = c;
    return c;
}

int TextReader::readOne() {
    int c = read();
    // CR LF reads as CR, but LF CR (LF CR LF, ...) passes unchanged.
    if (c == '\r' && previous_ != '\n' && peek() == '\n') {
        int before = previous_;
        read();
        previous_ = before;
        current_ = '\r';
    }
    return c;
}

// Returns the last character skipped, kEnd when none was.
int TextReader::skipWhitespace(std::string_view set) {
    int last = kEnd;
    while (in(set, peek())) {
        last = readOne();
        if (last == '\n' && peek() == '\r') readOne();  // LF CR counts as one LF
    }
    return last;
}

std::optional<std::string> TextReader::entry(bool isString) {
    int last = skipWhitespace(kWhitespace);
    bool afterLfOrNul = last == '\n' || last == 0;
    int c = readOne();
    // A quote only opens a string when it does not follow a line feed.
    bool quoted = c == '"' && isString && !afterLfOrNul;
    if (quoted) c = readOne();
    // A line feed before the end gives an empty entry instead of the error.
    if (c == kEnd && !afterLfOrNul) return std::nullopt;
    std::string word, blanks;
    while (c != kEnd) {
        if (!quoted && (c == ',' || c == '\r')) break;
        if (!isString && c == ' ') break;  // a blank ends a number
        if (quoted && c == '"') break;
        if (!quoted && c == '\n') {
            // LF (and LF CR) inside an unquoted entry is dropped.
            c = readOne();
            if (c == '\r') c = readOne();
            continue;
        }
        if (c == ' ' && !quoted) {
            if (isString) blanks += ' ';  // kept only when more text follows
        } else if (c != 0) {              // NUL is dropped even inside quotes
            word += blanks;
            word += static_cast<char>(c);
            blanks.clear();
        }
        if (word.size() + blanks.size() >= kMaxEntry) break;
        c = quoted ? read() : readOne();
    }
    // After a blank or a closing quote, skip blanks up to a comma or line end.
    if (in(kWhitespace, c) || (quoted && c == '"')) {
        skipWhitespace(" ");
        if (peek() == ',' || peek() == '\r' || peek() == kEnd) readOne();
    }
    return word;
}

std::optional<std::string> TextReader::line() {
    if (atEnd()) return std::nullopt;
    std::string out;
    for (;;) {
        int c = readOne();
        if (c == kEnd || (c == '\r' && previous_ != '\n')) break;
        out += static_cast<char>(c);
        if (out.size() == kMaxEntry) {
            if (peek() == '\r') readOne();
            break;
        }
    }
    return out;
}

std::optional<std::string> TextReader::chars(size_t count) {
    std::string s;
    while (s.size() < count) {
        int c = read();
        if (c == kEnd) return std::nullopt;
        s += static_cast<char>(c);
    }
    return s;
}

}  // namespace korv
