#include "core/connect.h"

#include "text/text_tool.h"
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
}

}  // namespace korv
