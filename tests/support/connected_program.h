#pragma once
// A program whose services reach the families above them, as after start-up: for tests
// that move the cursor with a tool pending and expect its preview.
#include "core/connect.h"
#include "program/program.h"

namespace korv {

struct ConnectedProgram : Program {
    explicit ConnectedProgram(Machine& m) : Program(m) { connectProgram(*this); }
};

}  // namespace korv
