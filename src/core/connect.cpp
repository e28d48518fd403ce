#include "core/connect.h"

#include "text/text_tool.h"
#include "core/startup.h"
#include "files/picture_file.h"
#include "tools/preview.h"
#include "transforms/dither.h"
#include "transforms/screen_transforms.h"

namespace korv {

void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.textInsertionPoint = textInsertionPoint;
    p.up.ditherReplacement = ditherReplacement;
    p.up.colourRemap = colourRemap;
    p.up.paletteKey = paletteKey;
    p.up.xorDrawingArea = xorDrawingArea;
    p.up.rotateColours = rotateColours;
    p.up.automaticBackup = automaticBackup;
    p.up.pictureSave = savePicture;
    p.up.pictureOpen = loadPicture;
    p.up.openingDialogue = openingDialogue;
}

}  // namespace korv
