#include "store/strip.h"

#include "program/helpers.h"

namespace korv {

namespace {

constexpr int stripTop = 192, stripBottom = 199;

// The eight rows of the bottom strip as an image array of 640 bits by 8 rows.
ImageArray& stripImage(Program& p) {
    ImageArray& b = p.images.stripBuffer;
    const size_t words = static_cast<size_t>(imageWords(640, 8));
    if (b.size() < words) {
        b.assign(words, 0);
        b[0] = 640;
        b[1] = 8;
    }
    return b;
}

}  // namespace

void saveStrip(Program& p) {
    p.machine.graphics.get({0, stripTop}, {p.screen.screenWidth - 1, stripBottom}, stripImage(p));
}

void clearStrip(Program& p) {
    p.machine.graphics.line({0, stripTop}, {p.screen.screenWidth - 1, stripBottom}, 0,
                            LineKind::filledBox);
}

void putStripBack(Program& p) {
    p.machine.graphics.put({0, stripTop}, stripImage(p), PutAction::pset);
}

}  // namespace korv
