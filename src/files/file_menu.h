#pragma once
// The F8 file menu: directory listing, browsing, delete, rename, save, open (plain, with a
// reveal effect, with backups switched off), new picture, the backups, leaving for the
// operating system and quitting.  The print keys p and P belong to the printing family.
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// F8: the group's menu, then the command of its key.
Stage fileGroup(Program& p);
// The command of one menu key in p.key; nullopt for a key not in the menu.
std::optional<Stage> fileMenuKey(Program& p);

// Start-up: "/W" opens the backup picture of the current work mode when there is one.
void openStartPicture(Program& p);
// Start-up without a help file: the directory the command tail names becomes dataPath
// and currentPath.
void pathFromCommandTail(Program& p);

}  // namespace korv
