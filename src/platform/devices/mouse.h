#pragma once
// The mouse driver (INT 33h) as the program calls it: four words in, four words out.
// The host feeds relative motion in mickeys and the button bits.
#include <array>
#include <cstdint>
#include <span>

#include "video/video_memory.h"

namespace korv {

// The graphics cursor: hot spot and 16 words of screen mask, then 16 of cursor mask.
struct MouseCursorShape {
    int hotX = 0;
    int hotY = 0;
    std::array<uint16_t, 32> masks{};
};

class Mouse {
  public:
    // Event bits of function 12.
    static constexpr int eventMove = 1, eventLeftPress = 2, eventLeftRelease = 4,
                         eventRightPress = 8, eventRightRelease = 16, eventMiddlePress = 32,
                         eventMiddleRelease = 64;

    // `video` tells the screen mode, which sets the steps of the reported position.
    Mouse(const VideoMemory& video, bool installed);

    // Whether a driver is installed (the host has a mouse).
    void setInstalled(bool installed) { installed_ = installed; }

    // The driver call: `function` and p2..p4 go in as AX, BX, CX, DX and the results come
    // back in them.  Functions 9 and 16 read their data from `block` (9: the 32 mask
    // words, with the hot spot in p2, p3; 16: left, top, right, bottom), and 9, 12 and 16
    // leave p4 alone.  With no driver installed, function 0 sets `function` to 0 and p2
    // to -1 without calling it, until a driver has once been seen.
    void mouseCall(int16_t& function, int16_t& p2, int16_t& p3, int16_t& p4,
                   std::span<const int16_t> block = {});

    // From the host (the InputSink calls): motion right/down positive; bit 0 left,
    // bit 1 right, bit 2 middle.
    void mouseMoved(int dxMickeys, int dyMickeys);
    void mouseButtons(int buttons);

    // For the renderer: where the cursor is and whether and how it is drawn.
    // The motion counters of function 11 not yet read (mickeys).
    int pendingX() const { return motionX_; }
    int pendingY() const { return motionY_; }
    int x() const { return x_; }
    int y() const { return y_; }
    bool cursorVisible() const;
    const MouseCursorShape& cursorShape() const { return shape_; }
    // The events of function 12's mask since the last call (the program polls them).
    int takeEvents();
    // Whether the program has read the mouse (its buttons, position or motion) since it
    // started: the window takes the pointer only then.
    bool read() const { return read_; }

  private:
    const VideoMemory& video_;
    bool installed_;
    bool driverSeen_ = false;
    bool read_ = false;
    int x_ = 320, y_ = 100;  // virtual 640 x 200 coordinates
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
    int mickeysPer8X_ = 8, mickeysPer8Y_ = 16;
    int remainderX_ = 0, remainderY_ = 0;  // mickeys x 8 not yet a whole pixel
    int16_t motionX_ = 0, motionY_ = 0;    // function 11 counters
    int buttons_ = 0;
    int cursorCounter_ = -1;  // shown when 0
    bool exclusion_ = false;
    int exLeft_ = 0, exTop_ = 0, exRight_ = 0, exBottom_ = 0;
    MouseCursorShape shape_;
    int eventMask_ = 0;
    int events_ = 0;

    void reset(int16_t& function, int16_t& p2);
    void clampPosition();
    int reportedX() const;
    int reportedY() const;
};

}  // namespace korv
