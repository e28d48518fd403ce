// Checks the shipped help file data/VANTORL.HLP with a reader of its own: fixed records of
// 79 characters and CR LF, the index cells of records 1 and 2, pages that paging reaches
// whole and in step, the screens the program prints over (left blank where it prints),
// key names that the highlighting closes on the same line, and a help page that names
// every key of each menu in the message file.  Last, the generator in data/ writes the
// same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string dataDir = std::string(KORV_SOURCE_DIR) + "/data/";
constexpr int pageRows = 24;
constexpr size_t lineLength = 79;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Record n (from 1) is line n; the CR LF ends are taken off.
std::vector<std::string> records() {
    const std::string bytes = fileBytes(dataDir + "VANTORL.HLP");
    std::vector<std::string> out;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

const std::vector<std::string>& help() {
    static const std::vector<std::string> r = records();
    return r;
}

const std::string& record(int n) {
    return help().at(static_cast<size_t>(n - 1));
}

// s(t): the first three characters of index cell t.
int indexValue(int topic) {
    const std::string index = record(1) + record(2).substr(0, 76);
    return std::stoi(index.substr(4 * static_cast<size_t>(topic), 3));
}

// Row r (1..24) of the page of topic t's first screen.
const std::string& screenRow(int topic, int row) {
    return record(indexValue(topic) + row);
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

TEST(HelpFile, EveryRecordIsSeventyNineCharactersAndCrLf) {
    const std::string bytes = fileBytes(dataDir + "VANTORL.HLP");
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.size() % 81, 0u);
    for (size_t at = 0; at < bytes.size(); at += 81) {
        EXPECT_EQ(bytes.substr(at + 79, 2), "\r\n") << "record " << at / 81 + 1;
        for (size_t i = at; i < at + 79; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            EXPECT_TRUE(c >= 32 && c != 127) << "record " << at / 81 + 1 << " byte " << int(c);
        }
    }
}

TEST(HelpFile, IndexCellsAreThreeDigitsAndABlank) {
    const std::string index = record(1) + record(2).substr(0, 76);
    ASSERT_EQ(index.size(), 155u);
    for (size_t t = 0; t * 4 < index.size(); ++t) {
        for (size_t i = 4 * t; i < 4 * t + 3; ++i) {
            EXPECT_TRUE(index[i] >= '0' && index[i] <= '9') << "cell " << t;
        }
        if (4 * t + 3 < index.size()) {
            EXPECT_EQ(index[4 * t + 3], ' ') << "cell " << t;
        }
    }
}

TEST(HelpFile, EveryTopicHasAWholePageInTheFile) {
    const int last = static_cast<int>(help().size());
    for (int t = 0; t <= 22; ++t) {
        if (t == 18) continue;
        EXPECT_GE(indexValue(t), 2) << t;  // never over the index records
        EXPECT_LE(indexValue(t) + pageRows, last) << t;
    }
}

TEST(HelpFile, PagingStepsThroughWholePagesAndNeverReachesTheScreens) {
    // PgDn adds 24 and goes back to 2 past s(18) + 1; PgUp stops at 2.  Pages that start
    // after 2 + 24 k are what every topic and every step lands on, and the last start
    // shows a whole page before the screens of topics 19..22.
    const int pageLast = indexValue(18) + 1;
    EXPECT_EQ((pageLast - 2) % pageRows, 0);
    int previous = 1;
    for (int t = 0; t <= 17; ++t) {
        const int s = indexValue(t);
        EXPECT_EQ((s - 2) % pageRows, 0) << t;
        EXPECT_LE(s, pageLast) << t;
        EXPECT_GT(s, previous) << t;  // each topic its own pages, in order
        previous = s;
    }
    for (int t = 19; t <= 22; ++t) EXPECT_GE(indexValue(t), pageLast + pageRows) << t;
    // From the first page, PgDn visits every start once and comes back.
    std::set<int> seen;
    for (int s = 2; seen.insert(s).second;) s = s + pageRows > pageLast ? 2 : s + pageRows;
    for (int t = 0; t <= 17; ++t) EXPECT_TRUE(seen.count(indexValue(t))) << t;
}

TEST(HelpFile, KeyNamesCloseOnTheirOwnLine) {
    // A "<" colours everything up to the next ">"; one left open would colour the rest of
    // the screen.
    for (size_t n = 3; n <= help().size(); ++n) {
        const std::string& line = help()[n - 1];
        for (size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1)) {
            const size_t close = line.find('>', at);
            ASSERT_NE(close, std::string::npos) << "record " << n << ": " << line;
            at = close;
        }
    }
}

// Columns first..last (1-based) of a row are blanks.
void expectBlank(int topic, int row, size_t first, size_t last) {
    const std::string& text = screenRow(topic, row);
    EXPECT_TRUE(blank(text.substr(first - 1, last - first + 1)))
        << "topic " << topic << " row " << row << ": " << text;
}

TEST(HelpFile, ScreensLeaveBlankWhereTheProgramPrints) {
    constexpr size_t bannerEnd = 26;  // "KORVANTELIX   Version 3.75"
    // Set-up screen: the banner, the first-run line on row 2, the twelve values from
    // column 59 on rows 4..15.
    expectBlank(19, 1, 1, bannerEnd);
    expectBlank(19, 2, 1, lineLength);
    for (int item = 1; item <= 12; ++item) expectBlank(19, item + 3, 59, lineLength);
    // Printer page: six values from column 44 on rows 4..9, records 1..9 at column 3 of
    // rows 13..21, record 10 and 11..18 at column 43 of rows 12..20 (" n-" and 19 letters).
    for (int item = 1; item <= 6; ++item) expectBlank(20, item + 3, 44, lineLength);
    for (int r = 1; r <= 18; ++r) {
        const size_t col = static_cast<size_t>(r / 10 * 40 + 3);
        expectBlank(20, r % 10 + 12, col, col + 22);
    }
    // Closing screen: the banner on row 1.
    expectBlank(21, 1, 1, bannerEnd);
    // Leaving for DOS: the typed lines at column 3 of rows 7..23.
    for (int row = 7; row <= 23; ++row) expectBlank(22, row, 3, lineLength);
}

// The lines of the message file's menus: menu m (1..17), line 0..9.
std::string menuLine(int menu, int line) {
    std::ifstream in(dataDir + "VANTORL.TXT", std::ios::binary);
    std::string text;
    for (int n = 0; n <= (menu - 1) * 10 + line && std::getline(in, text); ++n) {
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// The keys a menu entry offers, as the help writes them: "<k>", "<K>", "<Ctrl-K>",
// "<Alt-K>" (Ctrl-M is the Enter key).
std::vector<std::string> entryKeys(const std::string& entry) {
    std::vector<std::string> fields{""};
    for (char c : entry) {
        if (c == '|') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    const char key = entry[0];
    const char capital = static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key);
    std::vector<std::string> keys{std::string("<") + key + ">"};
    if (fields.size() > 1 && !fields[1].empty()) keys.push_back(std::string("<") + capital + ">");
    if (fields.size() > 2 && !fields[2].empty())
        keys.push_back(capital == 'M' ? "<Enter>" : std::string("<Ctrl-") + capital + ">");
    if (fields.size() > 3 && !fields[3].empty())
        keys.push_back(std::string("<Alt-") + capital + ">");
    return keys;
}

// All pages of topic t: from s(t) up to the next topic's start.
std::string topicText(int topic) {
    const int from = indexValue(topic) + 1;
    const int to = topic < 17 ? indexValue(topic + 1) : indexValue(18) + 1 + pageRows;
    std::string text;
    for (int n = from; n <= to; ++n) text += record(n) + "\n";
    return text;
}

TEST(HelpFile, EachMenuKeyIsExplainedOnItsGroupsPages) {
    // Menus 1..8 are F1..F8, 11..13 the numbered groups, 14..17 the macro, text
    // alignment, arrowhead and dot-spacing menus; line 1 is the row that returns Enter.
    for (int menu : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17}) {
        const std::string pages = topicText(menu);
        for (int line = 2; line <= 9; ++line) {
            const std::string entry = menuLine(menu, line);
            if (entry.empty()) continue;
            for (const std::string& key : entryKeys(entry))
                EXPECT_NE(pages.find(key), std::string::npos)
                    << "menu " << menu << " line " << line << " (" << entry << "): " << key;
        }
    }
}

TEST(HelpFile, TheGeneratorWritesTheSameBytes) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("korv-help-" + std::to_string(::getpid()) + ".hlp");
    const std::string command = "python3 '" + dataDir + "make_help.py' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(fileBytes(out.string()) == fileBytes(dataDir + "VANTORL.HLP"))
        << "run data/make_help.py after editing the pages";
    std::filesystem::remove(out);
}

}  // namespace
