#pragma once
// The few routines a service folder must reach in a folder above it.  The folders that
// hold them are above program/, so the service cannot include them; start-up fills in
// these pointers (core/connect.cpp) before the first command runs.  Until then each is
// skipped, which is what a test of a single service wants.
#include <optional>
#include <string>

#include "program/stages.h"

namespace korv {

struct Program;

struct UpCalls {
    // The rubber-band preview of the pending tool, run on every cursor move (tools/).
    void (*runPreview)(Program&) = nullptr;
    // The abort check of long commands (macros/); see program/abort_check.h.
    void (*abortCheck)(Program&) = nullptr;
    // The F8 menu's print keys p and P (print/): nullopt for any other key.
    std::optional<Stage> (*printMenuKey)(Program&) = nullptr;
    // The picture save and open of the file menu (files/), which a block file named with
    // the picture extension turns into in work mode 3.
    void (*pictureSave)(Program&) = nullptr;
    void (*pictureOpen)(Program&) = nullptr;
    // The text tool's insertion point on the bottom-line refresh (text/).
    void (*textInsertionPoint)(Program&) = nullptr;
    // The F5 group's colour keys (transforms/): the dither replacement (m M Alt-M Enter,
    // and Enter with enterAction 7 or 8), the colour remaps (s S Ctrl-S), the palette
    // keys (b c C Alt-C; nullopt brings the menu again).
    Stage (*ditherReplacement)(Program&) = nullptr;
    Stage (*colourRemap)(Program&) = nullptr;
    std::optional<Stage> (*paletteKey)(Program&) = nullptr;
    // The tile picker's sheet changes: XOR of the drawing area, the colour rotations.
    void (*xorDrawingArea)(Program&, int) = nullptr;
    void (*rotateColours)(Program&, bool) = nullptr;
    // The automatic backup after a kept reference copy (files/).
    void (*automaticBackup)(Program&) = nullptr;
    // The opening dialogue of start-up (core/), which a new picture runs again.
    void (*openingDialogue)(Program&) = nullptr;
    // The macro player, recorder and pause (macros/); see program/macro_calls.h.
    void (*readMacroItem)(Program&) = nullptr;
    void (*recordItem)(Program&, std::string&) = nullptr;
    void (*pauseCommand)(Program&) = nullptr;
    // The set-up screen (setup/), opened by the configuration read of a first run.
    void (*setupScreen)(Program&) = nullptr;
    // The marks of the other visible layers, drawn by the overlays stage (layers/).
    void (*layerMarks)(Program&) = nullptr;
    // On the way out: the big picture's tiles written when they changed (layers/).
    void (*saveChangedLayers)(Program&) = nullptr;
    // The pointing devices' poll of every key read (ui/): the key text they give, "" none.
    std::string (*pollPointer)(Program&) = nullptr;
};

}  // namespace korv
