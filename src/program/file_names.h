#pragma once
// The name rules every file goes through before it is opened: the name is completed
// with a path and its kind's extension, its drive and directory are made current, and
// only the bare name is left for the open.
#include <string>

#include "program/program.h"

namespace korv {

// start.fileName completed with names.parsedPath (when it names no drive) and
// fileExt(promptMsg) (when it has no extension), upper-cased, then resolved.
void completeName(Program& p);

// start.fileName becomes the bare name; its drive and directory (the start directory
// for a name without a drive, "@\..." relative to it) are made current; parsedPath is
// the drive and directory with its closing backslash, searchResult 0 when the file
// exists.  A directory that cannot be made current raises error 76.
void resolveName(Program& p);

// A path typed by the user made a drive ("A:") or a directory ending in "\"; an active
// link trail remembers the path that was current.
std::string normalisePath(Program& p, std::string path);

// Letters a..z made A..Z.
std::string upperCased(std::string s);

}  // namespace korv
