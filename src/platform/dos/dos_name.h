#pragma once
// DOS 8.3 names: upper-casing, the silent cut to 8 and 3 characters, the forbidden
// characters, reserved device names and the FCB-style wildcard match.
#include <optional>
#include <string>
#include <string_view>

namespace korv {

struct DosName {
    std::string base;  // up to 8 characters, upper case
    std::string ext;   // up to 3 characters, upper case; "" when there is none

    // NAME.EXT, or NAME when there is no extension (the form find-first reports).
    std::string text() const { return ext.empty() ? base : base + "." + ext; }
    bool empty() const { return base.empty() && ext.empty(); }
    bool hasWildcards() const;
    bool operator==(const DosName&) const = default;
};

// One path component as DOS takes it: upper-cased and cut to 8.3.  No value for an
// empty base name, a second dot, a control or forbidden character, or a wildcard when
// `wildcards` is false.  "." and ".." are not names (the path walker handles them).
std::optional<DosName> parseDosName(std::string_view part, bool wildcards);

// The DOS name a host directory entry shows under, when the host name already is a
// valid 8.3 name apart from letter case; entries with other names stay invisible.
std::optional<DosName> dosNameOfHost(std::string_view hostName);

// CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9 (with or without an extension).
bool isReservedDevice(const DosName& name);

// FCB matching: name and extension compared as blank-padded 8- and 3-character fields;
// "?" matches any character including the padding; "*" makes the rest of its field "?".
bool wildcardMatch(const DosName& pattern, const DosName& name);

}  // namespace korv
