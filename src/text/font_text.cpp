/*
 * Sets a line of text in the glyphs of a font file and turns it into a block to be placed on the
 * picture. The glyphs are drawn on a cleared screen, the finished line is grabbed as one image,
 * and only then is the picture restored and block placing started. The block array serves twice:
 * it holds each glyph in turn, then the whole line. The font file must stay open while the line is
 * set, because each glyph is read from it on demand.
 */
#include "text/font_text.h"

#include <algorithm>

#include "base/numeric.h"
#include "blocks/block_files.h"
#include "blocks/block_placing.h"
#include "blocks/font_file.h"
#include "errors/error_handler.h"
#include "store/block_image.h"
#include "store/reference_copy.h"
#include "text/text_tool.h"
#include "ui/prompt.h"

namespace korv {

namespace {

using namespace font;

constexpr int file = 1;
constexpr int fontPrompt = 20;  // 16 q + kind 4
constexpr int notFontSlot = 104;
constexpr int errSubscript = 9;
constexpr int defaultSpace = 10, defaultGap = 3;

struct Spacing {
    int space = 0;
    int gap = 0;
};

// The spacing word (index entry 32): space width x 128 + letter gap, in 320-pixel units.
Spacing spacingOf(const Program& p, int v) {
    // In screen mode 2 the factor is 1, so a word of 1283 (10 x 128 + 3) gives a space of 10 and a
    // gap of 3.
    const float half = static_cast<float>(p.screen.screenMode) * 0.5f;
    Spacing s{cint(static_cast<float>(intDiv(v, 128)) * half),
              cint(static_cast<float>(intMod(v, 128)) * half)};
    // A zero space width replaces both values, so a gap stored beside it is ignored.
    if (s.space == 0) s = {defaultSpace, defaultGap};
    return s;
}

int16_t indexEntry(Program& p, int c) {
    Files& f = p.machine.files;
    f.getRecord(file, indexRecord(c));
    return wordAt(f.recordBuffer(file), indexByte(c));
}

// The glyph of code c put at the pen with OR; the pen moves by its advance and the gap.
// A code without a glyph (and without a capital to fall back to) is skipped.
void placeGlyph(Program& p, int c, const Spacing& s, FontLine& line) {
    Files& f = p.machine.files;
    int16_t entry = indexEntry(p, c);
    // For example, code 97 without an entry of its own takes the glyph of code 65.
    if (entry == 0 && c >= 97 && c <= 123) entry = indexEntry(p, c - 32);
    if (entry == 0) return;
    f.getRecord(file, entry);
    std::span<const uint8_t> r = f.recordBuffer(file);
    const int size = wordAt(r, 0), xOffset = wordAt(r, 2), yOffset = wordAt(r, 4),
              advance = wordAt(r, 6);
    const int words = cint(static_cast<float>(size) * 0.5f) + 1;
    // A size that points past the block array is refused before anything is stored.
    if (words > static_cast<int>(blockArrayWords)) throw RuntimeError(errSubscript);
    ImageArray& b = blockArray(p);
    // The image words follow four header words; where they run past the end of a record, reading
    // goes on at byte 0 of the next one.
    int at = 8;
    for (int i = 0; i < words; ++i) {
        if (at == recordBytes) {
            f.getRecord(file);
            r = f.recordBuffer(file);
            at = 0;
        }
        b[static_cast<size_t>(i)] = wordAt(r, at);
        at += 2;
    }
    p.machine.graphics.put({checkedInt(xOffset + line.pen), yOffset}, b, PutAction::orPixels);
    const float mode = static_cast<float>(p.screen.screenMode);
    // The advance counts eighths, scaled by the mode: in mode 2 an advance of 40 with a gap of 3
    // moves the pen by 10 + 3 = 13.
    line.pen = cint(static_cast<float>(line.pen) + mode * static_cast<float>(advance) * 0.125f +
                    static_cast<float>(s.gap));
    line.lowest = std::max(line.lowest, yOffset + b[1]);
    line.pen = std::min(line.pen, p.screen.screenWidth - 1);
}

}  // namespace

FontLine setFontLine(Program& p, const std::string& text) {
    Files& f = p.machine.files;
    f.getRecord(file, 1);
    const Spacing s = spacingOf(p, wordAt(f.recordBuffer(file), 2 * spacingCode));
    FontLine line;
    // Until a blank is met, a failing character ends the line at the right edge, which keeps what
    // was already drawn.
    int lastBlank = p.screen.screenWidth - 1;
    for (unsigned char c : text) {
        if (c == spacingCode) {
            // Taken before the space is added, so a line cut here ends without the blank.
            lastBlank = line.pen;
            line.pen = checkedInt(line.pen + s.space);
            continue;
        }
        try {
            located(p, Location::fontCharacter, [&] { placeGlyph(p, c, s, line); });
        } catch (const RuntimeError& e) {
            // The line ends at the last blank before the character that failed.
            resumeInside(p, e);
            line.pen = lastBlank;
            break;
        }
    }
    return line;
}

Stage fontText(Program& p) {
    const std::string text = textPrompt(p);
    p.prompt.promptMsg = fontPrompt;
    fileNamePrompt(p);
    if (p.names.searchResult != 0) throw RuntimeError(err::fileNotFound);
    // Glyphs are combined with OR, so anything left on the screen would end up in the block.
    p.machine.console.cls();
    openFontFile(p, file);
    swapWithSpare(p);
    Files& f = p.machine.files;
    f.getRecord(file, 1);
    std::span<const uint8_t> r = f.recordBuffer(file);
    if (r[0] != signature0 || r[1] != signature1) {
        f.close(file);
        return errorScreen(p, notFontSlot);
    }
    FontLine line;
    try {
        line = setFontLine(p, text);
    } catch (...) {
        f.close(file);
        throw;
    }
    f.close(file);
    ImageArray& b = blockArray(p);
    p.machine.graphics.get({0, 0}, {line.pen, line.lowest}, b);
    p.pen.blockWidth = b[0];
    p.pen.blockHeight = b[1];
    p.loop.toolMode = ToolMode::none;
    // This has to follow the get above, since it draws the picture over the finished line.
    restoreReferenceCopy(p);
    p.cursor.cursorX = 0;
    return blockPlacingState(p);
}

}  // namespace korv
