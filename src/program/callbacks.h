#pragma once
// The few routines of the families above the services that a service must call back:
// the macro player and recorder (the key reader, the prompts), the abort check of long
// commands, the pointing devices' poll of every key read, the overlays of the layers and
// of the text tool, and the layers' save on the way out.  Program's constructor takes
// them, so no program exists without them; core/program_root.cpp gives the families'.
#include <string>

namespace korv {

struct Program;

class Callbacks {
  public:
    // The next item of the macro being played into key.keyText (macros/).
    virtual void readMacroItem(Program& p) = 0;
    // Normalises `item` (a key or a finished answer) and appends it to the recording.
    virtual void recordItem(Program& p, std::string& item) = 0;
    // Alt-P: asks for and performs a pause (the caller has recorded the Alt-P).
    virtual void pauseCommand(Program& p) = 0;
    // The abort check of long commands (macros/); see program/abort_check.h.
    virtual void abortCheck(Program& p) = 0;
    // The pointing devices' poll of a key read (ui/): the key text they give, "" none.
    virtual std::string pollPointer(Program& p) = 0;
    // The marks of the other visible layers, drawn by the overlays stage (layers/).
    virtual void layerMarks(Program& p) = 0;
    // The text tool's insertion point on the bottom-line refresh (text/).
    virtual void textInsertionPoint(Program& p) = 0;
    // On the way out: the big picture's tiles written when they changed (layers/).
    virtual void saveChangedLayers(Program& p) = 0;

  protected:
    ~Callbacks() = default;
};

}  // namespace korv
