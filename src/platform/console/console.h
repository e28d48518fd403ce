#pragma once
// The text console of the BASIC run time on the CGA: LOCATE, PRINT with ";" and ","
// semantics, PRINT USING, CLS, COLOR for text, the line editor, key reads and the
// SCREEN(row, col) function, on the text screen (character and attribute cells) and on
// the graphics screens (8 x 8 character cells drawn into the pixels).
//
// Rows 1..24 form the scroll area; row 25 is reached only by locate and is never
// scrolled (a line end on row 24 or 25 scrolls rows 1..24 up and continues on row 24).
#include <string>
#include <vector>

#include "base/key_source.h"
#include "base/runtime_error.h"
#include "video/video_memory.h"

namespace korv {

class Console {
  public:
    static constexpr int rows = 25;
    static constexpr int scrollBottom = 24;
    static constexpr int maxLineLength = 255;

    Console(VideoMemory& video, KeySource& keys, ErrorContext& errors);

    // LOCATE: rows 1..25, columns 1..width (40 in mode 1, 80 in modes 0 and 2); error 5 otherwise.
    void locate(int row, int col);
    void locate(int row, int col, bool cursorVisible);
    // CSRLIN and POS(0); after the last column is written they report the next line's start.
    int csrlin() const;
    int pos() const;
    int width() const { return video_.textColumns(); }
    bool cursorVisible() const { return cursorVisible_; }

    // PRINT items: a string (control characters CR, LF, TAB, BEL, 11, 12, 28..31 act as
    // in BASIC), a number (its PRINT text with the trailing blank), the "," zone move and
    // the line end that closes a statement without ";" or ",".
    void print(const std::string& text);
    void print(float number);
    void printZone();
    void newLine();
    void printLine(const std::string& text) {
        print(text);
        newLine();
    }
    // PRINT USING pattern; values (without the line end).
    void printUsing(const std::string& pattern, const std::vector<float>& values);

    // COLOR for text: in mode 0 foreground 0..31 (16..31 blink) and background 0..15;
    // on the graphics screens the pixel values of ink and cell background.  Error 5 outside.
    void setColour(int foreground, int background);
    // CLS: cursor home; a graphics screen is cleared to the background colour, the text
    // screen to blanks (rows 1..24 in light grey on the background).
    void cls();

    // LINE INPUT at the cursor: echoes printable keys, Backspace, Del, Left, Right, Home,
    // End, Ins (overtype is the default), Esc clears, Enter ends.  At most 255 characters;
    // the cursor is left after the text (no line end).
    std::string readLine();

    // INKEY$ and a waiting key read: "" / one character / NUL + scan code.
    std::string inkey() { return keys_.inkey(); }
    std::string waitKey() { return keys_.waitKey(); }

    // SCREEN(row, col): the character in a cell; on the graphics screens the cell is
    // matched against the character generator (any non-zero pixel is ink), and a cell that
    // matches nothing or character 0 reads as a space.  Error 5 outside the screen.
    int screenChar(int row, int col) const;

  private:
    VideoMemory& video_;
    KeySource& keys_;
    ErrorContext& errors_;
    int screen_ = -1;  // the mode the state below belongs to
    int row_ = 1;
    int col_ = 1;  // width + 1 after the last column was written
    int foreground_ = 7;
    int background_ = 0;
    bool blink_ = false;
    bool cursorVisible_ = false;

    void follow();
    bool stale() const { return screen_ != video_.screen(); }
    void checkCell(int row, int col) const;
    void putChar(uint8_t c);
    void control(uint8_t c);
    void lineFeed();
    void scroll();
    void drawCell(int row, int col, uint8_t c);
    uint8_t repeatedColour(int colour) const;
    static uint16_t widened(uint8_t bits);
    uint8_t attribute() const;
    void showCursor(bool visible);
    struct LineEdit;
    bool editKey(LineEdit& e, const std::string& key);
    void showLine(LineEdit& e);
};

}  // namespace korv
