#pragma once
// A file dropped on the window, imported onto the data drive through the page's checks
// (hosts/common/picture_import), a PNG through the converter's reader.
#include <filesystem>
#include <string>

namespace korv {

// A file dropped on the window, onto the data drive (`driveDir`, drive letter `drive`):
// the title's words for where it went and how to open it, or why it was refused.
std::string importDropped(const std::filesystem::path& file, const std::filesystem::path& driveDir,
                          char drive);

}  // namespace korv
