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
    // The marks of the other visible layers, drawn by the overlays stage (layers/).
    void (*layerMarks)(Program&) = nullptr;
    // The pointing devices' poll of every key read (ui/): the key text they give, "" none.
    std::string (*pollPointer)(Program&) = nullptr;
};

}  // namespace korv
