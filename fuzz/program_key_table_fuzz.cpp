// A function-key table of arbitrary bytes read for every key Shift-F1 .. Alt-F9: each
// record names a macro file, a label section of the table or nothing, and whatever it
// names is played a little way; bad names and short files end in run-time errors only.
#include <cstddef>
#include <cstdint>

#include "macros/key_table.h"
#include "macros/macro_files.h"
#include "program_fixture.h"

namespace {

constexpr int maxDeliveries = 2000;

void playSome(korv::Program& p) {
    for (int i = 0; i < maxDeliveries && p.loop.playbackState != 0; ++i) {
        if (p.loop.playbackState < 0)
            p.loop.playbackState = static_cast<korv::Int>(-p.loop.playbackState);
        try {
            korv::readMacroItem(p);
        } catch (const korv::RuntimeError& e) {
            if (e.code != 15 && e.code != 62 && e.code != 6) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korv::fuzzing::ProgramWithFile f("KEYS.KEY", data, size);
    korv::Program& p = f.p;
    f.machine.setMode(1);
    p.msg.promptText[125] = "#MENU";
    p.msg.promptText[126] = "#END";
    p.msg.promptText[127] = "#WAIT";
    p.msg.fileExt[8] = "KEY";
    p.msg.lastFileName[8] = "KEYS.KEY";
    for (int scan = 84; scan <= 112; ++scan) {
        p.key.scanCode = static_cast<korv::Int>(scan);
        try {
            korv::functionKeyMacro(p);
            if (p.macro.macroFromTable != 1) __builtin_trap();
            playSome(p);
        } catch (const korv::RuntimeError&) {
            // a name that is no file name, a missing file, a skip past the end: the
            // error handler ends the playback
        }
        f.machine.files.closeAll();
        p.loop.playbackState = 0;
        p.macro.repeatLeft = 0;
        p.macro.macroFromTable = 0;
        p.macro.chainPending = 0;
    }
    return 0;
}
