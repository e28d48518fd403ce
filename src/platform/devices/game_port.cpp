#include "devices/game_port.h"

#include <algorithm>

namespace korv {

namespace {
// STRIG(n) pairs in order: A1, B1, A2, B2, as button numbers of the host.
constexpr int strigButton[4] = {0, 2, 1, 3};
}  // namespace

void GamePort::stickMoved(int axis, int value) {
    if (axis >= 0 && axis < 4) axes_[axis] = value;
}

void GamePort::triggerChanged(int button, bool down) {
    if (button < 0 || button >= 4) return;
    if (down && !down_[button]) pressedSince_[button] = true;
    down_[button] = down;
}

void GamePort::joystickRemoved(int stick) {
    if (stick < 0 || stick > 1) return;
    axes_[2 * stick] = axes_[2 * stick + 1] = 0;
    down_[stick * 2] = down_[stick * 2 + 1] = false;  // buttons A1, A2 or B1, B2
}

int GamePort::stick(int n) {
    if (n < 0 || n > 3) errors_.raise(err::illegalFunctionCall);
    if (n == 0) {
        for (int i = 0; i < 4; ++i) latched_[i] = reading(axes_[i]);
    }
    return latched_[n];
}

int GamePort::strig(int n) {
    if (n < 0 || n > 7) errors_.raise(err::illegalFunctionCall);
    int button = strigButton[n / 2];
    if (n % 2 == 1) return down_[button] ? -1 : 0;
    bool pressed = pressedSince_[button];
    pressedSince_[button] = false;
    return pressed ? -1 : 0;
}

// The reference interpreter reports the host's 1..254 as it is, but a stick at rest then
// reads 128, above the 100 beyond which the program takes the port for unusable; the
// documented range of the original run time is about 1..200 with the centre lower.
int GamePort::reading(int hostValue) {
    if (hostValue <= 0) return 0;
    return std::max(1, hostValue * 3 / 4);
}

}  // namespace korv
