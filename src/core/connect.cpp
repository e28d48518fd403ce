#include "core/connect.h"

#include "print/printing.h"
#include "setup/setup_screen.h"
#include "tools/preview.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.printMenuKey = printMenuKey;
    p.up.setupScreen = setupScreen;
}

}  // namespace korv
