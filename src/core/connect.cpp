#include "core/connect.h"

#include "core/startup.h"
#include "files/picture_file.h"
#include "tools/preview.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.automaticBackup = automaticBackup;
    p.up.openingDialogue = openingDialogue;
}

}  // namespace korv
