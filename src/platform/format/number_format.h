#pragma once
// Numbers as the BASIC run time shows them: PRINT and STR$ forms, PRINT USING
// patterns, and VAL.  Shared by the console and the file services.
#include <string>
#include <vector>

namespace korv {

// STR$ of a single: leading blank or minus, 7 significant digits, E form when needed,
// no trailing blank ("-.5", " 1.234568E+07", " 5").
std::string numberText(float value);

// What PRINT writes for a number: numberText followed by one blank.
std::string printedNumber(float value);

// PRINT USING: formats one value with a pattern of "#", ".", literal characters and "_";
// a value that does not fit is shown in full after "%".  Errors 5 for a pattern with no field.
std::string printUsing(const std::string& pattern, float value);

// PRINT USING over several values: literal text up to each field, the field, and the
// literal text after the last one; the pattern starts again when its fields run out.
// Fields: "#" digits, "." point, "," thousands separators before the point, a leading
// "+" (sign shown always) or a trailing "+" / "-" (sign after the number).
std::string printUsing(const std::string& pattern, const std::vector<float>& values);

// What a PRINT USING statement writes before its error 5 when the pattern holds no
// field: the literal text ("_" quoting the next character); "" when it has a field.
std::string usingTextWithoutField(const std::string& pattern);

// VAL: leading and inner blanks ignored, &H/&O prefixes, E/D exponents; 0 when nothing
// parses.  Read in double precision and rounded once to a single; error 6 beyond the
// single range, 0 below its smallest value (2^-128).
float val(const std::string& text);

}  // namespace korv
