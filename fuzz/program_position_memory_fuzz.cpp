// The position-memory file on arbitrary bytes: the input is laid over records 627..636
// (the slots Alt-1..Alt-0 recall) of VANTORL.DOC; every recall either puts the cursor
// on the screen or fails with a run-time error for the error handler.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "program/screen_mode.h"
#include "program_fixture.h"
#include "ui/position_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(626 * 8, 0);
    file.insert(file.end(), data, data + size);
    korv::fuzzing::ProgramWithFile f("VANTORL.DOC", file.data(), file.size());
    korv::Program& p = f.p;
    p.msg.fileExt[7] = "DOC";
    p.screen.screenMode = static_cast<korv::Int>(1 + (size % 2));
    korv::modeValues(p);
    korv::setGraphicsMode(p);
    for (int scan = 120; scan <= 129; ++scan) {
        p.key.scanCode = static_cast<korv::Int>(scan);
        try {
            korv::recallPosition(p);
        } catch (const korv::RuntimeError&) {
            f.machine.files.closeAll();  // a column beyond the integers: overflow
            continue;
        }
        const korv::CursorState& c = p.cursor;
        if (c.cursorX < 0 || c.cursorX > p.screen.screenWidth - 1) __builtin_trap();
        if (!(c.cursorY >= 0 && c.cursorY <= p.screen.maxY)) __builtin_trap();
    }
    f.machine.files.closeAll();
    return 0;
}
