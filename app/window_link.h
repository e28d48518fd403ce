#pragma once
// What the window asks of the program it shows: the picture's name and state for the
// title, the close question's save, where the cursor is for the pointing mouse, and the
// import of a file dropped on the window.  No window library here, so tests drive it.
#include <filesystem>
#include <optional>
#include <string>

#include "common/pointer_aim.h"
#include "common/window_close.h"
#include "common/window_title.h"
#include "program/program.h"

namespace korv {

PictureTitle pictureTitle(const Program& p);

// "saved B:FIRST.PIC (~/…/B/FIRST.PIC)" for the picture last saved.
std::string pictureSavedMessage(Program& p, const std::string& home);

// The program's own save of the picture to its file; a picture without a name gets one
// through the program's file prompt (Esc there cancels).  The program's state and the
// screen are put back as they were unless the save succeeded, so the user goes on where
// they were.  A failure fills `error` with the error's message.
CloseSave saveForClose(Program& p, std::string& error);

// The cursor as the pointing mouse aims at it; none while device motion does not move
// the cursor (outside the main loop, a macro, steady mode, no mouse in use).
std::optional<CursorAim> cursorAim(Program& p);

}  // namespace korv
