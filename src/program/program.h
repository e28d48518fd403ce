#pragma once
// The program: one object that owns all shared state, grouped per subsystem, and the
// emulated PC it runs on.  Routines are free functions over Program&, kept in the
// subsystem folders (ui/, store/, tools/, ...), so a test can run several
// programs side by side.
#include <string>

#include "machine/machine.h"
#include "program/callbacks.h"
#include "program/program_state.h"

namespace korv {

struct Program {
    // Every program is built with the callbacks of the families (core/program_root.h).
    Program(Machine& m, Callbacks& c);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Machine& machine;

    ScreenState screen;
    CursorState cursor;
    UnitState units;
    PenState pen;
    KeyState key;
    LoopState loop;
    BackupState backup;
    ToolState tools;
    FigureState figure;
    FillState fill;
    TextureState texture;
    BlockState block;
    PreviewState preview;
    StatusState status;
    MenuState menu;
    PromptState prompt;
    ConfigState config;
    Messages msg;
    StartState start;
    ImageBuffers images;
    ErrorState error;
    FileNameState names;
    TextState text;
    TransformState transform;
    PictureState picture;
    MacroState macro;
    LinkState links;
    PrintState print;
    SetupState setup;
    InteractState interact;
    RecoveryState recovery;
    ShapeState shape;
    HistoryState history;

    // The routines of the families the services call back.
    Callbacks& calls;

    // Entry (m \ 16, m MOD 16) of the menu texts up to its first "|".
    std::string menuEntry(int m) const;
    // Words blockImage needs for its current header.
    int imageWords() const;
    // Byte n of blockImage counted from its first header byte.
    int blockByte(int n) const;
};

}  // namespace korv
