// The configuration file on arbitrary bytes: every item is read or refused with a
// run-time error; no value the program cannot take gets through.
#include <cstddef>
#include <cstdint>

#include "program_fixture.h"
#include "setup/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korv::fuzzing::ProgramWithFile f("VANTORL.CFG", data, size);
    f.p.msg.fileExt[11] = "CFG";
    try {
        korv::readConfiguration(f.p);
        const korv::Program& p = f.p;
        if (p.screen.screenMode != 1 && p.screen.screenMode != 2) __builtin_trap();
        if (p.cursor.aspect == 0) __builtin_trap();
    } catch (const korv::RuntimeError&) {
        // a short or malformed file: the error handler takes the first-run path
    }
    f.machine.files.closeAll();
    return 0;
}
