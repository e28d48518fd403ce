// The position-memory writer round trips under the failure shim: the cursor from the
// input is stored in the slot of the input's key (Ctrl-Home, Alt-1..Alt-0, or a key that
// names no slot) as Ctrl-Enter stores it, into an old VANTORL.DOC, then the record is
// read back.  A store that raised nothing holds the cursor in its record and leaves
// every other byte of the old file as it was; one that failed raised its error, left the
// old file whole and no temporary file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/mbf.h"
#include "program/screen_mode.h"
#include "program_fixture.h"
#include "ui/position_memory.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    auto take = [&](size_t n) { return fuzzing::take(data, size, n); };
    // An old file of 0..640 records' worth of bytes (the slots are records 626..636).
    const size_t oldRecords = take(2) % 641;
    std::string old(oldRecords * 8, '\0');
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7 + 3);
    fuzzing::ProgramWithFile f("VANTORL.DOC", old);
    Program& p = f.p;
    p.msg.fileExt[7] = "DOC";
    p.screen.screenMode = static_cast<Int>(1 + take(1) % 2);
    modeValues(p);
    setGraphicsMode(p);
    // Scan 117..130: the eleven slot keys and one key on either side that names none.
    const int scan = 117 + static_cast<int>(take(1) % 14);
    p.cursor.cursorX = static_cast<Int>(take(2) % static_cast<uint32_t>(p.screen.screenWidth));
    p.cursor.cursorY = static_cast<Real>(take(1) % static_cast<uint32_t>(p.screen.maxY + 1));
    const Int x = p.cursor.cursorX;
    const Real y = p.cursor.cursorY;
    f.machine.keyPressed(std::string(1, '\0') + static_cast<char>(scan));
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] { savePosition(p); });
    fuzzing::check(shim, raised, f.drive / "VANTORL.DOC", old);
    if (raised) return 0;
    const std::string now = fuzzing::fileBytes(f.drive / "VANTORL.DOC");
    const int slot = scan - 118;
    if (slot < 1 || slot > 11) {
        if (now != old || shim.fired) __builtin_trap();  // no slot: nothing written
        return 0;
    }
    const size_t at = static_cast<size_t>(625 + slot - 1) * 8;
    if (now.size() < at + 8) __builtin_trap();
    for (size_t i = 0; i < old.size(); ++i)
        if ((i < at || i >= at + 8) && now[i] != old[i]) __builtin_trap();
    Files& files = f.machine.files;
    try {
        files.open(1, "R", "VANTORL.DOC", 8);
        files.getRecord(1, 625 + slot);
    } catch (const RuntimeError&) {
        __builtin_trap();  // a record the writer wrote that the reader refuses
    }
    std::span<const uint8_t> r = files.recordBuffer(1);
    if (cvs(r.subspan<0, 4>()) != static_cast<float>(x) || cvs(r.subspan<4, 4>()) != y)
        __builtin_trap();
    files.closeAll();
    return 0;
}
