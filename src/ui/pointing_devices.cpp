/*
 * Turns a mouse or one of two joysticks into cursor motion and key strings. setUpPointer has to
 * run first: it picks the device and stores the rest readings that joystick motion is measured
 * against. Each pollPointer call then reads the device, lets takeButtons turn a button release
 * into a key, and hands scaled motion to moveByDevice, which moves the cursor or anchor directly
 * or answers with a key. The result travels in pointerKey, cleared by each poll, while button
 * state and summed motion last between polls.
 */
#include "ui/pointing_devices.h"

#include <algorithm>

#include "base/numeric.h"
#include "format/number_format.h"
#include "keyboard/key_flags.h"
#include "ui/clock_display.h"
#include "ui/coordinates.h"
#include "ui/cursor.h"
#include "ui/shown_text.h"

namespace korv {

namespace {

constexpr int mouseDevice = -1, noDevice = 0;
constexpr int restThreshold = 10, noStickAbove = 100;
constexpr int mainLoopContext = 1;
constexpr uint8_t shiftKeys = 0x03, numLockBit = 0x20, capsLockBit = 0x40;
constexpr int lockRow = 25, lockColumn = 29;

int sgn(int v) {
    return (v > 0) - (v < 0);
}

// A position or sum moved by device motion: a driver reporting absurd counts must not
// overflow it; the cursor move's edge rules then bring the cursor back to the screen.
Int saturated(long v) {
    return static_cast<Int>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

struct Reading {
    int buttons = 0;
    int mx = 0, my = 0;
};

// Function 3 of the mouse driver reports the buttons and function 11 the motion since it was last
// called, so movement is counted once.
Reading readMouse(Program& p) {
    Reading r;
    Mouse& mouse = p.machine.mouse;
    int16_t f = 3, b = 0, x = 0, y = 0;
    mouse.mouseCall(f, b, x, y);
    r.buttons = b;
    f = 11;
    b = x = y = 0;
    mouse.mouseCall(f, b, x, y);
    r.mx = x;
    r.my = y;
    return r;
}

// Joystick k (1 A, 2 B): the motion is the reading's distance from the rest readings.
Reading readStick(Program& p, int k) {
    Reading r;
    GamePort& port = p.machine.gamePort;
    const int ax = port.stick(0);
    const int ay = port.stick(1);
    const int bx = port.stick(2);
    const int by = port.stick(3);
    // This is a deflection, not a change: a stick held off centre gives motion at every poll, so
    // the cursor keeps going.
    r.mx = (k == 1 ? ax : bx) - p.interact.stickRestX;
    r.my = (k == 1 ? ay : by) - p.interact.stickRestY;
    // Joystick A uses strig 1 and 5, B uses 3 and 7; the bits match the mouse's, so takeButtons
    // serves both.
    if (port.strig(2 * k - 1)) r.buttons |= 1;
    if (port.strig(2 * k + 3)) r.buttons |= 2;
    return r;
}

// The buttons: the last combination held decides the key given on release.
void takeButtons(Program& p, int b) {
    InteractState& s = p.interact;
    const char* key = b == 1 ? "\r" : b == 2 ? "/" : b == 3 ? "\x1b" : nullptr;
    if (key) {
        s.buttonHeld = 1;
        s.pendingButtonKey = key;
    }
    // Polls seeing 1, 3, 0 give Esc, but 1, 3, 1, 0 give Enter, since the later 1 replaces the
    // pending key.
    if (s.buttonHeld == 1 && b == 0) {
        s.pointerKey = s.pendingButtonKey;
        s.buttonHeld = 0;
    }
}

bool freeMovement(const Program& p) {
    return p.tools.keyContext == mainLoopContext &&
           p.loop.recording + p.cursor.steadyMode + p.loop.playbackState == 0;
}

// Motion outside the main loop, summed until it makes a step of the cursor pad.
void motionKey(Program& p, int mx, int my) {
    InteractState& s = p.interact;
    s.motionAccX = saturated(s.motionAccX + mx);
    s.motionAccY = saturated(s.motionAccY + my);
    const int sum = s.motionAccX + s.motionAccY;
    if ((sum < 0 ? -sum : sum) < p.loop.pointerSpeed) return;
    // These are cursor pad scan codes: right is 76 + 1 = 77, up is 76 - 4 = 72, and both together
    // give 73, PgUp.
    const int scan = 76 + sgn(s.motionAccX) + 4 * sgn(s.motionAccY);
    s.pointerKey = std::string(1, '\0') + static_cast<char>(scan);
    s.motionAccX = s.motionAccY = 0;
}

void moveByDevice(Program& p, int mx, int my) {
    InteractState& s = p.interact;
    CursorState& c = p.cursor;
    // With Shift held the motion goes to the anchor. Where a digit is needed, right and up gives
    // 50 + 1 + 3 * 2 = 57, the character 9. A button key already set in this poll wins and the
    // motion is dropped.
    if (s.keyFlags & shiftKeys) {
        if (freeMovement(p)) {
            c.pendingAnchorX = saturated(c.anchorX + mx);
            c.pendingAnchorY = c.anchorY + static_cast<Real>(my);
            nudgeAnchor(p);
        } else if (s.pointerKey.empty()) {
            // The keypad digit of the motion's direction, which nudges the anchor.
            s.pointerKey = std::string(1, static_cast<char>(50 + sgn(mx) + 3 * (1 - sgn(my))));
        }
        return;
    }
    if (freeMovement(p)) {
        c.targetX = saturated(c.cursorX + mx);
        c.targetY = c.cursorY + static_cast<Real>(my);
        pointerMove(p);
    } else if (s.pointerKey.empty()) {
        motionKey(p, mx, my);
    }
}

// Row 25, columns 29-30: the colour under the cursor, with the Caps and Num Lock letters
// printed over it.
void showLockIndicators(Program& p) {
    InteractState& s = p.interact;
    s.lockText.clear();
    if (s.keyFlags & capsLockBit) s.lockText += "C";
    if (s.keyFlags & numLockBit) s.lockText += "N";
    const int colour = p.cursor.colourUnderCursor;
    // The stored colour is one above the number shown: 3 prints as 2, and 0 leaves blanks.
    std::string shown = colour < 1 ? std::string("  ") : numberText(static_cast<float>(colour - 1));
    shown.replace(0, std::min(s.lockText.size(), shown.size()), s.lockText);
    printKept(p, s.shownLocks, lockRow, lockColumn, shown);
    p.machine.console.locate(lockRow, p.screen.promptColumn);
}

}  // namespace

bool cursorFollowsDevice(const Program& p) {
    return freeMovement(p);
}

void setUpPointer(Program& p) {
    InteractState& s = p.interact;
    int16_t f = s.pointerKind, b = 0, x = 0, y = 0;
    p.machine.mouse.mouseCall(f, b, x, y);
    s.pointerKind = f == -1 ? Int{mouseDevice} : Int{noDevice};
    GamePort& port = p.machine.gamePort;
    port.stick(0);
    s.stickRestX = static_cast<Int>(port.stick(0));
    s.stickRestY = static_cast<Int>(port.stick(1));
    // A joystick at rest reads above 10 and takes precedence over a mouse found above: a reading
    // of 60 on A gives kind 1. B is tried only when A reads 10 or less.
    if (s.stickRestX > restThreshold) {
        s.pointerKind = 1;
    } else {
        s.stickRestX = static_cast<Int>(port.stick(2));
        s.stickRestY = static_cast<Int>(port.stick(3));
        if (s.stickRestX > restThreshold) s.pointerKind = 2;
    }
    if (s.stickRestX > noStickAbove) s.pointerKind = noDevice;
    s.buttonHeld = 0;
    s.motionAccX = s.motionAccY = 0;
}

std::string pollPointer(Program& p) {
    InteractState& s = p.interact;
    const bool mainLoop = p.tools.keyContext == mainLoopContext;
    if (mainLoop && s.timePos != 0) showTime(p);
    s.pointerKey.clear();
    if (p.loop.playbackState > 1) return s.pointerKey;
    s.keyFlags = p.machine.keyboard.flags();
    if (s.pointerKind != noDevice) {
        const Reading r = s.pointerKind == mouseDevice ? readMouse(p) : readStick(p, s.pointerKind);
        takeButtons(p, r.buttons);
        const int divisor = p.loop.pointerSpeed;
        const int mx = intDiv(r.mx, divisor), my = intDiv(r.my, divisor);
        if (mx != 0 || my != 0) moveByDevice(p, mx, my);
    }
    if (mainLoop && p.loop.pinnedText.empty()) showLockIndicators(p);
    return s.pointerKey;
}

}  // namespace korv
