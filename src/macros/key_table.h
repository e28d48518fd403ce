#pragma once
// The function-key macro table: Shift, Ctrl and Alt with F1..F9 play the macro its record
// names, or a label section of the table file.
#include <string>

#include "program/program.h"

namespace korv {

// Shift-F1 .. Alt-F9 (key.scanCode 84..112): the key's record of the table file names a
// macro file, or a label of a macro section in the table file itself.
void functionKeyMacro(Program& p);
// The label section of a table file (start.fileName, resolved): the file is played (or
// queued), skipBlocks blocks of 128 characters skipped, then ":" + the label upper-cased
// searched.  The function keys and the macro links of a picture use it.
void tableSection(Program& p, const std::string& label, int skipBlocks);

}  // namespace korv
