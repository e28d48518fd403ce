// The message file on arbitrary bytes: it loads, or fails with a run-time error for the
// error handler; it never crashes and never writes outside the tables.
#include <cstddef>
#include <cstdint>

#include "program/messages.h"
#include "program_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korv::fuzzing::ProgramWithFile f("VANTORL.TXT", data, size);
    try {
        korv::loadMessageFile(f.p);
    } catch (const korv::RuntimeError&) {
        // a short or malformed file: the error handler reports it
    }
    f.machine.files.closeAll();
    return 0;
}
