#include "core/connect.h"

#include "tools/preview.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
}

}  // namespace korv
