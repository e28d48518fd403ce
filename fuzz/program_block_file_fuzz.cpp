// A block file on arbitrary bytes, read both ways the block menu reads one: as an integer
// list (a name with another extension) and as a memory image (the image extension).
// Every file is read or refused with a run-time error; nothing is written outside the
// block array, which never grows.
#include <cstddef>
#include <cstdint>

#include "blocks/block_files.h"
#include "program_fixture.h"
#include "store/block_image.h"

namespace {

void readAs(korv::fuzzing::ProgramWithFile& f, const char* name) {
    korv::Program& p = f.p;
    p.msg.fileExt[2] = "PIC";
    p.msg.fileExt[3] = "BLK";
    p.msg.fileExt[6] = "BLK";
    p.msg.lastFileName[3] = name;
    // The file-name form takes its default on Enter: the host has no keys, so the
    // default is given and the read is called through the name rules directly.
    p.start.fileName = name;
    try {
        korv::readBlockFileNamed(p);
    } catch (const korv::RuntimeError&) {
        // a malformed file: the error handler reports it
    } catch (const korv::ContinueAt&) {
    }
    if (p.images.blockImage.size() > korv::blockArrayWords) __builtin_trap();
    f.machine.files.closeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        korv::fuzzing::ProgramWithFile f("F.DAT", data, size);
        readAs(f, "F.DAT");
    }
    {
        korv::fuzzing::ProgramWithFile f("F.BLK", data, size);
        readAs(f, "F.BLK");
    }
    return 0;
}
