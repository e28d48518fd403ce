#pragma once
// What the error handler keeps to tell a recurring error from a new one: an error raised
// again before the program has read another key means that the stage it resumed at
// fails by itself, and the handler falls back further each time (see errors/recovery.h).
#include <cstdint>
#include <functional>
#include <memory>

#include "program/program_state.h"
#include "program/stages.h"

namespace korv {

struct Program;

// The settings as start-up left them, put back by the handler's fallbacks.
struct StartSettings {
    ScreenState screen;
    CursorState cursor;
    UnitState units;
    PenState pen;
    MenuState menu;
    FillState fill;
};

struct RecoveryState {
    std::uint64_t keysRead = 0;  // keys the key reader has read (never the error screen's)
    std::uint64_t keysAtError = ~std::uint64_t{0};  // keysRead when the last error was handled
    int level = 0;                  // 0 the handler's table; 1, 2, 3 the fallbacks below
    bool errorShown = false;        // the error screen was shown since the last key
    Stage stage = Stage::loopHead;  // the stage the main loop is running
    std::shared_ptr<const StartSettings> start;  // taken when the main loop first starts
    // A test's probe, run as the main loop enters each stage (unset in the program).
    std::function<void(Program&, Stage)> beforeStage;
};

}  // namespace korv
