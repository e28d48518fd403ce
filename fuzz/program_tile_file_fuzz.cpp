// A tile file of the big picture on arbitrary bytes: the view's tiles loaded from it, put
// on the screen, and the same bytes as a second visible layer composed over it with the
// layer search.  A file is loaded or refused with a run-time error; the quarters keep
// their size and header, and the overlay its size.
#include <cstddef>
#include <cstdint>

#include "layers/big_picture.h"
#include "layers/layers.h"
#include "program_fixture.h"
#include "store/reference_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korv::fuzzing::ProgramWithFile f("TILE.000", data, size);
    {
        std::ofstream(f.drive / "TILE.111", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    korv::Program& p = f.p;
    f.machine.setMode(1);
    p.start.dataPath = "C:";
    p.msg.extraText[2] = "TILE";
    p.screen.workMode = 1;
    p.backup.backupInterval = 0;
    p.loop.playbackState = 2;
    p.images.screenBuffer.assign(7683, 0);
    p.images.screenBuffer[0] = 640;
    p.images.screenBuffer[1] = 192;
    p.picture.layerStates = "VAV" + std::string(62, 'H');
    try {
        korv::restoreReferenceCopy(p);
        korv::loadViewTiles(p, 1, 0, 0);
        korv::restoreReferenceCopy(p);
        korv::composeLayers(p, 0, 0, true);  // layer 2's tile TILE.111 is quarter 3
        korv::restoreReferenceCopy(p);
        korv::layerMarks(p);
    } catch (const korv::RuntimeError&) {
        // a file that is no tile: the error handler reports it
    }
    for (const korv::ImageArray& q : p.images.quarterBuffer)
        if (q.size() != 1923 || q[0] != 320 || q[1] != 96) __builtin_trap();
    if (p.images.screenBuffer.size() != 7683) __builtin_trap();
    f.machine.files.closeAll();
    std::filesystem::remove_all(f.drive);
    return 0;
}
