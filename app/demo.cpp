// The demonstration that stands in for the program until its main loop exists.
#include "demo.h"

#include <algorithm>
#include <string>

#include "machine/machine.h"

namespace korv {
namespace {

const std::string upKey("\0\x48", 2), downKey("\0\x50", 2), leftKey("\0\x4B", 2),
    rightKey("\0\x4D", 2);
constexpr const char* escKey = "\x1b";

struct Demo {
    Machine& m;
    int x = 0, y = 100;
    int palette = 0;  // 0..3: palette 0 or 1, low or high intensity

    // The dot is drawn with exclusive-or in the brightest colour, so drawing it twice
    // leaves the picture as it was.
    void toggleDot() {
        VideoMemory& v = m.video;
        v.setPixel(x, y, v.pixel(x, y) ^ (v.colours() - 1));
    }

    // The title, the clock and the command tail on the three top rows, a frame below
    // them, and a circle around the dot's starting place.
    void drawScene() {
        m.console.locate(1, 1);
        m.console.print("KORVANTELIX demonstration");
        m.console.locate(2, 1);
        m.console.print(m.dateText() + " " + m.timeText());
        if (!m.commandTail.empty()) {
            m.console.locate(3, 1);
            m.console.print(m.commandTail);
        }
        int w = m.video.width(), last = m.video.colours() - 1;
        m.graphics.line({0, 24}, {w - 1, 199}, last, LineKind::box);
        m.graphics.circle({w / 2, 100}, static_cast<float>(w / 5), last == 3 ? 2 : 1);
    }

    void enterMode(int screen) {
        m.setMode(screen);
        if (screen == 1) m.video.colourSetup(palette & 2 ? 16 : 0, palette & 1);
        drawScene();
        x = m.video.width() / 2;
        y = 100;
        toggleDot();
    }

    void move(int dx, int dy) {
        toggleDot();
        x = std::clamp(x + dx, 0, m.video.width() - 1);
        y = std::clamp(y + dy, 0, m.video.height() - 1);
        toggleDot();
    }

    void nextPalette() {
        if (m.video.screen() != 1) return;
        palette = (palette + 1) % 4;
        m.video.colourSetup(palette & 2 ? 16 : 0, palette & 1);
    }

    // False when the demonstration ends.
    bool handle(const std::string& key) {
        if (key == escKey) return false;
        if (key == upKey) move(0, -1);
        if (key == downKey) move(0, 1);
        if (key == leftKey) move(-1, 0);
        if (key == rightKey) move(1, 0);
        if (key == "1" || key == "2") enterMode(key[0] - '0');
        if (key == "p" || key == "P") nextPalette();
        if (key == "s" || key == "S") m.printScreen();
        return true;
    }
};

}  // namespace

void runDemonstration(Machine& machine) {
    Demo demo{machine};
    demo.enterMode(1);
    while (demo.handle(machine.waitKey())) {
    }
}

}  // namespace korv
