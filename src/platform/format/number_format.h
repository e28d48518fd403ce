#pragma once
// Numbers as the BASIC run time shows them: PRINT and STR$ forms, PRINT USING
// patterns, and VAL.  Shared by the console and the file services.
#include <string>

namespace korv {

// STR$ of a single: leading blank or minus, 7 significant digits, E form when needed,
// no trailing blank ("-.5", " 1.234568E+07", " 5").
std::string numberText(float value);

// What PRINT writes for a number: numberText followed by one blank.
std::string printedNumber(float value);

// PRINT USING: formats one value with a pattern of "#", ".", literal characters and "_";
// a value that does not fit is shown in full after "%".  Errors 5 for a pattern with no field.
std::string printUsing(const std::string& pattern, float value);

// VAL: leading and inner blanks ignored, &H/&O prefixes, E/D exponents; 0 when nothing parses.
float val(const std::string& text);

}  // namespace korv
