#pragma once
// The state of the grid and overlays, the time and date captions and the pointing
// devices (the interaction core's services in ui/).
#include <cstdint>
#include <string>
#include <vector>

namespace korv {

using Int = int16_t;
using Real = float;

// A text that a poll prints again and again at one place, and the video bytes of its
// cells as it left them: while neither has changed it is not printed again.
struct ShownText {
    std::string text;
    int row = 0, column = 0, screen = -1;
    std::vector<uint8_t> cells;
};

struct InteractState {
    // Grid: 0 none, 1 dots (g), 2 solid lines (Alt-G), 3 XOR hair lines (Ctrl-G).
    Int gridMode = 0;
    Int gridColour = 1;
    Real gridOffsetX = 0, gridOffsetY = 0;  // first grid column and row, set at each drawing
    // Time and date captions: 0 hidden, else row + 128 x column (40-column units).
    Int timePos = 0, datePos = 0;
    int64_t timeSecond = -1;  // the second timeText was formatted for
    std::string timeText;
    // Pointing devices: -1 mouse, 0 none, 1 joystick A, 2 joystick B.
    Int pointerKind = 0;
    Int pointerSpeed = 5;  // the pointing-device divisor, 1..5000
    Int stickRestX = 0, stickRestY = 0;
    std::string pointerKey;  // key text the last poll produced
    Int buttonHeld = 0;
    std::string pendingButtonKey;  // what the buttons held give on release
    Int motionAccX = 0, motionAccY = 0;
    Int keyFlags = 0;  // the BIOS keyboard flag byte at the last poll
    std::string lockText;
    ShownText shownTime, shownLocks;
};

}  // namespace korv
