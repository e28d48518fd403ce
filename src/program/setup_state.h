#pragma once
// The set-up screen: the item under the cursor, the page, its item count and the column
// its values stand in.
#include "program/program_state.h"

namespace korv {

struct SetupState {
    Int setupItem = 1;
    Int setupPage = 0;  // 0 the first page, 12 the printer page
    Int setupCount = 12;
    Int setupCol = 1;  // 59 on the first page, 44 on the printer page, 1 while not drawn
};

}  // namespace korv
