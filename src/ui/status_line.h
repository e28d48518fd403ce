#pragma once
// The bottom line (text row 25): status text, prompt line, indicators and swatches.
#include "program/program.h"
#include "store/strip.h"

namespace korv {

void buildStatusText(Program& p);  // stage statusRefresh
void showBottomLine(Program& p);   // stage lineRefresh
void showPromptLine(Program& p);
void updateCoordFormat(Program& p);  // part of stage screenRefresh

}  // namespace korv
