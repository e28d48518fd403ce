#include "core/connect.h"

#include "macros/abort_check.h"
#include "macros/macro_files.h"
#include "tools/preview.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.abortCheck = runAbortCheck;
    p.up.readMacroItem = readMacroItem;
    p.up.recordItem = recordItem;
    p.up.pauseCommand = pauseCommand;
}

}  // namespace korv
