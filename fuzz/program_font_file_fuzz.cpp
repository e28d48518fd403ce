// A font file on arbitrary bytes, set as a line of text in both screen modes: every
// glyph is placed or the line ends at the failing character; nothing is read or written
// outside the block array.
#include <cstddef>
#include <cstdint>
#include <string>

#include "blocks/font_file.h"
#include "program_fixture.h"
#include "store/block_image.h"
#include "text/font_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string text =
        "Ab ?\x7f{z} AZ\x01\xff\x80"
        "0123 ";
    for (int mode : {1, 2}) {
        korv::fuzzing::ProgramWithFile f("F.FNT", data, size);
        korv::Program& p = f.p;
        p.screen.screenMode = static_cast<korv::Int>(mode);
        p.screen.screenWidth = static_cast<korv::Int>(320 * mode);
        f.machine.setMode(mode);
        p.start.fileName = "F.FNT";
        try {
            korv::font::openFontFile(p, 1);
            korv::setFontLine(p, text);
        } catch (const korv::RuntimeError&) {
        } catch (const korv::ContinueAt&) {
        }
        if (p.images.blockImage.size() > korv::blockArrayWords) __builtin_trap();
        f.machine.files.closeAll();
    }
    return 0;
}
