#pragma once
// Where the frame goes in the window: whole-number factors across and down (nearest
// neighbour, no blur), chosen so the picture comes closest to the monitor's shape.
namespace korv {

struct Placement {
    int scaleX = 1, scaleY = 1;               // window pixels per hdot and per row
    int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle, centred
};

// Rows of a CGA picture are about 2.4 hdots tall (640 x 200 fills a 4:3 screen); without
// aspect correction a row is 2 hdots tall, so 320-mode pixels are square.
constexpr double rowHeightInHdots(bool aspectCorrection) {
    return aspectCorrection ? 2.4 : 2.0;
}

// The largest factors whose shape is within 10% of the wanted one; if none is, the best
// shaped of those that fit.  A window too small for even 1 x 1 gets the frame shrunk to
// fit, keeping the shape.
Placement placeFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                     bool aspectCorrection);

// Factors for a window of `scale` hdots per frame hdot.
Placement placeAtScale(int frameWidth, int frameHeight, int scale, bool aspectCorrection);

}  // namespace korv
