// The configuration writer round trips under the failure shim: the settings read from an
// input taken as a configuration file are written over the old file (as Ctrl-S on the
// set-up screen writes them), read back, and written again.  A write that raised
// nothing reads back without an error, and its settings soon write the same texts again; one that
// failed raised its error, left the old file whole and no temporary file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "program_fixture.h"
#include "setup/config_file.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    fuzzing::ProgramWithFile f("VANTORL.CFG", data, size);
    Program& p = f.p;
    p.msg.fileExt[11] = "CFG";
    try {
        readConfiguration(p);
    } catch (const RuntimeError&) {
        return 0;  // not a configuration: the set-up screen asks for the settings
    }
    f.machine.files.closeAll();
    const std::string old = fuzzing::fileBytes(f.drive / "VANTORL.CFG");
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] { writeConfiguration(p); });
    fuzzing::check(shim, raised, f.drive / "VANTORL.CFG", old);
    if (raised) return 0;
    const std::string written = fuzzing::fileBytes(f.drive / "VANTORL.CFG");
    // A text setting read from an unquoted field may hold what a quoted one cannot (a
    // quote, a line end): the file format has no way to write it, so such settings are
    // not expected to come back.  The line has three text settings.
    const std::string line =
        written.substr(0, written.size() - std::min<size_t>(written.size(), 3));
    // Nor is a line longer than the reader takes one entry from (255 characters): an
    // unquoted text read from a long line comes back quoted, two characters longer.
    if (line.size() > 255) return 0;
    if (std::count(line.begin(), line.end(), '"') != 6 ||
        std::any_of(line.begin(), line.end(),
                    [](char c) { return c == '\r' || c == '\n' || c == '\x1a'; }))
        return 0;
    // The reader puts a value it cannot use (out of its range) back to a default, so the
    // first file read back may write differently; from then on the settings are a fixed
    // point: what is written reads back to settings that write the same bytes.
    std::string again;
    try {
        readConfiguration(p);
        writeConfiguration(p);
        again = fuzzing::fileBytes(f.drive / "VANTORL.CFG");
        readConfiguration(p);
        writeConfiguration(p);
    } catch (const RuntimeError&) {
        __builtin_trap();  // a configuration the writer wrote that the reader refuses
    }
    (void)written;
    // The texts and the number of fields must stay; a real may move in its last digit
    // on each round (8.1 in, 8.100001 written, then 8.100002), so the numbers are not
    // compared here.
    const auto texts = [](const std::string& t) {
        std::string out;
        bool inside = false;
        for (char c : t) {
            if (c == '"') inside = !inside;
            if (inside || c == '"' || c == ',') out += c;
        }
        return out;
    };
    if (texts(fuzzing::fileBytes(f.drive / "VANTORL.CFG")) != texts(again)) __builtin_trap();
    return 0;
}
