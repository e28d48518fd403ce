#include "format/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/runtime_error.h"

namespace korv {

namespace {

constexpr int singleDigits = 7;
// The run time's singles: 2^-128 <= |x| < 2^127 (the IEEE exponent byte plus 2 is its
// exponent byte, which ends at 255 and starts at 1).
constexpr float singleBeyond = 0x1p127f;
constexpr float singleSmallest = 0x1p-128f;
constexpr uint64_t topBit = 0x80000000u;

// A real as the run time converts it to decimal: a 32-bit mantissa with its top bit
// set (the 24 bits of the single and 8 guard bits) and the exponent byte of the
// Microsoft Binary Format, value = man x 2^(exp - 160).  The conversion scales by ten
// in this form, and its roundings decide the last printed digit (2/3 prints as
// .6666667, 513395.125 as 513395.2), so they are reproduced step by step.
struct Working {
    int exp;
    uint64_t man;
};

Working normalised(Working w) {
    while (w.man < topBit) {
        w.man <<= 1;
        --w.exp;
    }
    return w;
}

// |value| of a non-zero single (the Microsoft exponent is the IEEE one plus 2).
Working workingOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    int e = (bits >> 23) & 0xFF;
    uint64_t fraction = bits & 0x7FFFFF;
    if (e == 0) return normalised({3, fraction << 8});
    return {e + 2, (fraction | 0x800000) << 8};
}

bool greater(Working a, Working b) {
    return a.exp != b.exp ? a.exp > b.exp : a.man > b.man;
}

// The largest single below `value`.
Working justUnder(float value) {
    Working w = workingOf(value);
    w.man -= 0x100;
    return normalised(w);
}

// Division by ten: 32 steps of long division against a divisor that is shifted right
// (and so loses its low bits), with a strict comparison.
Working divTen(Working a) {
    uint64_t divisor = 0xA0000000u, rest = a.man, quotient = 0;
    while (divisor > 0) {
        quotient <<= 1;
        if (rest > divisor) {
            rest -= divisor;
            quotient += 1;
        }
        divisor >>= 1;
    }
    return normalised({a.exp - 3, quotient});
}

// Multiplication by ten as 8x + 2x; bits shifted out of 2x leave a sticky low bit.
Working mulTen(Working a) {
    Working r{a.exp + 3, a.man + (a.man >> 2)};
    if (r.man >= 2 * topBit) {
        r.man >>= 1;
        ++r.exp;
    }
    if (a.man & 3) r.man |= 1;
    return r;
}

// Rounds the guard byte into the 24-bit mantissa.
Working carried(Working w) {
    if ((w.man & 0xFF) > 0x7F) w.man += 0x100;
    if (w.man >= 2 * topBit) {
        w.man >>= 1;
        ++w.exp;
    }
    w.man &= ~uint64_t{0xFF};
    return w;
}

// |value| as mantissa x 10^exp10 with `digits` (1..7) significant digits.
struct Scaled {
    int64_t mantissa = 0;
    int exp10 = 0;
};

Scaled scaledDecimal(float value, int digits) {
    if (value == 0.0f) return {};
    float power = 1.0f;
    for (int i = 1; i < digits; ++i) power *= 10.0f;
    Working bottom = justUnder(power), top = justUnder(power * 10.0f);
    Working w = workingOf(value);
    Scaled s;
    for (; greater(w, top); ++s.exp10) w = divTen(w);
    w = carried(w);
    for (; greater(bottom, w); --s.exp10) w = mulTen(w);
    w = carried(w);
    int shift = w.exp - 152;
    uint64_t fixed = shift >= 0 ? w.man << shift : shift > -64 ? w.man >> -shift : 0;
    if (fixed & 0x80) fixed += 0x80;
    s.mantissa = static_cast<int64_t>(fixed >> 8);
    if (s.mantissa >= static_cast<int64_t>(power) * 10) {
        s.mantissa /= 10;
        ++s.exp10;
    }
    return s;
}

std::string withoutTrailingZeros(std::string s) {
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    return s;
}

std::string exponentText(char letter, int exponent) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%c%02d", letter, exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return buf;
}

std::string unsignedText(float value) {
    if (value == 0.0f) return "0";
    Scaled d = scaledDecimal(value, singleDigits);
    std::string sig = withoutTrailingZeros(std::to_string(d.mantissa));
    int n = static_cast<int>(sig.size());
    int point = d.exp10 + singleDigits;  // digits before the point
    if (point > singleDigits || n - point > singleDigits) {
        std::string m = sig.substr(0, 1);
        if (n > 1) m += "." + sig.substr(1);
        return m + exponentText('E', point - 1);
    }
    if (point <= 0) return "." + std::string(-point, '0') + sig;
    if (point >= n) return sig + std::string(point - n, '0');
    return sig.substr(0, point) + "." + sig.substr(point);
}

// --- PRINT USING ---------------------------------------------------------------

struct Field {
    bool leadingPlus = false;
    bool trailingPlus = false;
    bool trailingMinus = false;
    bool commas = false;
    bool hasPoint = false;
    int before = 0;  // digit positions before the point (commas included)
    int after = 0;   // digit positions after the point
};

bool isDigitStart(const std::string& p, size_t i) {
    if (i >= p.size()) return false;
    if (p[i] == '#') return true;
    return p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#';
}

bool isFieldStart(const std::string& p, size_t i) {
    if (i < p.size() && p[i] == '+') return isDigitStart(p, i + 1);
    return isDigitStart(p, i);
}

// Reads the field starting at p[i]; returns the index after it.
size_t readField(const std::string& p, size_t i, Field& f) {
    if (p[i] == '+') {
        f.leadingPlus = true;
        ++i;
    }
    for (; i < p.size() && (p[i] == '#' || (p[i] == ',' && f.before > 0)); ++i) {
        if (p[i] == ',') f.commas = true;
        ++f.before;
    }
    if (i < p.size() && p[i] == '.') {
        f.hasPoint = true;
        for (++i; i < p.size() && p[i] == '#'; ++i) ++f.after;
    }
    if (!f.leadingPlus && i < p.size() && (p[i] == '+' || p[i] == '-')) {
        (p[i] == '+' ? f.trailingPlus : f.trailingMinus) = true;
        ++i;
    }
    return i;
}

// |value| rounded to `places` digits after the point: the 7-digit decimal form, or a
// shorter one converted afresh when fewer digits are kept.
Scaled roundedTo(float value, int places) {
    Scaled s = scaledDecimal(value, singleDigits);
    int lost = -s.exp10 - places;  // digits of the 7-digit form below the last place
    if (lost <= 0) return s;
    int keep = singleDigits - lost;
    if (keep > 0) return scaledDecimal(value, keep);
    // Nothing above the last place: one unit there when the value reaches its half.
    bool half = keep == 0 && s.mantissa >= 5000000;
    return {half ? 1 : 0, -places};
}

// The whole part of the rounded value without leading zeros ("" for 0) and its
// `places` fraction digits.
std::pair<std::string, std::string> roundedParts(float value, int places) {
    Scaled s = roundedTo(value, places);
    std::string digits = s.mantissa ? std::to_string(s.mantissa) : "";
    if (s.exp10 >= 0) return {digits + std::string(s.exp10, '0'), std::string(places, '0')};
    size_t after = -s.exp10;
    if (digits.size() < after) digits.insert(0, after - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - after);
    std::string frac = digits.substr(digits.size() - after) + std::string(places - after, '0');
    return {whole, frac};
}

std::string groupThousands(const std::string& whole) {
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string formatField(const Field& f, float value) {
    auto [whole, frac] = roundedParts(value, f.after);
    bool negative = value < 0.0f;
    if (f.commas) whole = groupThousands(whole);
    std::string lead;
    if (f.leadingPlus)
        lead = negative ? "-" : "+";
    else if (negative && !f.trailingMinus && !f.trailingPlus)
        lead = "-";
    int room = f.before + (f.leadingPlus ? 1 : 0);
    int used = static_cast<int>(lead.size() + whole.size());
    // A 0 before the point when there is room for it; without decimals it is the number.
    if (whole.empty() && (used < room || f.after == 0)) whole = "0";
    std::string body = lead + whole + (f.hasPoint ? "." + frac : "");
    if (f.trailingPlus) body += negative ? "-" : "+";
    if (f.trailingMinus) body += negative ? "-" : " ";
    int width =
        room + (f.hasPoint ? 1 + f.after : 0) + ((f.trailingPlus || f.trailingMinus) ? 1 : 0);
    if (static_cast<int>(body.size()) > width) return "%" + body;
    return std::string(width - body.size(), ' ') + body;
}

// Copies literal characters of the pattern from `i` up to the next field or the end.
size_t copyLiterals(const std::string& p, size_t i, std::string& out) {
    while (i < p.size() && !isFieldStart(p, i)) {
        if (p[i] == '_' && i + 1 < p.size()) ++i;
        out += p[i++];
    }
    return i;
}

bool hasField(const std::string& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '_')
            ++i;
        else if (isFieldStart(p, i))
            return true;
    }
    return false;
}

// --- VAL -------------------------------------------------------------------------

float radixValue(const std::string& digits, int radix) {
    long v = 0;
    for (char c : digits) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
        if (d >= radix) break;
        v = v * radix + d;
        if (v > 0xFFFF) throw RuntimeError(err::overflow);
    }
    return static_cast<float>(v > 0x7FFF ? v - 0x10000 : v);
}

// The longest prefix of `s` (blanks removed, upper case) that reads as a decimal number.
std::string decimalPrefix(const std::string& s) {
    size_t i = 0;
    auto digitsFrom = [&](size_t k) {
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
        return k;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    i = digitsFrom(i);
    if (i < s.size() && s[i] == '.') i = digitsFrom(i + 1);
    std::string out = s.substr(0, i);
    if (i < s.size() && (s[i] == 'E' || s[i] == 'D')) {
        size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        size_t end = digitsFrom(k);
        if (end > k) out += "E" + s.substr(i + 1, end - i - 1);
    }
    return out;
}

}  // namespace

std::string numberText(float value) {
    if (std::isnan(value)) return " 0";
    return (value < 0.0f ? "-" : " ") + unsignedText(value);
}

std::string printedNumber(float value) {
    return numberText(value) + " ";
}

std::string printUsing(const std::string& pattern, float value) {
    return printUsing(pattern, std::vector<float>{value});
}

std::string printUsing(const std::string& pattern, const std::vector<float>& values) {
    if (!hasField(pattern)) throw RuntimeError(err::illegalFunctionCall);
    std::string out;
    size_t i = 0;
    for (float v : values) {
        i = copyLiterals(pattern, i, out);
        if (i >= pattern.size()) i = copyLiterals(pattern, 0, out);
        Field f;
        i = readField(pattern, i, f);
        out += formatField(f, v);
        i = copyLiterals(pattern, i, out);
    }
    return out;
}

std::string usingTextWithoutField(const std::string& pattern) {
    std::string out;
    if (!hasField(pattern)) copyLiterals(pattern, 0, out);
    return out;
}

float val(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.rfind("&H", 0) == 0) return radixValue(s.substr(2), 16);
    if (s.rfind("&O", 0) == 0) return radixValue(s.substr(2), 8);
    if (s.rfind("&", 0) == 0) return radixValue(s.substr(1), 8);
    // The text is read in double precision and rounded once, when stored as a single.
    std::string num = decimalPrefix(s);
    float v = static_cast<float>(std::strtod(num.c_str(), nullptr));
    if (!(std::fabs(v) < singleBeyond)) throw RuntimeError(err::overflow);
    if (std::fabs(v) < singleSmallest) return 0.0f;  // below the run time's range
    return v;
}

}  // namespace korv
