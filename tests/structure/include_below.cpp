// A file of ui/ as the build compiles it: the headers of ui/ and of the folders below it
// are found.
#include "program/program.h"
#include "store/reference_copy.h"
#include "ui/cursor.h"
