// Checks the shipped message file data/VANTORL.TXT with a reader of its own: the layout
// (170 menu lines, 127 numbered prompt texts, 15 extensions, 9 single strings), the list-input
// quoting rules, and the places where the program shows or joins the texts (menu box,
// hints, bottom line, choice questions, print patterns, file names).  The expectations come
// from what the program does with each slot, never from the file itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fileBytes() {
    std::ifstream in(std::string(KORV_SOURCE_DIR) + "/data/VANTORL.TXT", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Items read the way INPUT # reads them: leading blanks and line ends skipped, a number ends
// at a blank, comma or line end, an unquoted string at a comma or CR (trailing blanks
// dropped), a quoted string at its closing quote; Ctrl-Z or the end of the data ends input.
class ListReader {
  public:
    ListReader(const std::string& data, size_t pos) : data_(data), pos_(pos) {}

    std::optional<long> number() {
        if (!skipLeading()) return std::nullopt;
        std::string digits;
        while (more() && std::string(" ,\r\n").find(peek()) == std::string::npos) {
            digits += data_[pos_++];
        }
        endItem();
        return digits.empty() ? 0 : std::strtol(digits.c_str(), nullptr, 10);
    }

    std::optional<std::string> text() {
        if (!skipLeading()) return std::nullopt;
        std::string item;
        if (peek() == '"') {
            ++pos_;
            while (more() && peek() != '"') item += data_[pos_++];
            if (more()) ++pos_;
        } else {
            while (more() && peek() != ',' && peek() != '\r') {
                char c = data_[pos_++];
                if (c == '\n') {
                    if (more() && peek() == '\r') ++pos_;
                    continue;
                }
                item += c;
            }
            while (!item.empty() && item.back() == ' ') item.pop_back();
        }
        endItem();
        return item.substr(0, 255);
    }

  private:
    bool more() const { return pos_ < data_.size() && data_[pos_] != '\x1a'; }
    char peek() const { return data_[pos_]; }

    bool skipLeading() {
        while (more() && (peek() == ' ' || peek() == '\r' || peek() == '\n')) ++pos_;
        return more();
    }

    void endItem() {
        while (more() && peek() == ' ') ++pos_;
        if (!more()) return;
        if (peek() == ',') {
            ++pos_;
        } else if (peek() == '\r') {
            ++pos_;
            if (more() && peek() == '\n') ++pos_;
        }
    }

    const std::string& data_;
    size_t pos_;
};

struct MessageFile {
    std::vector<std::string> menuLines;      // block x 10 + line
    std::vector<long> promptNumbers;         // as written in front of each text
    std::vector<std::string> promptText{1};  // slot 0 stays empty, as at run time
    std::vector<std::string> fileExt{1};     // kind 0 is filled at run time
    std::vector<std::string> single;         // the nine strings in file order
};

MessageFile readMessageFile(const std::string& data) {
    MessageFile file;
    size_t pos = 0;
    for (int i = 0; i < 170; ++i) {
        size_t end = data.find("\r\n", pos);
        if (end == std::string::npos) return file;
        file.menuLines.push_back(data.substr(pos, end - pos));
        pos = end + 2;
    }
    ListReader reader(data, pos);
    for (int n = 1; n <= 127; ++n) {
        auto number = reader.number();
        auto text = reader.text();
        if (!number || !text) return file;
        file.promptNumbers.push_back(*number);
        file.promptText.push_back(*text);
    }
    for (int n = 1; n <= 15; ++n) {
        auto text = reader.text();
        if (!text) return file;
        file.fileExt.push_back(*text);
    }
    for (int n = 1; n <= 9; ++n) {
        auto text = reader.text();
        if (!text) return file;
        file.single.push_back(*text);
    }
    return file;
}

const MessageFile& messages() {
    static const MessageFile file = readMessageFile(fileBytes());
    return file;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '|') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    fields.resize(std::max<size_t>(fields.size(), 4));
    return fields;
}

const std::string& menuText(int block, int line) {
    return messages().menuLines.at(block * 10 + line);
}

// Field 1 of entry m = 16 x block + line, as the program names its menu entries.
std::string menuEntry(int m) {
    return fieldsOf(menuText(m / 16, m % 16))[0];
}

const std::string& prompt(int n) {
    return messages().promptText.at(n);
}

// The Alt code of each letter key: its scan code on the PC keyboard.
int altScanOf(char letter) {
    static const std::map<char, int> scan = {
        {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22},
        {'i', 23}, {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33},
        {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38}, {'z', 44}, {'x', 45},
        {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}};
    auto it = scan.find(letter);
    return it == scan.end() ? -1 : it->second;
}

// The hint line the menu prints for a variant: "[k]  text" or "[Sk] text variant".
std::string hintOf(const std::string& line, int variant) {
    auto fields = fieldsOf(line);
    std::string key(1, line[0]);
    if (variant == 0) return "[" + key + "]  " + fields[0];
    return "[" + std::string(1, "SCA"[variant - 1]) + key + "] " + fields[0] + " " +
           fields[variant];
}

// Choice form: question + " <letters> [ ]"; the offered letter sits in the second-last column,
// so the whole line has to fit the 39 visible characters.
std::string choiceLine(const std::string& question, const std::string& letters) {
    return question + " <" + letters + "> [ ]";
}

constexpr size_t kPromptWidth = 39;
constexpr size_t kStatusWidth = 28;  // status text in the 320-pixel mode
constexpr size_t kBoxWidth = 15;     // menu box with the narrowest setting
// Box rows 2..10 (the entries and the footer) are printed after a blank: one character
// less fits inside the frame.
constexpr size_t kEntryWidth = kBoxWidth - 1;
constexpr size_t kHintWidth = 27;

// Two texts that the program joins must not run their words together.
void expectWordsApart(const std::string& left, const std::string& right) {
    if (left.empty() || right.empty()) return;
    bool glued = std::isalnum(static_cast<unsigned char>(left.back())) &&
                 std::isalnum(static_cast<unsigned char>(right.front()));
    EXPECT_FALSE(glued) << '"' << left << "\" + \"" << right << '"';
}

TEST(MessageFile, IsADosTextFile) {
    std::string data = fileBytes();
    ASSERT_FALSE(data.empty()) << "data/VANTORL.TXT is missing";
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n') {
            EXPECT_TRUE(i > 0 && data[i - 1] == '\r') << "bare LF at " << i;
        }
        if (data[i] == '\r') {
            EXPECT_TRUE(i + 1 < data.size() && data[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_EQ(data.substr(data.size() - 2), "\r\n");
}

TEST(MessageFile, HoldsAllFiveSectionsInOrder) {
    const MessageFile& file = messages();
    ASSERT_EQ(file.menuLines.size(), 170u);
    for (const auto& line : file.menuLines) {
        EXPECT_LE(line.size(), 255u) << line;
    }
    ASSERT_EQ(file.promptNumbers.size(), 127u) << "prompt section ends early";
    for (size_t i = 0; i < file.promptNumbers.size(); ++i) {
        // A comma left unquoted would shift every later text onto the wrong number.
        EXPECT_EQ(file.promptNumbers[i], static_cast<long>(i + 1))
            << "text " << file.promptText[i + 1];
    }
    ASSERT_EQ(file.fileExt.size(), 16u);
    for (int kind = 1; kind <= 15; ++kind) {
        EXPECT_GE(file.fileExt[kind].size(), 1u) << kind;
        EXPECT_LE(file.fileExt[kind].size(), 3u) << kind;
    }
    ASSERT_EQ(file.single.size(), 9u) << "a short file stops the program at start-up";
}

TEST(MessageFile, ReaderKeepsQuotedBlanksAndCommas) {
    // The list-input rules the file relies on, on a sample whose result is known by hand.
    std::string sample = "1,\"a, b \"\r\n2,  plain text  \r\n3,\"\"\r\n4,last";
    ListReader reader(sample, 0);
    EXPECT_EQ(reader.number(), 1);
    EXPECT_EQ(reader.text(), "a, b ");
    EXPECT_EQ(reader.number(), 2);
    EXPECT_EQ(reader.text(), "plain text");
    EXPECT_EQ(reader.number(), 3);
    EXPECT_EQ(reader.text(), "");
    EXPECT_EQ(reader.number(), 4);
    EXPECT_EQ(reader.text(), "last");
    EXPECT_EQ(reader.text(), std::nullopt);
}

TEST(MessageFile, MenuTitlesAndSummariesFitTheirPlaces) {
    for (int block = 0; block < 17; ++block) {
        // The title stays visible up to the column where the hint starts.
        EXPECT_LE(menuText(block, 0).size(), 12u) << menuText(block, 0);
        const std::string& summary = menuText(block, 1);
        EXPECT_EQ(summary.find('|'), std::string::npos) << summary;  // used whole
        EXPECT_LE(summary.size(), kBoxWidth) << summary;             // box and overview row
        if (block < 13) {
            EXPECT_FALSE(summary.empty()) << "function-key prompt default " << block;
        }
    }
}

TEST(MessageFile, MenuEntriesFollowTheEntrySyntax) {
    const std::string keptByTheMenu = "xnN /?H";
    for (int block = 0; block < 17; ++block) {
        std::set<char> keys;
        for (int line = 2; line < 10; ++line) {
            const std::string& entry = menuText(block, line);
            if (entry.empty()) continue;
            SCOPED_TRACE(entry);
            auto fields = fieldsOf(entry);
            EXPECT_LE(fields.size(), 4u);
            char key = entry[0];
            EXPECT_EQ(keptByTheMenu.find(key), std::string::npos);
            EXPECT_TRUE(keys.insert(key).second) << "key used twice in block " << block;
            EXPECT_LE(fields[0].size(), kEntryWidth);
            bool variants = !fields[1].empty() || !fields[2].empty() || !fields[3].empty();
            if (variants) {
                EXPECT_TRUE(std::islower(static_cast<unsigned char>(key)));
            }
            for (int v = 0; v < 4; ++v) {
                if (v == 0 || !fields[v].empty()) {
                    EXPECT_LE(hintOf(entry, v).size(), kHintWidth);
                }
            }
            if (!fields[3].empty()) {
                ASSERT_GE(entry.size(), 2u);
                std::string code = entry.substr(entry.size() - 2);
                ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(code[0])) &&
                            std::isdigit(static_cast<unsigned char>(code[1])));
                EXPECT_EQ(std::stoi(code), altScanOf(key));
            }
        }
    }
}

// What a group must offer: 'y' the variant must be there, 'n' it must not (the group does not
// know the key), 'o' either.  alt is the scan code the line has to end with, 0 for none.
struct Offer {
    int block;
    std::vector<int> lines;  // rows the entry may stand on
    char key;
    char shift, ctrl;
    int alt;
};

const std::vector<int> kAnyRow = {2, 3, 4, 5, 6, 7, 8, 9};

const std::vector<Offer> kGroupOffers = {
    // F1 block transforms; rows 2, 4, 5, 8, 9 are named by working messages and questions.
    {0, {2}, 'r', 'y', 'y', 19},
    {0, {4}, 'z', 'y', 'y', 44},
    {0, {5}, 'm', 'y', 'n', 0},
    {0, {8}, 's', 'y', 'y', 31},
    {0, {9}, 'c', 'n', 'n', 46},
    {0, {3, 6, 7}, 'a', 'y', 'y', 30},
    {0, {3, 6, 7}, 'f', 'y', 'n', 0},
    {0, {3, 6, 7}, 'v', 'y', 'y', 47},
    // F2 boxes and polygons.
    {1, {6}, 'o', 'n', 'n', 0},
    {1, {2, 3, 4, 5, 7, 8, 9}, 'p', 'n', 'n', 0},
    {1, {2, 3, 4, 5, 7, 8, 9}, 'a', 'n', 'n', 30},
    {1, {2, 3, 4, 5, 7, 8, 9}, 'r', 'y', 'n', 19},
    {1, {2, 3, 4, 5, 7, 8, 9}, 's', 'y', 'n', 0},
    // F3 circles and curves.
    {2, {2, 3, 4, 5}, 'a', 'y', 'n', 0},
    {2, {2, 3, 4, 5}, 'c', 'n', 'y', 0},
    {2, {2, 3, 4, 5}, 'e', 'n', 'y', 0},
    {2, {2, 3, 4, 5}, 'f', 'n', 'n', 0},
    {2, {6}, 'r', 'n', 'n', 0},
    {2, {7}, 's', 'n', 'n', 0},
    {2, {8}, 't', 'n', 'n', 0},
    {2, {9}, 'b', 'n', 'n', 0},
    // F4 pixel textures.
    {3, {2, 3, 4, 5, 8, 9}, 'd', 'n', 'n', 0},
    {3, {2, 3, 4, 5, 8, 9}, 'm', 'n', 'n', 0},
    {3, {2, 3, 4, 5, 8, 9}, 'l', 'n', 'n', 0},
    {3, {2, 3, 4, 5, 8, 9}, 'c', 'n', 'n', 0},
    {3, {6}, 's', 'n', 'n', 31},
    {3, {7}, 'f', 'n', 'y', 33},
    // F5 fills and colours; Ctrl-m is code 13, the Enter key of pattern-to-pattern.
    {4, {5}, 'm', 'y', 'y', 50},
    {4, {7}, 's', 'y', 'y', 0},
    {4, {2, 3, 4, 6, 8, 9}, 'p', 'y', 'n', 25},
    {4, {2, 3, 4, 6, 8, 9}, 'f', 'n', 'n', 33},
    {4, {2, 3, 4, 6, 8, 9}, 'b', 'n', 'n', 0},
    {4, {2, 3, 4, 6, 8, 9}, 'c', 'y', 'n', 46},
    // F6 shapes and text.
    {5, {2}, 'd', 'y', 'n', 0},
    {5, {3}, 'l', 'y', 'n', 0},
    {5, {4}, 's', 'y', 'n', 0},
    {5, {5}, 'p', 'y', 'n', 0},
    {5, {6}, 'c', 'n', 'n', 0},
    {5, {7, 8, 9}, 'e', 'y', 'y', 0},
    {5, {7, 8, 9}, 'o', 'y', 'n', 0},
    {5, {7, 8, 9}, 't', 'y', 'y', 20},
    // F7 block menu; c stands on row 3, whose entry the program-text save may name.
    {6, {5}, 'a', 'y', 'n', 30},
    {6, {7}, 's', 'y', 'y', 31},
    {6, {8}, 'r', 'y', 'y', 19},
    {6, {3}, 'c', 'y', 'y', 0},
    {6, {2, 4, 6, 9}, 'e', 'y', 'y', 18},
    {6, {2, 4, 6, 9}, 'o', 'y', 'n', 0},
    {6, {2, 4, 6, 9}, 'm', 'y', 'y', 50},
    {6, {2, 4, 6, 9}, 'l', 'n', 'n', 38},
    // F8 file menu; S saves exactly like s, so offering it is optional.
    {7, {5}, 'f', 'y', 'n', 33},
    {7, {6}, 'p', 'y', 'y', 0},
    {7, {8}, 'k', 'y', 'n', 0},
    {7, {9}, 'e', 'n', 'y', 18},
    {7, {2, 3, 4, 7}, 'd', 'n', 'n', 0},
    {7, {2, 3, 4, 7}, 'o', 'y', 'y', 24},
    {7, {2, 3, 4, 7}, 's', 'o', 'n', 0},
    {7, {2, 3, 4, 7}, 'w', 'y', 'n', 0},
    // Macro menu, alignment menu, arrowhead directions, dot-grid spacing: plain keys only.
    {13, kAnyRow, 't', 'n', 'n', 0},
    {13, kAnyRow, 'f', 'n', 'n', 0},
    {13, kAnyRow, 'e', 'n', 'n', 0},
    {13, kAnyRow, 'r', 'n', 'n', 0},
    {13, kAnyRow, 'c', 'n', 'n', 0},
    {14, kAnyRow, 'u', 'n', 'n', 0},
    {14, kAnyRow, 'd', 'n', 'n', 0},
    {14, kAnyRow, 'l', 'y', 'n', 0},
    {14, kAnyRow, 'r', 'y', 'n', 0},
    {14, kAnyRow, 'c', 'y', 'n', 0},
    {14, kAnyRow, 'a', 'y', 'n', 0},
    {15, kAnyRow, 'e', 'n', 'n', 0},
    {15, kAnyRow, 'g', 'n', 'n', 0},
    {15, kAnyRow, 'h', 'n', 'n', 0},
    {15, kAnyRow, 'f', 'n', 'n', 0},
    {15, kAnyRow, 'd', 'n', 'n', 0},
    {15, kAnyRow, 'r', 'n', 'n', 0},
    {15, kAnyRow, 'l', 'n', 'n', 0},
    {15, kAnyRow, 'u', 'n', 'n', 0},
    {16, kAnyRow, 'd', 'n', 'n', 0},
    {16, kAnyRow, 'm', 'n', 'n', 0},
    {16, kAnyRow, 'l', 'n', 'n', 0},
    {16, kAnyRow, 'c', 'n', 'n', 0},
};

void expectVariant(const std::string& field, char want, const char* name) {
    if (want == 'y') {
        EXPECT_FALSE(field.empty()) << name << " variant missing";
    }
    if (want == 'n') {
        EXPECT_TRUE(field.empty()) << name << " variant the group does not know";
    }
}

TEST(MessageFile, GroupsOfferTheirCommandKeys) {
    std::map<int, std::set<char>> wanted;
    for (const Offer& offer : kGroupOffers) {
        wanted[offer.block].insert(offer.key);
        SCOPED_TRACE("block " + std::to_string(offer.block) + " key " + offer.key);
        int found = -1;
        for (int line = 2; line < 10; ++line) {
            if (!menuText(offer.block, line).empty() &&
                menuText(offer.block, line)[0] == offer.key) {
                found = line;
            }
        }
        ASSERT_NE(found, -1) << "entry missing";
        EXPECT_NE(std::find(offer.lines.begin(), offer.lines.end(), found), offer.lines.end())
            << "entry on row " << found;
        auto fields = fieldsOf(menuText(offer.block, found));
        expectVariant(fields[1], offer.shift, "Shift");
        expectVariant(fields[2], offer.ctrl, "Ctrl");
        expectVariant(fields[3], offer.alt ? 'y' : 'n', "Alt");
    }
    // No group offers a key that it does not handle.
    for (const auto& [block, keys] : wanted) {
        for (int line = 2; line < 10; ++line) {
            const std::string& entry = menuText(block, line);
            if (!entry.empty()) {
                EXPECT_TRUE(keys.count(entry[0])) << "block " << block << ": " << entry;
            }
        }
    }
    // Arrowhead directions: exactly the eight direction keys.
    int directions = 0;
    for (int line = 2; line < 10; ++line) directions += !menuText(15, line).empty();
    EXPECT_EQ(directions, 8);
}

TEST(MessageFile, NumberedGroupsOfferMainLoopKeys) {
    // Groups 11..13 send the chosen key through the main loop; each letter with the variants
    // the main loop handles ('-' none), other keys without variants.
    const std::map<char, std::string> mainLoop = {
        {'m', "S-A"}, {'j', "S--"}, {'q', "S-A"}, {'i', "---"}, {'r', "SCA"}, {'s', "SC-"},
        {'u', "S--"}, {'b', "S--"}, {'w', "S--"}, {'g', "-CA"}, {'l', "SCA"}};
    const std::string plainKeys = "+-()[]{}_$123456789";
    for (int block = 10; block <= 12; ++block) {
        for (int line = 2; line < 10; ++line) {
            const std::string& entry = menuText(block, line);
            if (entry.empty()) continue;
            SCOPED_TRACE(entry);
            auto fields = fieldsOf(entry);
            auto it = mainLoop.find(entry[0]);
            if (it == mainLoop.end()) {
                EXPECT_NE(plainKeys.find(entry[0]), std::string::npos) << "not a main-loop key";
                EXPECT_EQ(entry.find('|'), std::string::npos);
                continue;
            }
            for (int v = 1; v <= 3; ++v) {
                if (!fields[v].empty()) {
                    EXPECT_NE(it->second[v - 1], '-') << "variant " << v;
                }
            }
        }
    }
}

TEST(MessageFile, EntriesThatDoubleAsStatusTextsFit) {
    // Working messages, in either order of prefix and entry.
    for (int m : {2, 4, 5, 8, 22, 38, 39, 41, 54, 55, 69, 71}) {
        EXPECT_LE((prompt(9) + menuEntry(m)).size(), kStatusWidth) << m;
        expectWordsApart(prompt(9), menuEntry(m));
        expectWordsApart(menuEntry(m), prompt(9));
    }
    for (int m : {82, 83, 84, 85, 86, 101, 103, 104}) {
        EXPECT_LE(menuEntry(m).size(), kStatusWidth) << m;
    }
    std::string counting = menuEntry(9) + prompt(9) + " " + prompt(91) + " 3";
    EXPECT_LE(counting.size(), kStatusWidth) << counting;
    EXPECT_LE((menuEntry(40) + prompt(95)).size(), kStatusWidth);
    expectWordsApart(menuEntry(40), prompt(95));
    EXPECT_LE((prompt(114) + menuEntry(41)).size(), kStatusWidth);
    expectWordsApart(prompt(114), menuEntry(41));
}

TEST(MessageFile, EntriesThatDoubleAsQuestionsShowTheirLetter) {
    struct Case {
        std::string question;
        std::string letters;
    } cases[] = {
        {menuEntry(5), "hv"},   {menuEntry(8), "hv"},   {menuEntry(8), "lr"},
        {menuEntry(8), "ud"},   {menuEntry(117), "yn"}, {menuEntry(117) + prompt(61), "yn"},
        {menuEntry(118), "yn"}, {menuEntry(120), "ny"}, {menuEntry(121), "yn"},
    };
    for (const auto& c : cases) {
        EXPECT_LE(choiceLine(c.question, c.letters).size(), kPromptWidth) << c.question;
    }
    expectWordsApart(menuEntry(117), prompt(61));
    // The source-colour question of colour-to-pattern asks through "Enter " + entry.
    EXPECT_LE(("Enter " + menuEntry(69) + " < 0 3> [1] _ ").size(), kPromptWidth);
}

TEST(MessageFile, StatusTextsFitTheStatusLine) {
    std::vector<std::string> status = {
        prompt(10),
        prompt(34) + prompt(10),
        prompt(21),
        prompt(45),
        prompt(46),
        prompt(53),
        prompt(1) + prompt(92) + prompt(93),
        prompt(1) + prompt(92) + prompt(94),
        prompt(1) + prompt(92) + prompt(96),
        prompt(1) + "set" + prompt(8),
        prompt(67) + prompt(8),
        prompt(9) + prompt(120),
        prompt(99),
        "1 PFFL64* [F8 Ca]" + prompt(25),  // the longest status prefix the program builds
    };
    for (const auto& text : status) {
        EXPECT_LE(text.size(), kStatusWidth) << text;
    }
}

TEST(MessageFile, QuestionsFitThePromptLine) {
    std::string letters = prompt(23);
    std::vector<std::string> lines = {
        prompt(88) + " 99" + std::string(8, ' ') + choiceLine(prompt(6), "yn"),
        choiceLine(prompt(6), letters.substr(0, 4)),
        choiceLine(prompt(6), letters),
        choiceLine(prompt(24), "syn"),
        choiceLine(prompt(38), "hv"),
        choiceLine(prompt(64), "yn"),
        choiceLine(prompt(66), "sc"),
        choiceLine(prompt(76), "yn"),
        prompt(11),
        prompt(63) + prompt(11),
        prompt(12) + prompt(17),
        prompt(12) + prompt(65) + " 7",
        prompt(12) + prompt(14) + " {" + messages().single.at(3) + "." + messages().fileExt.at(9) +
            "}",
        prompt(54),
        prompt(20),
        "At FE 64" + prompt(105) + prompt(107),
    };
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), kPromptWidth) << line;
    }
    // Number questions: "Enter " and the question must leave room for a range and a default.
    for (int n :
         {2,  3,  4,  5,  7,  13, 15, 16, 18, 19, 26, 27, 31, 32, 33, 36, 37, 39,  40,  41,  42,
          43, 44, 47, 48, 49, 50, 52, 56, 57, 68, 69, 70, 71, 72, 73, 74, 75, 112, 113, 122, 123}) {
        EXPECT_LE(("Enter " + prompt(n)).size(), 28u) << n;
        EXPECT_FALSE(prompt(n).empty()) << n;
    }
    EXPECT_LE(("Enter " + prompt(35) + " 3").size(), 28u);
    // File-name line: question + fixed text + path, with or without the question.
    EXPECT_LE((prompt(58) + prompt(60) + "C:\\[NAME.EXT] ").size(), 28u);
    EXPECT_LE((prompt(59) + prompt(60) + "C:\\[NAME.EXT] ").size(), 28u);
    EXPECT_LE(prompt(110).size(), 13u);  // the command line is typed from column 14
    EXPECT_LE(prompt(107).size(), kEntryWidth);
    EXPECT_LE(prompt(51).size(), 39u);  // the help viewer shows it on the prompt line
}

TEST(MessageFile, JoinedTextsKeepTheirWordsApart) {
    std::vector<std::pair<std::string, std::string>> joins = {
        {prompt(1), "set"},       {"set", prompt(8)},         {prompt(1), prompt(92)},
        {prompt(92), prompt(93)}, {prompt(92), prompt(94)},   {prompt(92), prompt(96)},
        {prompt(67), prompt(8)},  {prompt(34), prompt(10)},   {prompt(12), prompt(17)},
        {prompt(12), prompt(14)}, {prompt(12), prompt(65)},   {prompt(63), prompt(11)},
        {prompt(9), prompt(120)}, {prompt(58), prompt(60)},   {prompt(59), prompt(60)},
        {prompt(60), "C"},        {prompt(105), prompt(107)}, {prompt(22), "["},
        {prompt(89), "1"},        {prompt(90), "1"},          {prompt(1), "1"},
        {prompt(14), "{"},
    };
    for (const auto& [left, right] : joins) expectWordsApart(left, right);
}

TEST(MessageFile, LabelsAndErrorMessagesFitTheErrorBox) {
    for (int n : {88, 108, 109, 111, 112}) {
        EXPECT_LE(prompt(n).size(), 12u) << n;
    }
    EXPECT_LE((prompt(77) + " 53 at 12").size(), 15u);
    for (int n : {78, 80, 81, 82, 83, 84, 85, 86, 87, 104}) {
        EXPECT_FALSE(prompt(n).empty()) << n;
        EXPECT_LE(prompt(n).size(), 38u) << n;
    }
    for (int n : {114, 115, 116, 117, 118}) {
        EXPECT_LE(prompt(n).size(), 7u) << n;
    }
    EXPECT_LE(prompt(119).size(), 32u);
    EXPECT_LE(prompt(124).size(), 8u);
}

TEST(MessageFile, PrintPatternPartsHoldNoPatternCharacters) {
    // The area result prints with label + "##" + format + " " + connector as the pattern.
    for (int n : {1, 89, 90}) {
        EXPECT_EQ(prompt(n).find_first_of("#_|"), std::string::npos) << n;
    }
    for (int n : {89, 90}) {
        EXPECT_FALSE(prompt(n).empty() || prompt(n).back() == '.') << n;
        EXPECT_LE((prompt(n) + prompt(1)).size(), 17u) << n;
    }
}

TEST(MessageFile, ChoiceLettersAndMarkers) {
    const std::string& letters = prompt(23);
    EXPECT_EQ(letters.size(), 9u);
    EXPECT_EQ(std::set<char>(letters.begin(), letters.end()).size(), letters.size());
    EXPECT_TRUE(
        std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }));

    // The layer list ends when its default is typed back; it must not be a layer or "A".
    const std::string& done = prompt(121);
    EXPECT_FALSE(done.empty());
    EXPECT_NE(done, "A");
    EXPECT_TRUE(std::all_of(done.begin(), done.end(),
                            [](char c) { return !std::islower(static_cast<unsigned char>(c)); }));
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(done[0])));

    // Macro control words and the strip marker are compared with whole items.
    std::set<std::string> words;
    for (int n : {106, 125, 126, 127}) {
        const std::string& word = prompt(n);
        EXPECT_GE(word.size(), 2u) << n;
        EXPECT_EQ(word.find_first_of("|\""), std::string::npos) << n;
        EXPECT_TRUE(words.insert(word).second) << n;
        EXPECT_NE(word, "*");
        EXPECT_NE(word, ">");
    }
}

// Draws a move string the way the turtle does (U D L R E F G H with a length and the B and N
// prefixes, scaled by s / 4 and turned by quarter turns counter-clockwise) and reports whether a
// flood fill started at the fill point stays inside the outline.
bool outlineEnclosesFillPoint(const std::string& moves, int angle, int scale, int fillX,
                              int fillY) {
    const int size = 201, origin = 100;
    std::vector<std::vector<bool>> ink(size, std::vector<bool>(size, false));
    auto plot = [&](int x, int y) { ink[y + origin][x + origin] = true; };
    double px = 0, py = 0;
    plot(0, 0);
    for (size_t i = 0; i < moves.size();) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(moves[i++])));
        bool blank = false, back = false;  // the B (move only) and N (return) prefixes
        while ((c == 'B' || c == 'N') && i < moves.size()) {
            (c == 'B' ? blank : back) = true;
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(moves[i++])));
        }
        int n = 0;
        size_t digits = i;
        while (i < moves.size() && std::isdigit(static_cast<unsigned char>(moves[i])))
            n = n * 10 + (moves[i++] - '0');
        if (digits == i) n = 1;
        const std::string letters = "UDLREFGH";
        const int dx[] = {0, 0, -1, 1, 1, 1, -1, -1}, dy[] = {-1, 1, 0, 0, -1, 1, 1, -1};
        size_t k = letters.find(c);
        if (k == std::string::npos) return false;
        double mx = dx[k] * n * scale / 4.0, my = dy[k] * n * scale / 4.0;
        for (int q = 0; q < angle; ++q) {  // a quarter turn counter-clockwise on the screen
            double t = mx;
            mx = my;
            my = -t;
        }
        int x0 = static_cast<int>(std::lround(px)), y0 = static_cast<int>(std::lround(py));
        px += mx;
        py += my;
        int x1 = static_cast<int>(std::lround(px)), y1 = static_cast<int>(std::lround(py));
        int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps && !blank; ++s) {
            plot(x0 + (steps ? (x1 - x0) * s / steps : 0),
                 y0 + (steps ? (y1 - y0) * s / steps : 0));
        }
        if (back) {
            px -= mx;
            py -= my;
        }
    }
    if (ink[fillY + origin][fillX + origin]) return false;
    std::vector<std::pair<int, int>> todo = {{fillX + origin, fillY + origin}};
    std::vector<std::vector<bool>> seen(size, std::vector<bool>(size, false));
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x <= 0 || y <= 0 || x >= size - 1 || y >= size - 1) return false;  // leaked out
        if (seen[y][x] || ink[y][x]) continue;
        seen[y][x] = true;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return true;
}

TEST(MessageFile, ArrowheadMovesEncloseTheirFillPoint) {
    struct Direction {
        int slot, angle;
        double divisor;
        int fillX, fillY;
    } directions[] = {
        {28, 0, 1.5, -1, 1}, {28, 2, 1.5, 1, -1}, {29, 2, 1.5, 1, 1}, {29, 0, 1.5, -1, -1},
        {30, 2, 1, 0, -1},   {30, 3, 1, -1, 0},   {30, 1, 1, 1, 0},   {30, 0, 1, 0, 1},
    };
    for (int slot : {28, 29, 30}) {
        // The program itself puts the turn, colour and scale commands in front.
        EXPECT_EQ(prompt(slot).find_first_of("AaCcSs"), std::string::npos) << slot;
    }
    // Sizes from the default 20 upwards, as the larger-letter choice grows the arrowhead.
    for (const auto& d : directions) {
        for (int arrowScale = 20; arrowScale <= 120; arrowScale += 4) {
            int scale = static_cast<int>(arrowScale / d.divisor);
            EXPECT_TRUE(outlineEnclosesFillPoint(prompt(d.slot), d.angle, scale, d.fillX, d.fillY))
                << "slot " << d.slot << " angle " << d.angle << " scale " << scale;
        }
    }
}

TEST(MessageFile, FileExtensionsKeepTheFileKindsApart) {
    const auto& ext = messages().fileExt;
    ASSERT_EQ(ext.size(), 16u);
    for (int kind = 1; kind <= 15; ++kind) {
        for (char c : ext[kind]) {
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)))
                << kind;
        }
    }
    for (int kind : {2, 3, 4, 6, 9, 14}) {
        EXPECT_EQ(ext[kind].size(), 3u) << kind;
    }
    // The block save tests 3, then 4, then 14; the read takes memory images only for 6.
    EXPECT_NE(ext[3], ext[4]);
    EXPECT_NE(ext[3], ext[14]);
    EXPECT_NE(ext[4], ext[14]);
    for (int kind : {3, 4, 6, 14}) {
        EXPECT_NE(ext[kind], ext[2]) << kind;
    }
    EXPECT_EQ(ext[6], ext[3]) << "a block written with C could not be read back";
    // Files of the program's own name beside the message and help files.
    std::set<std::string> own = {"TXT", "HLP"};
    for (int kind : {7, 8, 11}) {
        EXPECT_TRUE(own.insert(ext[kind]).second) << kind;
    }
    if (messages().single.at(0) == "VANTORL") {
        EXPECT_FALSE(own.count(ext[15]));
    }
}

TEST(MessageFile, SingleStringsAreUsableNames) {
    const auto& single = messages().single;
    ASSERT_EQ(single.size(), 9u);
    auto isNameChar = [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) ||
               std::isdigit(static_cast<unsigned char>(c)) ||
               std::string("_-$#!").find(c) != std::string::npos;
    };
    EXPECT_FALSE(single[0].empty());  // printer table
    EXPECT_EQ(single[1].size(), 4u);  // tile base
    EXPECT_TRUE(std::all_of(single[1].begin(), single[1].end(), isNameChar)) << single[1];
    EXPECT_FALSE(single[2].empty());  // backup base
    EXPECT_LE(single[2].size(), 7u);
    EXPECT_TRUE(std::all_of(single[2].begin(), single[2].end(), isNameChar)) << single[2];
    EXPECT_FALSE(single[3].empty());  // tile sheet, extension added
    EXPECT_EQ(single[3].find('.'), std::string::npos);
    EXPECT_NE(single[4].find('.'), std::string::npos);  // pattern strip, with extension
    EXPECT_FALSE(single[5].empty());                    // default font
    EXPECT_NE(single[6].find('.'), std::string::npos);  // batch file, opened as given
    EXPECT_LE(single[7].size(), 35u);                   // first-run line before 45 blanks
    EXPECT_FALSE(single[8].empty());                    // help file missing
    EXPECT_LE(single[8].size(), 80u);
}

TEST(MessageFile, PromptTextsHoldNoQuotes) {
    for (int n = 1; n <= 127; ++n) {
        EXPECT_EQ(prompt(n).find('"'), std::string::npos) << n;
    }
}

}  // namespace
