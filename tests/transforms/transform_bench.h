#pragma once
// A program in a graphics mode whose reference copy is the picture drawn so far, for the
// transform tests: answers to the prompts are queued as key batches.
#include <string>
#include <vector>

#include "store/reference_copy.h"
#include "ui/cursor_fixture.h"

namespace korv::testing {

inline const std::string enter = "\r", esc = "\x1b", backspace = "\b";

struct TransformBench : CursorBench {
    explicit TransformBench(int mode = 1) : CursorBench(mode) {}

    // The picture as it stands becomes the kept picture; restoring puts it back as it is.
    void keep() {
        takeReferenceCopy(p);
        p.loop.overlayShown = 1;
    }
    // Each text is typed key by key at its own wait.
    void type(const std::vector<std::string>& answers) {
        for (const std::string& a : answers) {
            if (a == enter || a == esc || a == backspace || (a.size() == 2 && a[0] == '\0')) {
                host.onWait.push_back({a});
                continue;
            }
            for (char ch : a) host.onWait.push_back({std::string(1, ch)});
        }
    }
    void dot(int x, int y, int colour) { machine.video.setPixel(x, y, colour); }
    void block(int x0, int y0, int x1, int y1) {
        p.cursor.anchorX = static_cast<Int>(x0);
        p.cursor.anchorY = static_cast<Real>(y0);
        p.cursor.blockRight = static_cast<Int>(x1);
        p.cursor.blockBottom = static_cast<Real>(y1);
        p.cursor.cursorX = static_cast<Int>(x1);
        p.cursor.cursorY = static_cast<Real>(y1);
    }
    std::vector<uint8_t> bytes() const {
        return std::vector<uint8_t>(machine.video.bytes.begin(), machine.video.bytes.end());
    }
    // The bytes of rows 0..191 (the bottom line holds the working messages).
    std::vector<uint8_t> drawingArea() const {
        const auto& v = machine.video.bytes;
        std::vector<uint8_t> out(v.begin(), v.begin() + 7680);
        out.insert(out.end(), v.begin() + 8192, v.begin() + 8192 + 7680);
        return out;
    }
    // A pseudo-random picture in the drawing area.
    void scribble(unsigned seed) {
        for (int y = 0; y <= 191; ++y)
            for (int x = 0; x < p.screen.screenWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                dot(x, y, static_cast<int>((seed >> 16) % 4));
            }
    }
};

}  // namespace korv::testing
