#pragma once
// The block transforms' state: the rotate-and-scale family's parameters, the area
// measurement's sums, the pixel editor's window and the dither replacement's choices.
#include <array>
#include <string>

#include "program/program_state.h"  // Int, Real

namespace korv {

struct TransformState {
    // Bit 0 rotate family, bit 1 zoom family, bit 2 only drawColour, bit 3 one-time angle.
    Int transformMode = 0;
    Int pivotX = 0;
    Real pivotY = 0;
    Int copyCount = 0;
    Real copyAngle = 0;
    Real sizeFactor = 1;
    Real stretchX = 1, stretchY = 1;
    Int offsetX = 0;
    Real offsetY = 0;
    Int followMode = 0;
    Int eraseSource = 0;    // the grab erases the source rectangle before drawing
    Int factorPrompt = 39;  // 39 asks a divisor, 40 a multiplier (switched by Space or /)
    // Area and centroid.
    Real pixelCount = 0, sumDX = 0, sumDY = 0;
    std::array<Int, 4> colourWeight{};
    std::string resultLabel;
    // Pixel editor.
    Int editPage = 0;
    Int editLeft = 0;
    Real editTop = 0;
    Int cellColumn = 20, cellRow = 12;
    Real penDown = 0, penColour = 0;
    Int scrollMode = 0;
    Int spanLeft = 0, spanRight = 0;
    Real spanTop = 0, spanBottom = 0;
    // Dither replacement and the colour-select register of mode 2.
    Int sourceColour = 0, sourcePattern = 0;
    Real selectColour = 0;
};

}  // namespace korv
