#pragma once
// The bottom line (text row 25): status text, prompt line, indicators and swatches, and
// the bottom strip image of rows 192-199.
#include "core/program.h"

namespace korv {

void buildStatusText(Program& p);   // stage statusRefresh
void showBottomLine(Program& p);    // stage lineRefresh
void showPromptLine(Program& p);
void updateCoordFormat(Program& p); // part of stage screenRefresh
void saveStrip(Program& p);
void clearStrip(Program& p);
void putStripBack(Program& p);

}  // namespace korv
