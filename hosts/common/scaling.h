#pragma once
// Where the frame goes in the window.  The picture keeps the monitor's shape: rows about
// 2.4 hdots tall, so the 640 x 200 active area shows as 4:3.  Whole-number factors
// (nearest neighbour, no blur) are used where they give that shape within 1%; otherwise
// the frame is scaled smoothly to the largest rectangle of exactly that shape.
#include <vector>

namespace korv {

enum class ScaleMode {
    automatic,  // whole numbers where the window allows the shape, else smooth
    sharp,      // whole numbers only: the largest that fit, the best shaped of those
    fit,        // always the largest rectangle of the shape, smooth
};

struct Placement {
    int scaleX = 1, scaleY = 1;               // whole-number factors (sharp placements)
    int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle, centred
    bool smooth = false;                      // not whole numbers: filter when scaling
};

// Rows of a CGA picture are about 2.4 hdots tall (640 x 200 fills a 4:3 screen); without
// aspect correction a row is 2 hdots tall, so 320-mode pixels are square.
constexpr double rowHeightInHdots(bool aspectCorrection) {
    return aspectCorrection ? 2.4 : 2.0;
}

// How far whole-number factors may stray from the wanted row height.
constexpr double shapeTolerance = 0.01;

Placement placeFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                     bool aspectCorrection, ScaleMode mode = ScaleMode::automatic);

// The window for `scale` hdots per frame hdot, of the wanted shape.
Placement placeAtScale(int frameWidth, int frameHeight, int scale, bool aspectCorrection);

// The rows of a picture repeated to `outRows` rows as a sharp (nearest-neighbour)
// scaling repeats them: the source row of each output row, every row kept at least once
// when outRows >= rows.  200 rows to 240 repeat every fifth row; to 480, every row twice
// and every fifth a third time.
std::vector<int> repeatedRows(int rows, int outRows);

// The picture's own 4:3 size at a whole factor: 320 x 200 pixels as 320N x 240N, 640 x 200
// as 640N x 480N.
struct Size43 {
    int width = 0, height = 0;
};
Size43 pictureAt43(int pictureWidth, int factor);

// The whole factor at which the picture area of a frame placed at `place` is shown
// (the picture area's width in window pixels over the picture's width), at least 1.
int wholeFactorShown(const Placement& place, int frameWidth, int activeWidth, int pictureWidth);

// Pointer motion in window (or canvas) pixels as mickeys, by the frame's current scaling.
// The driver's default ratios are 8 mickeys per 8 pixels across and 16 per 8 down, so a
// mickey is an hdot across and half a row down.  The fractions left over are kept, so
// slow motion still adds up.
class MickeyCounter {
  public:
    // The mickeys of a motion of (dx, dy) pixels over a frame placed at `place`; false
    // when they come to no whole mickey yet.
    bool add(double dxPixels, double dyPixels, int frameWidth, int frameHeight,
             const Placement& place, int& dxMickeys, int& dyMickeys);

  private:
    double restX_ = 0, restY_ = 0;
};

}  // namespace korv
