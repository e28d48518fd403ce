#include "store/block_image.h"

#include <algorithm>
#include <utility>

#include "base/numeric.h"

namespace korv {

ImageArray& blockArray(Program& p) {
    ImageArray& b = p.images.blockImage;
    if (b.size() < blockArrayWords) b.resize(blockArrayWords, 0);
    return b;
}

bool blockHeld(const Program& p) {
    return p.pen.blockWidth >= 1 && p.pen.blockHeight >= 1;
}

void swapWithSpare(Program& p) {
    ImageArray& b = blockArray(p);
    b[0] = p.pen.blockWidth;
    b[1] = p.pen.blockHeight;
    const int words = p.imageWords();
    // Words past the middle would be exchanged back again: two blocks that do not fit
    // together share the array half and half.
    const int k =
        std::min({std::max<int>(p.block.spareWords, words), static_cast<int>(spareTop / 2) - 1});
    p.block.spareWords = static_cast<Int>(words);
    for (int i = 0; i <= k; ++i)
        std::swap(b[static_cast<size_t>(i)], b[spareTop - static_cast<size_t>(i)]);
    p.pen.blockWidth = b[0];
    p.pen.blockHeight = b[1];
}

void blockCaptureRect(Program& p, int left, Real top, int right, Real bottom) {
    ToolState& t = p.tools;
    const int n = intDiv(cint(intDiv(right - left + 8, 8) * (bottom - top + 1)), 2) + 4;
    p.block.spareWords = static_cast<Int>(n);
    const bool keepSpare = n + p.imageWords() < 8192;
    if (keepSpare) swapWithSpare(p);
    try {
        p.machine.graphics.get({left, cint(top)}, {right, cint(bottom)}, blockArray(p));
    } catch (const RuntimeError&) {
        // The current block stays current rather than being lost under the spare.
        if (keepSpare) swapWithSpare(p);
        throw;
    }
    t.sheetLoaded = 0;
    p.pen.blockWidth = p.images.blockImage[0];
    p.pen.blockHeight = p.images.blockImage[1];
}

void blockCapture(Program& p) {
    const CursorState& c = p.cursor;
    blockCaptureRect(p, c.anchorX, c.anchorY, c.blockRight, c.blockBottom);
}

}  // namespace korv
