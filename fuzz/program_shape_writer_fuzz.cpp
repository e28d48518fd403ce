// The shape-file writer round trips under the failure shim: a shape made from the input
// (point count, points, unit scale, aspect) is written over an old file as E writes it,
// then read back as o reads it.  A write that raised nothing reads back the same shape;
// one that failed raised its error, left the old file whole and no temporary file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "program_fixture.h"
#include "shapes/shapes.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    const std::string old = "2\r\n";
    fuzzing::ProgramWithFile f("F.SHP", old);
    Program& p = f.p;
    p.start.fileName = "F.SHP";
    auto take = [&](size_t n) { return fuzzing::take(data, size, n); };
    const int count = static_cast<int>(take(1) % 200);
    p.tools.curvePointCount = static_cast<Int>(count);
    // Values a shape can hold: the points are integers, the factors singles that print
    // and read back as the same number (whole numbers and halves, here).
    p.shape.shapeUnitScale = static_cast<Real>(static_cast<int16_t>(take(2))) / 2;
    p.shape.shapeAspect = static_cast<Real>(static_cast<int16_t>(take(2))) / 2;
    for (int i = 0; i <= count; ++i) {
        p.figure.pointX[static_cast<size_t>(i)] = static_cast<Int>(static_cast<int16_t>(take(2)));
        p.figure.pointY[static_cast<size_t>(i)] = static_cast<Int>(static_cast<int16_t>(take(2)));
    }
    const auto xs = p.figure.pointX, ys = p.figure.pointY;
    const Real scale = p.shape.shapeUnitScale, aspect = p.shape.shapeAspect;
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] { writeShapeFile(p); });
    fuzzing::check(shim, raised, f.drive / "F.SHP", old);
    if (raised) return 0;
    p.figure.pointX.fill(0);
    p.figure.pointY.fill(0);
    try {
        readShapeFile(p);
    } catch (const RuntimeError&) {
        __builtin_trap();  // a shape the writer wrote that the reader refuses
    }
    if (p.tools.curvePointCount != count || p.shape.shapeUnitScale != scale ||
        p.shape.shapeAspect != aspect)
        __builtin_trap();
    for (int i = 0; i <= count; ++i)
        if (p.figure.pointX[static_cast<size_t>(i)] != xs[static_cast<size_t>(i)] ||
            p.figure.pointY[static_cast<size_t>(i)] != ys[static_cast<size_t>(i)])
            __builtin_trap();
    return 0;
}
