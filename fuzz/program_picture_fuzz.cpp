// The picture file reader on arbitrary bytes, the whole load path in work mode 1: the
// image, the stored settings, a big picture's tile blocks unpacked to the work drive and
// the layer states.  A bad file is refused with a run-time error or a beep; nothing is
// written outside video memory, and no tile file lands anywhere but on the work drive
// under a tile name.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "program_fixture.h"
#include "store/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    korv::fuzzing::ProgramWithFile f("PIC.PIC", data, size);
    const fs::path work = f.drive / "work";
    fs::remove_all(work);
    fs::create_directories(work);
    f.machine.dos.mapDrive('B', work);
    korv::Program& p = f.p;
    f.machine.setMode(1);
    p.start.dataPath = "B:";
    p.msg.fileExt[2] = "PIC";
    p.msg.extraText[2] = "VTIL";
    p.msg.promptText[106] = "#STRIP";
    p.screen.workMode = 1;
    p.start.fileName = "PIC.PIC";
    try {
        korv::loadPicture(p);
    } catch (const korv::RuntimeError&) {
        // a short, oversized or otherwise bad file: the error handler reports it
    }
    f.machine.files.closeAll();
    if (p.screen.activeLayer < 1 || p.screen.activeLayer > 64) __builtin_trap();
    if (p.picture.layerStates.size() != 65) __builtin_trap();
    if (p.picture.linkTable.size() != 324) __builtin_trap();
    for (const auto& e : fs::directory_iterator(work)) {
        const std::string n = e.path().filename().string();
        if (e.is_directory() || n.size() != 8 || n.compare(0, 5, "VTIL.") != 0) __builtin_trap();
    }
    for (const auto& e : fs::directory_iterator(f.drive))
        if (e.path().filename() != "PIC.PIC" && e.path().filename() != "work") __builtin_trap();
    return 0;
}
