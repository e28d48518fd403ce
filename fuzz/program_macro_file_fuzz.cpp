// A macro file of arbitrary bytes played item by item: every item is delivered, acted on
// as a control item or refused with a run-time error, the reading only goes forward, and
// the playback ends at the end of the file with its file closed and the menu mode back.
#include <cstddef>
#include <cstdint>

#include "macros/macro_files.h"
#include "program_fixture.h"

namespace {

// More deliveries than a file of this size can hold without runs: the bound only cuts
// off long runs of one repeated key.
constexpr int maxDeliveries = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korv::fuzzing::ProgramWithFile f("PLAY.MAC", data, size);
    korv::Program& p = f.p;
    f.machine.setMode(1);
    p.msg.promptText[125] = "#MENU";
    p.msg.promptText[126] = "#END";
    p.msg.promptText[127] = "#WAIT";
    p.menu.menuMode = 5;
    p.start.fileName = "PLAY.MAC";
    korv::startPlayback(p);
    for (int i = 0; i < maxDeliveries && p.loop.playbackState != 0; ++i) {
        // A wait item waits for a live key: one arrives.
        if (p.loop.playbackState < 0)
            p.loop.playbackState = static_cast<korv::Int>(-p.loop.playbackState);
        try {
            korv::readMacroItem(p);
            if (p.key.keyText.size() > 255) __builtin_trap();
        } catch (const korv::RuntimeError& e) {
            // 15 an item longer than a string, 62 the end inside a count's line, 6 a
            // count beyond 16 bits: the error handler goes back to the main loop and the
            // next read goes on after the failed item.
            if (e.code != 15 && e.code != 62 && e.code != 6) __builtin_trap();
        }
    }
    if (p.loop.playbackState == 0) {
        if (f.machine.files.isOpen(3)) __builtin_trap();
        if (p.menu.menuMode != 5) __builtin_trap();
    }
    f.machine.files.closeAll();
    return 0;
}
