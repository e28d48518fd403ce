// The status line after every Alt key of the menus of groups 1-7 in the shipped message file
// (menu mode 2 shows the chosen key before it runs),
// over a picture that fills the drawing area down to its last row: the bottom line names
// the key without any of its characters moving the console's cursor, so rows 0-191 keep
// the picture.  Expected texts come from data/VANTORL.TXT and the keyboard's scan codes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "run_app.h"
#include "video/font.h"

namespace korv::e2e {
namespace {

struct AltEntry {
    int group;  // 1..8
    int scan;   // the scan code at the end of the entry
};

// The menu lines are the file's first 170 lines, ten to a group: an entry with an Alt
// variant has four fields and ends with the variant's scan code in two digits.
std::vector<AltEntry> altEntries() {
    std::ifstream in(fs::path(KORV_DATA_DIR) / "VANTORL.TXT", std::ios::binary);
    std::vector<AltEntry> out;
    std::string line;
    for (int n = 0; n < 80 && std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int bars = 0;
        for (char c : line) bars += c == '|';
        if (bars != 3 || line.size() < 3) continue;
        const std::string tail = line.substr(line.size() - 3);
        if (tail[0] != ' ' || !isdigit(static_cast<unsigned char>(tail[1])) ||
            !isdigit(static_cast<unsigned char>(tail[2])))
            continue;
        // F8 runs its key at once (its Alt keys open, blank and leave); groups 1-7 show it.
        if (n / 10 + 1 < 8) out.push_back({n / 10 + 1, std::stoi(tail.substr(1))});
    }
    return out;
}

// The letter of the key with that scan code on the PC keyboard.
char keyLetter(int scan) {
    static const std::map<int, char> letters = [] {
        std::map<int, char> m;
        const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        const int firsts[] = {16, 30, 44};
        for (int i = 0; i < 3; ++i)
            for (size_t k = 0; k < rows[i].size(); ++k)
                m[firsts[i] + static_cast<int>(k)] = rows[i][k];
        return m;
    }();
    auto it = letters.find(scan);
    return it == letters.end() ? '?' : it->second;
}

int pixel(const std::vector<uint8_t>& v, int x, int y) {
    return modeOnePixel(v, x, y);
}

// Text row 25 from column `col`, read back through the character generator.
std::string row25(const std::vector<uint8_t>& v, int col, int count) {
    std::string out;
    for (int c = col; c < col + count; ++c) {
        uint8_t cell[8];
        for (int r = 0; r < 8; ++r) {
            cell[r] = 0;
            for (int i = 0; i < 8; ++i)
                if (pixel(v, (c - 1) * 8 + i, 192 + r)) cell[r] |= static_cast<uint8_t>(0x80 >> i);
        }
        char found = '?';
        for (int ch = 32; ch < 127 && found == '?'; ++ch)
            if (std::equal(cell, cell + 8, glyph(static_cast<uint8_t>(ch))))
                found = static_cast<char>(ch);
        out += found;
    }
    return out;
}

TEST(StatusLine, EveryAltKeyOfEveryMenuLeavesThePictureAlone) {
    const std::vector<AltEntry> entries = altEntries();
    // F1 has five Alt variants, F2 two, F4 two, F5 four and F6 one in the shipped file.
    ASSERT_GE(entries.size(), 10u);
    // A picture of colour 2 down to row 191 (bytes AA), the bottom rows left empty.
    std::string picture = std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\0');
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 96 * 80; ++i) picture[7 + half * 8192 + i] = '\xAA';
    int n = 0;
    for (const AltEntry& e : entries) {
        const std::string key = std::string("Alt-") + keyLetter(e.scan);
        const std::string name = "F" + std::to_string(e.group) + " " + key;
        fs::path dir = programHome("status-alt-" + std::to_string(n++));
        // Menu mode 2: a group's key is shown on the status line and run by the next Enter.
        writeText(dir / "home" / "C" / "VANTORL.CFG",
                  "1,\"B:\",10,\"B:\",0,1,0,0,2,2,8,5,\"V\",5,0\r\n");
        fs::create_directories(dir / "home" / "B");
        writeText(dir / "home" / "B" / "FULL.PIC", picture);
        const std::vector<uint8_t> v = videoAfter(dir, "F8 o \"FULL\" Enter y " + name);
        int wrong = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool cursor = x == 150 && (y == 100 || y == 101);
                if (pixel(v, x, y) != (cursor ? 1 : 2)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << name;
        const std::string group = "[F" + std::to_string(e.group) + " ";
        const std::string shown = row25(v, 9, 7);
        EXPECT_EQ(shown.substr(0, 4), group) << name << ": " << shown;
        // A scan code the console obeys as a control character shows as "A" and the letter.
        if (e.scan == 30 || e.scan == 31) {
            EXPECT_EQ(shown.substr(4),
                      std::string("A") + static_cast<char>(keyLetter(e.scan) + 32) + "]")
                << name;
        }
    }
}

}  // namespace
}  // namespace korv::e2e
