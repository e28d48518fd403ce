#pragma once
// The families' callbacks with hooks a test may set to watch or replace the abort check
// or the macro player; unset, each is the family's own.  A fixture that needs them
// builds its program over a HookedCallbacks; any other builds it with makeProgram.
#include <functional>

#include "core/program_root.h"

namespace korv::testing {

struct HookedCallbacks : FamilyCallbacks {
    std::function<void(Program&)> abortCheckHook, readMacroItemHook;

    void abortCheck(Program& p) override {
        if (abortCheckHook)
            abortCheckHook(p);
        else
            FamilyCallbacks::abortCheck(p);
    }
    void readMacroItem(Program& p) override {
        if (readMacroItemHook)
            readMacroItemHook(p);
        else
            FamilyCallbacks::readMacroItem(p);
    }
};

}  // namespace korv::testing
