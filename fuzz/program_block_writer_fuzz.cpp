// The block-file writer round trips under the failure shim: a block made from the input
// (width, height, image words) is written over an old file as C writes it, in the format
// the input's second byte picks by the name's extension (memory image, integer list,
// program text), then read back as o reads it (the program text is only written: no
// reader takes it, so its bytes are compared).  A write that raised nothing reads back the same
// words; one that failed raised its error, left the old file whole and no temporary file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/block_files.h"
#include "program_fixture.h"
#include "store/block_image.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    auto take = [&](size_t n) { return fuzzing::take(data, size, n); };
    static const char* const names[] = {"F.BLK", "F.DAT", "F.BAS"};
    const char* name = names[take(1) % 3];
    const std::string old = "old block\r\n";
    fuzzing::ProgramWithFile f(name, old);
    Program& p = f.p;
    fuzzing::blockFilesInModeOne(f.machine, p);
    p.msg.fileExt[6] = "BLK";
    p.start.fileName = name;
    // A block of up to 640 bits by 200 rows; the words past its header come from the input.
    p.pen.blockWidth = static_cast<Int>(take(2) % 641);
    p.pen.blockHeight = static_cast<Int>(take(1) % 201);
    ImageArray& b = p.images.blockImage;
    for (size_t i = 2; i < b.size() && size >= 2; ++i) b[i] = static_cast<int16_t>(take(2));
    const std::vector<int16_t> words = blockWords(p);
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] { writeBlockFileNamed(p); });
    fuzzing::check(shim, raised, f.drive / name, old);
    if (raised) return 0;
    if (std::string(name) == "F.BAS") {
        // A sequential file ends with Ctrl-Z after its text.
        if (fuzzing::fileBytes(f.drive / name) != programText(p, words) + "\x1a") __builtin_trap();
        return 0;
    }
    std::fill(b.begin(), b.end(), int16_t{0});
    p.pen.blockWidth = p.pen.blockHeight = 0;
    try {
        if (!readBlockFileNamed(p)) __builtin_trap();
    } catch (const RuntimeError&) {
        __builtin_trap();  // a block the writer wrote that the reader refuses
    } catch (const ContinueAt&) {
        __builtin_trap();
    }
    f.machine.files.closeAll();
    const ImageArray& back = p.images.blockImage;
    for (size_t i = 0; i < words.size(); ++i)
        if (back[i] != words[i]) __builtin_trap();
    if (p.pen.blockWidth != words[0] || p.pen.blockHeight != words[1]) __builtin_trap();
    return 0;
}
