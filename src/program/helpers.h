#pragma once
// The small value helpers the whole program calls.  Each takes its arguments by value
// and returns a value; none touches the program state (the ones that read a table,
// such as menuEntry, take the table's line here and are wrapped by the Program).
#include <cstdint>
#include <string>

namespace korv {

// The scan code of an extended key text (NUL + code), 0 for a one-character key.
int scanCodeOf(const std::string& keyText);

// 16-bit words an image array of the given header needs, with 4 words of slack.
int imageWords(int widthBits, int heightRows);

inline float positivePart(float x) {
    return x > 0 ? x : 0;
}

// The 16-bit little-endian integer at 1-based byte position 18 x row + column of t.
int16_t tableWord(const std::string& t, int column, int row);

// The next multiple of `step` degrees (90 or -90) from `direction` (radians).
float nextRightAngle(int step, float direction, float degPerRad);

// A four-colour byte with its four pixels in reverse order.
int mirrorByte(int b);

// The last 39 characters of t, padded with blanks to 39.
std::string lastColumns(const std::string& t);

std::string dropLastChar(const std::string& t);
std::string dropRight(const std::string& t, int n);

// A menu line up to, not including, its first "|".
std::string menuEntryOf(const std::string& menuLine);

// t up to, not including, its first blank.
std::string firstWord(const std::string& t);

}  // namespace korv
