/*
 * Lifts a straight run of pixels out of video memory into a Segment and combines it back one pixel
 * at a time under a PUT action. Both put functions end in the same loop, which skips positions off
 * the screen; putWhole only tests the two ends first. Erasing is an XOR put, so it clears the
 * place only while the pixels there still equal the segment's.
 */
#include "transforms/segments.h"

namespace korv {

namespace {

int combine(int old, int value, PutAction action, int mask) {
    switch (action) {
        case PutAction::pset:
            return value;
        case PutAction::preset:
            // The complement sets every higher bit of the int, so it is cut to the colour range:
            // with 4 colours the mask is 3 and value 1 becomes 2.
            return ~value & mask;
        case PutAction::orPixels:
            return old | value;
        case PutAction::andPixels:
            return old & value;
        default:
            return old ^ value;
    }
}

}  // namespace

Segment takeRow(const Program& p, int x0, int x1, int y) {
    const VideoMemory& v = p.machine.video;
    Segment s;
    for (int x = x0; x <= x1; ++x)
        s.pixels.push_back(static_cast<uint8_t>(v.inside(x, y) ? v.pixel(x, y) : 0));
    return s;
}

Segment takeColumn(const Program& p, int x, int y0, int y1) {
    const VideoMemory& v = p.machine.video;
    Segment s;
    s.column = true;
    for (int y = y0; y <= y1; ++y)
        s.pixels.push_back(static_cast<uint8_t>(v.inside(x, y) ? v.pixel(x, y) : 0));
    return s;
}

void eraseAt(Program& p, const Segment& s, int x, int y) {
    putAt(p, s, x, y, PutAction::xorPixels);
}

void putAt(Program& p, const Segment& s, int x, int y, PutAction action) {
    VideoMemory& v = p.machine.video;
    const int mask = v.colours() - 1;
    const int n = static_cast<int>(s.pixels.size());
    for (int i = 0; i < n; ++i) {
        const int px = s.column ? x : x + i, py = s.column ? y + i : y;
        if (!v.inside(px, py)) continue;
        v.setPixel(px, py,
                   combine(v.pixel(px, py), s.pixels[static_cast<size_t>(i)], action, mask));
    }
}

void putWhole(Program& p, const Segment& s, int x, int y, PutAction action) {
    const VideoMemory& v = p.machine.video;
    const int last = static_cast<int>(s.pixels.size()) - 1;
    // An empty segment gives last = -1 and skips the test, since it has no end pixel to look at.
    if (last >= 0 &&
        (!v.inside(x, y) || !v.inside(s.column ? x : x + last, s.column ? y + last : y)))
        p.machine.errors.raise(err::illegalFunctionCall);
    putAt(p, s, x, y, action);
}

}  // namespace korv
