/*
 * Stateless conversions of key texts, table strings, angles and pixel bytes, callable in any
 * order. tableWord raises an error for a position outside its table, while the string cutters
 * return whatever is left, possibly nothing.
 */
#include "program/helpers.h"

#include "base/numeric.h"

namespace korv {

int scanCodeOf(const std::string& keyText) {
    return keyText.size() == 2 ? static_cast<uint8_t>(keyText[1]) : 0;
}

int imageWords(int widthBits, int heightRows) {
    // 320 x 200: 327 / 8 gives 40 bytes a row, 8000 bytes, 4000 words, so 4004.
    return intDiv(intDiv(widthBits + 7, 8) * heightRows, 2) + 4;
}

int16_t tableWord(const std::string& t, int column, int row) {
    size_t pos = static_cast<size_t>(18 * row + column);  // 1-based
    if (pos < 1 || pos + 1 > t.size()) throw RuntimeError(err::illegalFunctionCall);
    auto lo = static_cast<uint8_t>(t[pos - 1]);
    auto hi = static_cast<uint8_t>(t[pos]);
    return static_cast<int16_t>(lo | (hi << 8));
}

float nextRightAngle(int step, float direction, float degPerRad) {
    int degrees = cint(direction * degPerRad);
    // 100 degrees with step 90 gives 90 + 90 = 180; the step is added after the modulo, so 300
    // gives 360, not 0.
    int next = intMod(intDiv(degrees, step) * step, 360) + step;
    return static_cast<float>(next) / degPerRad;
}

int mirrorByte(int b) {
    // 27 (pixels 0 1 2 3) gives 0 + 4 + 32 + 192 = 228 (3 2 1 0).
    return b / 64 + (b & 48) / 4 + (b & 12) * 4 + (b & 3) * 64;
}

std::string lastColumns(const std::string& t) {
    std::string s = t.size() > 39 ? t.substr(t.size() - 39) : t;
    s += std::string(10, ' ');
    return s.substr(0, 39);
}

std::string dropLastChar(const std::string& t) {
    return t.empty() ? t : t.substr(0, t.size() - 1);
}

std::string dropRight(const std::string& t, int n) {
    // Signed, so an n beyond the length goes negative instead of wrapping.
    long keep = static_cast<long>(t.size()) - n;
    if (keep <= 0) return "";
    return t.substr(0, static_cast<size_t>(keep));
}

std::string menuEntryOf(const std::string& menuLine) {
    return menuLine.substr(0, menuLine.find('|'));
}

std::string firstWord(const std::string& t) {
    return t.substr(0, t.find(' '));
}

}  // namespace korv
