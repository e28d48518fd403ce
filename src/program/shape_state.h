#pragma once
// The shapes' state: the last finished shape's point count, the scale and aspect it was
// recorded with, and whether the next recorded point starts a new run (a dot).  The
// points themselves are FigureState::pointX/pointY, the mode ToolState::shapeMode.
#include "program/program_state.h"  // Int, Real

namespace korv {

struct ShapeState {
    Int savedPointCount = 0;  // 0: no finished shape
    Real shapeUnitScale = 1, shapeAspect = 1;
    Int dotNext = 0;
};

}  // namespace korv
