#pragma once
// `korvantelix convert IN... -o OUT`: pictures to PNG and PNG to pictures.
#include <string>
#include <vector>

namespace korv::convert {

extern const char* const convertUsage;

// Runs the command on the arguments after "convert"; returns the exit status (0 done,
// 1 a file could not be converted, 2 bad usage) after writing messages to stderr.
int convertCommand(const std::vector<std::string>& args);

}  // namespace korv::convert
