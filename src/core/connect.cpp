#include "core/connect.h"

#include "tools/preview.h"
#include "ui/pointing_devices.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.pollPointer = pollPointer;
}

}  // namespace korv
