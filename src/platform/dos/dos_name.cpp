/*
 * Turns text into 8.3 names and compares them. parseDosName splits at the first dot and passes
 * both halves through field, which refuses or upper-cases them; dosNameOfHost adds stricter length
 * rules for names found on the host. wildcardMatch pads both sides to fixed widths first, so its
 * comparison is position by position. Everything here works on its arguments alone.
 */
#include "dos/dos_name.h"

#include <array>

namespace korv {
namespace {

bool forbidden(unsigned char c) {
    static constexpr std::string_view kForbidden = "\"+,/:;<=>[\\]|";
    return c < 0x20 || c == 0x7F || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Upper-cased field, or no value when a character is not allowed in it.
std::optional<std::string> field(std::string_view s, bool wildcards) {
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        // The caller has already split at the first dot, so a dot seen here is a second one:
        // "A.B.C" fails on the extension "B.C".
        if (forbidden(c) || c == '.') return std::nullopt;
        if ((c == '*' || c == '?') && !wildcards) return std::nullopt;
        out += upper(ch);
    }
    return out;
}

// The blank-padded FCB form of one field, "*" expanded to "?" up to the field's end.
std::string fcbField(const std::string& s, size_t width) {
    std::string out(width, ' ');
    for (size_t i = 0; i < s.size() && i < width; ++i) {
        if (s[i] == '*') {
            for (size_t j = i; j < width; ++j) out[j] = '?';
            break;
        }
        out[i] = s[i];
    }
    return out;
}

// Both strings must have the same length, since name is indexed by the pattern's positions;
// fcbField guarantees that by padding to one width.
bool fieldMatch(const std::string& pattern, const std::string& name) {
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

}  // namespace

bool DosName::hasWildcards() const {
    return (base + ext).find_first_of("*?") != std::string::npos;
}

std::optional<DosName> parseDosName(std::string_view part, bool wildcards) {
    size_t dot = part.find('.');
    auto base = field(part.substr(0, dot), wildcards);
    auto ext = field(dot == std::string_view::npos ? "" : part.substr(dot + 1), wildcards);
    // The base test also turns away ".", ".." and ".TXT", whose first dot leaves nothing before
    // it.
    if (!base || !ext || base->empty()) return std::nullopt;
    // DOS cuts longer parts silently.
    if (base->size() > 8) base->resize(8);
    if (ext->size() > 3) ext->resize(3);
    return DosName{*base, *ext};
}

std::optional<DosName> dosNameOfHost(std::string_view hostName) {
    auto name = parseDosName(hostName, false);
    if (!name) return std::nullopt;
    size_t dot = hostName.find('.');
    size_t extLength = dot == std::string_view::npos ? 0 : hostName.size() - dot - 1;
    size_t baseLength = dot == std::string_view::npos ? hostName.size() : dot;
    // A host name longer than 8.3 would be cut, and two of them could meet in one.
    if (baseLength > 8 || extLength > 3) return std::nullopt;
    // "NAME." would parse to the same DOS name as a host file "NAME", so the form with the bare
    // trailing dot is left out.
    if (dot != std::string_view::npos && extLength == 0) return std::nullopt;
    return name;
}

bool isReservedDevice(const DosName& name) {
    static constexpr std::array<std::string_view, 4> kFixed = {"CON", "PRN", "AUX", "NUL"};
    for (auto d : kFixed)
        if (name.base == d) return true;
    // The digit must be 1 to 9 and the length exactly four, so "COM0" and "COM10" are ordinary
    // names. The extension is not looked at.
    const std::string& b = name.base;
    return b.size() == 4 && (b.starts_with("COM") || b.starts_with("LPT")) && b[3] >= '1' &&
           b[3] <= '9';
}

bool wildcardMatch(const DosName& pattern, const DosName& name) {
    return fieldMatch(fcbField(pattern.base, 8), fcbField(name.base, 8)) &&
           fieldMatch(fcbField(pattern.ext, 3), fcbField(name.ext, 3));
}

}  // namespace korv
