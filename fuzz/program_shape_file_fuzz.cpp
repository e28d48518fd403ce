// A shape file on arbitrary bytes: read as the o key reads one, then, when it was taken,
// drawn at the screen's middle as the transform menu draws it.  Every file is read or
// refused with a run-time error; a refused file leaves the last shape as it was, and no
// count the arrays cannot hold is ever stored.
#include <cstddef>
#include <cstdint>

#include "program_fixture.h"
#include "shapes/shapes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korv::fuzzing::ProgramWithFile f("F.SHP", data, size);
    korv::Program& p = f.p;
    p.start.fileName = "F.SHP";
    p.shape.savedPointCount = 3;
    p.figure.pointX[3] = 1234;
    bool read = false;
    try {
        korv::readShapeFile(p);
        read = true;
    } catch (const korv::RuntimeError&) {
        // a malformed file: the error handler reports it
    }
    if (!read && (p.shape.savedPointCount != 3 || p.figure.pointX[3] != 1234)) __builtin_trap();
    if (p.shape.savedPointCount < 0 || p.shape.savedPointCount > 199) __builtin_trap();
    if (read) {
        p.cursor.cursorX = p.cursor.targetX = 150;
        p.cursor.cursorY = p.cursor.targetY = 100;
        try {
            korv::drawShapeTransformed(p, p.shape.savedPointCount,
                                       korv::pointColumn(p.figure.pointX[2]),
                                       korv::pointRow(p.figure.pointY[2]));
        } catch (const korv::RuntimeError&) {
            // a value that overflows while it is drawn: the error handler reports it
        }
    }
    f.machine.files.closeAll();
    return 0;
}
