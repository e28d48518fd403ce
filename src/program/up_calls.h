#pragma once
// The few routines a service folder must reach in a folder above it.  The folders that
// hold them are above program/, so the service cannot include them; start-up fills in
// these pointers (core/connect.cpp) before the first command runs.  Until then each is
// skipped, which is what a test of a single service wants.
#include <optional>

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
    // The caption step before a picture is saved or printed (files/): Esc in it ends the
    // command (ContinueAt); null skips the step.
    void (*captionStep)(Program&) = nullptr;
    // The set-up screen (setup/), opened by the configuration read of a first run.
    void (*setupScreen)(Program&) = nullptr;
};

}  // namespace korv
