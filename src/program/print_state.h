#pragma once
// Printing: the string sent when the printer is opened and the printer-table record
// loaded last (the character printout's width and pitch strings).
#include <array>
#include <string>

#include "program/program_state.h"

namespace korv {

struct PrintState {
    std::string printerSetup;                // sent right after opening; empty: not opened
    std::string printerName;                 // 19 characters as stored
    Int printerWidth = 0;                    // characters a line at the plain pitch
    std::array<std::string, 4> printerCode;  // pitch strings 1..3 (0 unused)
};

}  // namespace korv
