#include "core/connect.h"

#include "text/text_tool.h"
#include "tools/preview.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.textInsertionPoint = textInsertionPoint;
}

}  // namespace korv
