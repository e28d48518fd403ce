// The font glyph writer round trips under the failure shim: a block from the input is
// stored as the glyph of the input's character (or, for the blank, the space width and
// letter gap typed at its questions) into an old font file, as a block saved under the
// font extension is stored (F7 C NAME.FNT), then the index and the glyph's records are
// read back.  A store that raised nothing holds the signature, the index entry and the
// glyph's fields and words; one that failed raised its error, left the old file whole
// and no temporary file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/block_files.h"
#include "blocks/font_file.h"
#include "program_fixture.h"
#include "store/block_image.h"
#include "writer_shim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korv;
    namespace fnt = korv::font;
    fuzzing::FaultShim shim = fuzzing::FaultShim::from(data, size);
    auto take = [&](size_t n) { return fuzzing::take(data, size, n); };
    // The old file: empty, part of an index, or a whole index with one glyph record.
    const int oldRecords = static_cast<int>(take(1) % 6);
    std::string old(static_cast<size_t>(oldRecords) * fnt::recordBytes, '\0');
    if (oldRecords > 0) old[0] = 'F', old[1] = 'B';
    if (oldRecords > 4) old[2 * 'A'] = 5, old.replace(4 * 128, 8, "\x02\0\0\0\x04\0\x01\0", 8);
    fuzzing::ProgramWithFile f("F.FNT", old);
    Program& p = f.p;
    fuzzing::blockFilesInModeOne(f.machine, p);
    p.start.fileName = "F.FNT";
    const int c = static_cast<int>(take(1) % 256);
    const int width = static_cast<int>(take(1)), gap = static_cast<int>(take(1) % 128);
    p.pen.blockWidth = static_cast<Int>(take(1) % 65);
    p.pen.blockHeight = static_cast<Int>(take(1) % 41);
    ImageArray& b = p.images.blockImage;
    for (size_t i = 2; i < b.size() && size >= 2; ++i) b[i] = static_cast<int16_t>(take(2));
    const std::vector<int16_t> words = blockWords(p);
    // The character's key, and for the blank its two answers.
    f.machine.keyPressed(std::string(1, static_cast<char>(c)));
    if (c == fnt::spacingCode) {
        for (char d : std::to_string(width)) f.machine.keyPressed(std::string(1, d));
        f.machine.keyPressed("\r");
        for (char d : std::to_string(gap)) f.machine.keyPressed(std::string(1, d));
        f.machine.keyPressed("\r");
    }
    const bool raised = fuzzing::raisedUnderShim(shim, f.machine, [&] {
        try {
            writeBlockFileNamed(p);
        } catch (const HostQuit&) {
            __builtin_trap();  // a question asked that the keys do not answer
        }
    });
    fuzzing::check(shim, raised, f.drive / "F.FNT", old);
    if (raised) return 0;
    const std::string now = fuzzing::fileBytes(f.drive / "F.FNT");
    if (c == 0) {
        if (now != old) __builtin_trap();  // no glyph for an extended key
        return 0;
    }
    auto byteAt = [&](size_t i) { return i < now.size() ? static_cast<uint8_t>(now[i]) : 0; };
    auto wordAt = [&](size_t i) { return static_cast<int16_t>(byteAt(i) | byteAt(i + 1) << 8); };
    if (now.size() < 4 * 128 || now[0] != 'F' || now[1] != 'B') __builtin_trap();
    // The key reader takes Ctrl-Z for Ctrl-Q: its glyph is Ctrl-Q's.
    const int code = c == 0x1a ? 0x11 : c;
    const int16_t entry = wordAt(2 * static_cast<size_t>(code));
    const size_t glyphRecord = old.size() / 128 < 4 ? 5 : old.size() / 128 + 1;
    if (c == fnt::spacingCode) {
        const int w = width > 255 ? 255 : width;
        if (entry != static_cast<int16_t>(w * 128 + gap)) __builtin_trap();
        return 0;
    }
    if (entry != static_cast<int16_t>(glyphRecord)) __builtin_trap();
    // The glyph: size 2 (W - 1), offsets 0, advance 4 * width, then the words, the last
    // record padded with blanks.
    const size_t at = (glyphRecord - 1) * 128;
    const int n = static_cast<int>(words.size());
    if (wordAt(at) != 2 * (n - 1) || wordAt(at + 2) != 0 || wordAt(at + 4) != 0 ||
        wordAt(at + 6) != 4 * p.pen.blockWidth)
        __builtin_trap();
    for (int i = 0; i < n; ++i)
        if (wordAt(at + 8 + 2 * static_cast<size_t>(i)) != words[static_cast<size_t>(i)])
            __builtin_trap();
    const size_t end = at + 8 + 2 * static_cast<size_t>(n);
    if (now.size() % 128 != 0 || now.size() < end) __builtin_trap();
    for (size_t i = end; i < now.size(); ++i)
        if (now[i] != ' ') __builtin_trap();
    // Every other old byte stays, but the glyph's index entry.
    for (size_t i = 0; i < old.size() && i < at; ++i)
        if (i / 2 != static_cast<size_t>(code) && now[i] != old[i]) __builtin_trap();
    // And the font reader takes the file.
    try {
        fnt::openFontFile(p, 1);
        f.machine.files.getRecord(1, fnt::indexRecord(code));
        if (fnt::wordAt(f.machine.files.recordBuffer(1), fnt::indexByte(code)) != entry)
            __builtin_trap();
    } catch (const RuntimeError&) {
        __builtin_trap();
    }
    f.machine.files.closeAll();
    return 0;
}
