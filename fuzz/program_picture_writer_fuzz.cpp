// The picture writer round trips under the failure shim: video memory from the input is
// saved over an old picture file as F8 s saves it (with the settings the save stores in
// the picture), then read back with the memory-image reader.  A save that raised nothing
// reads back as the screen it saved; one that failed raised its error, left the old file
// whole and no temporary file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "store/picture_file.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    const std::string old = "\xFD\x00\xB8\x00\x00\x03\x00old";
    fuzzing::ProgramWithFile f("PIC.PIC", old);
    Program& p = f.p;
    f.machine.setMode(1);
    p.msg.fileExt[2] = "PIC";
    p.start.fileName = "PIC.PIC";
    auto& video = f.machine.video.bytes;
    for (size_t i = 0; i < video.size() && i < size; ++i) video[i] = data[i];
    std::vector<uint8_t> saved;
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] {
        savePicture(p);
        saved.assign(video.begin(), video.begin() + 16384);
    });
    fuzzing::check(shim, raised, f.drive / "PIC.PIC", old);
    if (raised) return 0;
    std::vector<uint8_t> back(16384, 0);
    try {
        f.machine.files.bload("PIC.PIC", back);
    } catch (const RuntimeError&) {
        __builtin_trap();  // a picture the writer wrote that the reader refuses
    }
    if (back != saved) __builtin_trap();
    return 0;
}
