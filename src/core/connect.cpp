/*
 * Fills the function slots of p.up from the text, transform, file, macro, print, setup and layer
 * modules, so code that holds a Program can call them without including their headers.
 */
#include "core/connect.h"

#include "text/text_tool.h"
#include "core/startup.h"
#include "files/picture_file.h"
#include "layers/layers.h"
#include "macros/abort_check.h"
#include "macros/macro_files.h"
#include "print/printing.h"
#include "setup/setup_screen.h"
#include "tools/preview.h"
#include "transforms/dither.h"
#include "transforms/screen_transforms.h"
#include "ui/pointing_devices.h"

namespace korv {

// Nothing is called here, only stored, so the assignments can stand in any order; a slot must be
// set before its first call through p.up.
void connectProgram(Program& p) {
    p.up.runPreview = runPreview;
    p.up.textInsertionPoint = textInsertionPoint;
    p.up.ditherReplacement = ditherReplacement;
    p.up.colourRemap = colourRemap;
    p.up.paletteKey = paletteKey;
    p.up.xorDrawingArea = xorDrawingArea;
    p.up.rotateColours = rotateColours;
    p.up.automaticBackup = automaticBackup;
    // The lambda takes just the Program and returns nothing, so any result of savePicture is
    // dropped here.
    p.up.pictureSave = [](Program& q) { savePicture(q); };
    p.up.pictureOpen = loadPicture;
    p.up.openingDialogue = openingDialogue;
    p.up.abortCheck = runAbortCheck;
    p.up.readMacroItem = readMacroItem;
    p.up.recordItem = recordItem;
    p.up.pauseCommand = pauseCommand;
    p.up.printMenuKey = printMenuKey;
    p.up.setupScreen = setupScreen;
    p.up.pollPointer = pollPointer;
    p.up.layerMarks = layerMarks;
    p.up.saveChangedLayers = saveChangedLayers;
}

}  // namespace korv
