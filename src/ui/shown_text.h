#pragma once
// Printing a text that every key poll shows again (the running time, the lock-key
// indicators): when the same text is already on the screen at that place, untouched
// since it was printed, nothing is drawn, so the poll costs little.
#include <string>

#include "program/program.h"

namespace korv {

// Prints `text` at (row, column) of the graphics screen unless it is shown there still.
void printKept(Program& p, ShownText& shown, int row, int column, const std::string& text);

}  // namespace korv
