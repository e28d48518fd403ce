#pragma once
// A program in a graphics mode over a machine over a scripted fake host, for the cursor,
// coordinate and anchor tests: keys are typed as BIOS key texts, pixels are read back
// from video memory and text cells of row 25 through the console's SCREEN readback.
#include <string>
#include <vector>

#include "platform/machine/fake_host.h"
#include "program/key_reader.h"
#include "program/program.h"
#include "support/hooked_callbacks.h"
#include "ui/cursor.h"

namespace korv::testing {

inline const std::string keyRight{'\0', 'M'}, keyLeft{'\0', 'K'}, keyUp{'\0', 'H'},
    keyDown{'\0', 'P'};

struct CursorBench {
    FakeHost host;
    Machine machine{host};
    HookedCallbacks hooks;
    Program p{machine, hooks};

    explicit CursorBench(int mode = 1) { enterMode(mode); }

    // The mode values the mode set-up gives, with the wrap-around edges.
    void enterMode(int mode) {
        p.screen.screenMode = static_cast<Int>(mode);
        p.screen.screenWidth = static_cast<Int>(320 * mode);
        p.screen.promptColumn = mode == 1 ? Int{1} : Int{41};
        p.cursor.rightMargin = 1;
        p.cursor.edgeRightTo = 0;
        p.cursor.edgeLeftTo = static_cast<Int>(p.screen.screenWidth - 1);
        p.cursor.edgeBottomTo = 0;
        p.cursor.edgeTopTo = p.screen.maxY;
        machine.setMode(mode);
    }

    void placeCursor(int x, Real y) {
        p.cursor.cursorX = p.cursor.targetX = p.cursor.markX = static_cast<Int>(x);
        p.cursor.cursorY = p.cursor.targetY = p.cursor.markY = y;
        p.cursor.anchorX = p.cursor.pendingAnchorX = static_cast<Int>(x);
        p.cursor.anchorY = p.cursor.pendingAnchorY = y;
    }

    // The keys arrive together at one wait; the loop head reads the first and moves the
    // cursor as the cursor pad does.
    void padKeys(const std::vector<std::string>& keys) {
        host.onWait.push_back(keys);
        readKey(p);
        CursorState& c = p.cursor;
        c.targetX = static_cast<Int>(c.cursorX + c.stepSize * p.key.padDX);
        c.targetY = c.cursorY + p.key.padDY / c.yStepDivisor * c.stepY;
        cursorMove(p);
    }

    int px(int x, int y) const { return machine.video.pixel(x, y); }

    // Characters of row 25 from column `from`, `count` of them.
    std::string row25(int from, int count) {
        std::string s;
        for (int col = from; col < from + count; ++col)
            s += static_cast<char>(machine.console.screenChar(25, col));
        return s;
    }

    // Every set pixel inside the rectangle as "x,y" texts, for comparing shapes.
    std::vector<std::string> setPixels(int x0, int y0, int x1, int y1) const {
        std::vector<std::string> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (px(x, y)) out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
};

}  // namespace korv::testing
