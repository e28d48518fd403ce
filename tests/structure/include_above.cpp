// A file of ui/ that includes a header of tools/, a folder above it: the build does not
// find that header, so the upward include fails to compile.
#include "program/program.h"
#include "store/reference_copy.h"
#include "tools/boxes.h"
#include "ui/cursor.h"
