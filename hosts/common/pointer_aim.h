#pragma once
// The mouse that points: the pointer's position over the picture becomes the motion
// (mickeys) that brings the program's cursor to the pixel under it.  The motion goes
// through the mouse driver's counters as any mouse motion does, and the program divides
// it by its pointer divisor, so the motion sent is the pixel distance times the divisor,
// less what the driver holds and the program has not read yet.
#include "common/scaling.h"

namespace korv {

// Where the program's cursor is, as the host needs it to aim.
struct CursorAim {
    int cursorX = 0, cursorY = 0;    // the cursor's pixel
    int divisor = 1;                 // the program's pointer divisor (1..5000)
    int pendingX = 0, pendingY = 0;  // mickeys in the driver's counters, not read yet
    int pictureWidth = 320;          // 320 or 640 pixels across, 200 down
};

// The frame the window shows: width x height hdots and rows, with the active 640 x 200
// area `borderX` hdots from the left and `borderY` rows from the top.
struct FrameGeometry {
    int width = 704, height = 232;
    int borderX = 32, borderY = 16;
};

// The picture pixel under window (or canvas) position (x, y) of a frame placed at
// `place`, held inside the picture; false when the position is outside the picture.
bool pixelUnderPointer(double x, double y, const Placement& place, const FrameGeometry& frame,
                       int pictureWidth, int& px, int& py);

// The mickeys that bring the cursor to pixel (px, py); each within what the driver's
// 16-bit counters can hold beside the pending motion.  False when none are needed.
bool mickeysToPixel(int px, int py, const CursorAim& aim, int& dx, int& dy);

}  // namespace korv
