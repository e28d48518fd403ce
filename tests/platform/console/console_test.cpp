// Console rules worked out by hand: locate ranges, colours, the line editor with
// scripted keys, SCREEN(row, col) on every mode.
#include "console/console.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/host.h"
#include "video/font.h"

namespace korv {
namespace {

// Keys typed one by one; an exhausted script ends the program as a key-script host does.
struct ScriptedKeys : KeySource {
    // One entry for one key: a single character, or NUL and a scan code for an extended key.
    std::deque<std::string> keys;
    std::string inkey() override { return keys.empty() ? "" : take(); }
    std::string waitKey() override {
        if (keys.empty()) throw HostQuit{};
        return take();
    }
    std::string take() {
        std::string k = keys.front();
        keys.pop_front();
        return k;
    }
    void type(const std::string& text) {
        for (char c : text) keys.push_back(std::string(1, c));
    }
    // Built with an explicit count, since a literal "\0" alone would make an empty string.
    void press(uint8_t scan) { keys.push_back(std::string(1, '\0') + static_cast<char>(scan)); }
};

constexpr uint8_t left = 0x4B, home = 0x47, end = 0x4F, del = 0x53, ins = 0x52;

struct Fixture : ::testing::Test {
    VideoMemory video;
    ScriptedKeys keys;
    ErrorContext errors;
    // Declared last because members are built in order and the console is handed the three above.
    Console console{video, keys, errors};

    void mode(int screen) {
        video.setMode(screen);
        console.locate(1, 1);
    }
    // Reads the screen through screenChar, so in graphics modes the text is recognised from
    // pixels, and a cell no glyph fits comes out as a space.
    std::string rowText(int row, int col, int n) {
        std::string s;
        for (int c = col; c < col + n; ++c) s += static_cast<char>(console.screenChar(row, c));
        return s;
    }
    // 0 means no error, which lets a table list passing and failing calls alike; 5 is illegal
    // function call.
    int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.code;
        }
        return 0;
    }
};

TEST_F(Fixture, LocateRangesFollowTheMode) {
    struct Case {
        int screen, row, col, error;
    } cases[] = {
        {1, 1, 1, 0}, {1, 25, 40, 0}, {1, 25, 41, 5}, {1, 26, 1, 5},  {1, 0, 1, 5},
        {1, 1, 0, 5}, {2, 25, 80, 0}, {2, 1, 81, 5},  {0, 25, 80, 0}, {0, 12, 81, 5},
    };
    for (const auto& c : cases) {
        mode(c.screen);
        EXPECT_EQ(errorOf([&] { console.locate(c.row, c.col); }), c.error)
            << "mode " << c.screen << " " << c.row << "," << c.col;
    }
}

TEST_F(Fixture, ErrorsCarryTheCurrentOperation) {
    mode(1);
    // Set after the console was built, so the console has to look the location up when it raises
    // the error.
    errors.location = 42;
    try {
        console.locate(30, 1);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.location, 42);
    }
    try {
        console.printUsing("abc", {1.0f});
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::illegalFunctionCall);
        EXPECT_EQ(e.location, 42);
    }
}

TEST_F(Fixture, ColourRangesFollowTheMode) {
    mode(0);
    EXPECT_EQ(errorOf([&] { console.setColour(31, 15); }), 0);
    // 32, and further down 4 and 2, are each the first foreground past the mode's range: 0 to 31
    // in text, two bits per pixel in mode 1, one bit in mode 2.
    EXPECT_EQ(errorOf([&] { console.setColour(32, 0); }), 5);
    mode(1);
    EXPECT_EQ(errorOf([&] { console.setColour(2, 1); }), 0);
    EXPECT_EQ(errorOf([&] { console.setColour(4, 0); }), 5);
    mode(2);
    EXPECT_EQ(errorOf([&] { console.setColour(2, 0); }), 5);
}

TEST_F(Fixture, GraphicsTextUsesTheSetColours) {
    mode(1);
    console.setColour(2, 1);
    console.locate(3, 2);
    console.print("_");
    // The underscore's glyph row holds ink; every pixel of the cell is 2 or 1.
    const uint8_t* g = glyph('_');
    // Row 3, column 2 starts at pixel (8, 16). Bit 7 of a glyph byte is the leftmost pixel, hence
    // 7 - x.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(video.pixel(8 + x, 16 + y), (g[y] >> (7 - x)) & 1 ? 2 : 1);
}

TEST_F(Fixture, ModeSetStartsAgainAtHomeWithDefaultColours) {
    mode(1);
    console.setColour(1, 2);
    console.locate(10, 10);
    // The mode is set on the video memory, not through the console, which must notice the change
    // by itself and drop its old cursor and colours.
    video.setMode(2);
    EXPECT_EQ(console.csrlin(), 1);
    console.print("A");
    EXPECT_EQ(console.pos(), 2);
    // In mode 2 a pixel is 0 or 1, so the OR is 1 as soon as one of these holds ink.
    EXPECT_EQ(video.pixel(0, 0) | video.pixel(1, 0) | video.pixel(2, 0) | video.pixel(3, 0) |
                  video.pixel(4, 0) | video.pixel(5, 0) | video.pixel(6, 0) | video.pixel(7, 0) |
                  video.pixel(3, 3),
              1);
}

TEST_F(Fixture, ScreenReadsBackPrintedCharactersInEveryMode) {
    for (int screen : {0, 1, 2}) {
        mode(screen);
        console.locate(4, 7);
        console.print("Az9#");
        EXPECT_EQ(rowText(4, 7, 4), "Az9#") << screen;
        EXPECT_EQ(console.screenChar(4, 11), ' ') << screen;
    }
}

TEST_F(Fixture, GraphicsCellThatMatchesNoCharacterReadsAsSpace) {
    mode(1);
    console.locate(1, 1);
    console.print("AB");
    video.setPixel(0, 0, video.pixel(0, 0) ? 0 : 2);  // one pixel changed: no glyph fits
    EXPECT_EQ(console.screenChar(1, 1), ' ');
    // Any non-zero pixel value is ink: B recoloured still reads as B.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            if (video.pixel(x, y)) video.setPixel(x, y, 1);
    EXPECT_EQ(console.screenChar(1, 2), 'B');
    EXPECT_EQ(errorOf([&] { console.screenChar(26, 1); }), 5);
}

TEST_F(Fixture, LineEditorEchoesAndEdits) {
    struct Case {
        const char* name;
        std::function<void(ScriptedKeys&)> script;
        const char* result;
    } cases[] = {
        {"typed", [](ScriptedKeys& k) { k.type("Hello"); }, "Hello"},
        {"backspace", [](ScriptedKeys& k) { k.type("abc\bd"); }, "abd"},
        {"backspace at start", [](ScriptedKeys& k) { k.type("\b\bx"); }, "x"},
        {"escape clears", [](ScriptedKeys& k) { k.type("abc\x1bxy"); }, "xy"},
        {"left then overtype",
         [](ScriptedKeys& k) {
             k.type("abc");
             k.press(left);
             k.press(left);
             k.type("X");
         },
         "aXc"},
        {"insert mode",
         [](ScriptedKeys& k) {
             k.type("ac");
             k.press(left);
             k.press(ins);
             k.type("b");
         },
         "abc"},
        {"home, del, end",
         [](ScriptedKeys& k) {
             k.type("xabc");
             k.press(home);
             k.press(del);
             k.press(end);
             k.type("d");
         },
         "abcd"},
        {"control keys are ignored",
         [](ScriptedKeys& k) {
             k.type("a\x01\tb");
             k.press(0x3B);  // F1
         },
         "ab"},
    };
    for (const auto& c : cases) {
        mode(1);
        console.locate(5, 3);
        // Drops keys a previous case may have left, which would otherwise be read as the start of
        // this one.
        keys.keys.clear();
        c.script(keys);
        keys.type("\r");
        EXPECT_EQ(console.readLine(), c.result) << c.name;
        std::string shown = c.result;
        // Two cells beyond the result are read as well, so characters that were deleted or cleared
        // must also be gone from the screen: after "abc", Escape and "xy", the c has to be blank.
        EXPECT_EQ(rowText(5, 3, static_cast<int>(shown.size()) + 2), shown + "  ") << c.name;
        EXPECT_EQ(console.csrlin(), 5) << c.name;
        EXPECT_EQ(console.pos(), 3 + static_cast<int>(shown.size())) << c.name;
    }
}

TEST_F(Fixture, LineEditorStopsAt255Characters) {
    mode(2);
    // The last 45 characters are dropped, yet the Return behind them still ends the line.
    keys.type(std::string(300, 'q') + "\r");
    EXPECT_EQ(console.readLine(), std::string(255, 'q'));
}

TEST_F(Fixture, LineEditorWrapsAndScrollsFromRow24) {
    mode(1);
    console.locate(1, 1);
    console.print("TOP");
    console.locate(24, 35);
    // Columns 35 to 40 take six characters and the other four go to the next row, leaving the
    // cursor in column 5.
    keys.type("0123456789\r");
    EXPECT_EQ(console.readLine(), "0123456789");
    // The line wrapped below row 24, so rows 1..24 moved up by one.
    EXPECT_EQ(rowText(23, 35, 6), "012345");
    EXPECT_EQ(rowText(24, 1, 4), "6789");
    EXPECT_EQ(console.screenChar(1, 1), ' ');
    EXPECT_EQ(console.csrlin(), 24);
    EXPECT_EQ(console.pos(), 5);
}

TEST_F(Fixture, LineEditorOnRow25EndsAtTheRightEdge) {
    mode(1);
    console.locate(25, 37);
    // Columns 37 to 40 hold four characters; e and f are refused, and Return is still taken.
    keys.type("abcdef\r");
    EXPECT_EQ(console.readLine(), "abcd");
    EXPECT_EQ(rowText(25, 37, 4), "abcd");
}

TEST_F(Fixture, LineEditorShowsTheTextModeCursor) {
    mode(0);
    console.locate(3, 10);
    // There is no Return, so readLine stops in the middle of editing and the registers can be seen
    // as they stand then.
    keys.type("ab");
    EXPECT_THROW(console.readLine(), HostQuit);  // script ran out while waiting
    // Registers 14 and 15 hold the high and low byte of the cursor address in cells: row 3, column
    // 12 is 2 * 80 + 11 = 171.
    int address = video.crtc[14] * 256 + video.crtc[15];
    EXPECT_EQ(address, 2 * 80 + 11);
    EXPECT_EQ(video.crtc[10] & 0x20, 0);  // shown while editing
}

TEST_F(Fixture, LocateSetsTheTextCursorVisibility) {
    mode(0);
    console.locate(2, 3, true);
    EXPECT_TRUE(console.cursorVisible());
    EXPECT_EQ(video.crtc[10] & 0x20, 0);
    EXPECT_EQ(video.crtc[14] * 256 + video.crtc[15], 80 + 2);
    // Same place again, so visibility is what changes; bit 5 of register 10 turns the cursor off.
    console.locate(2, 3, false);
    EXPECT_EQ(video.crtc[10] & 0x20, 0x20);
}

TEST_F(Fixture, KeyReadsPassThrough) {
    keys.type("x");
    keys.press(0x48);
    EXPECT_EQ(console.inkey(), "x");
    // The length is given because the string starts with NUL; 0x48 is also the letter H.
    EXPECT_EQ(console.waitKey(), std::string("\0H", 2));
    EXPECT_EQ(console.inkey(), "");
}

}  // namespace
}  // namespace korv
