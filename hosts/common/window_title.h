#pragma once
// The window's (and the page's) title: the picture's name with a mark while it has
// unsaved changes, "FIRST.PIC — KORVANTELIX", or for a few seconds a message of the
// window (what was saved where, a screenshot, a monitor look, a dropped file).
#include <filesystem>
#include <string>

namespace korv {

inline constexpr const char* programTitle = "KORVANTELIX";
// The mark in front of the name while there are changes no save holds.
inline constexpr const char* unsavedMark = "*";

// The picture's state as the title shows it.
struct PictureTitle {
    std::string dosName;  // "B:\FIRST.PIC", "" when the picture has none
    bool unsaved = false;
    bool operator==(const PictureTitle&) const = default;
};

// "FIRST.PIC — KORVANTELIX", "*FIRST.PIC — KORVANTELIX", "*(no name) — KORVANTELIX",
// or "KORVANTELIX" for a picture without a name or changes.
std::string pictureTitleText(const PictureTitle& t);

// A message in the title: "saved B:FIRST.PIC (...) — KORVANTELIX".
std::string messageTitleText(const std::string& message);

// The last part of a DOS name: "FIRST.PIC" of "B:\PICS\FIRST.PIC".
std::string dosBaseName(const std::string& dosName);

// "B:FIRST.PIC" of "B:\PICS\FIRST.PIC" (the drive and the bare name).
std::string dosDriveAndName(const std::string& dosName);

// A host path as the title shows it: the home folder as "~", and a long path with its
// middle folders as "…" (the first folder and the last two parts kept).
std::string shownPath(const std::filesystem::path& path, const std::string& home);

// "saved B:FIRST.PIC (~/…/B/FIRST.PIC)".
std::string savedMessage(const std::string& dosName, const std::filesystem::path& hostPath,
                         const std::string& home);

}  // namespace korv
