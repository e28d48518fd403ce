#pragma once
// F6: the shapes' keys (recorded point lists, shape files, the brush) and the text keys
// (t, T, Ctrl-T, Alt-T font text) in one group.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The F6 group: while a shape records only the shapes' keys count, otherwise a text key
// goes to the text tool and any other to the shapes.
Stage shapeGroup(Program& p);

}  // namespace korv
