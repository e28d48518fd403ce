#pragma once
// Where the shipped data files (message file, help file, fill data) are: installed
// beside the program in ../share/korvantelix, or in the installed prefix, or, for a
// program run from its build tree, the source tree's data folder.
#include <filesystem>

namespace korv {

std::filesystem::path dataDirectory();

}  // namespace korv
