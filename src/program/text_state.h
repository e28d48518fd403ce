#pragma once
// The text tools' state: the text given at the last text prompt, the default of the next.
#include <string>

namespace korv {

struct TextState {
    std::string lastText;
};

}  // namespace korv
