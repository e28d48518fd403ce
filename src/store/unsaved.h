#pragma once
// Whether the picture holds changes that no save has written: set by a kept result that
// differs from the picture last saved or opened and by a layer change, cleared by a
// successful save or open.  The window's close question and its title read it.
#include <string>

#include "program/program.h"

namespace korv {

// A result was kept (the reference copy taken): the picture counts as changed when its
// drawing area is no longer the one last saved or opened.  A blank picture never does.
void noteKept(Program& p);
// Something the picture's file holds changed outside the drawing area (a layer).
void noteChanged(Program& p);
// The picture now on the screen was saved as, or opened from, `dosName` (the full DOS
// name, "B:\FIRST.PIC"); `saved` tells a save from an open.
void noteSavedOrOpened(Program& p, const std::string& dosName, bool saved);
// A new, blank picture without a name.
void noteNewPicture(Program& p);

}  // namespace korv
