// PAINT: a four-way scanline flood fill bounded by the border colour, with a plain colour
// or a tile.  Like the interpreter, it does not queue a neighbouring run that already
// holds what the fill would put there, so such runs stop the fill (and a fill can never
// loop on its own pixels).  A tile row of colour 0 never counts as already filled.
#include <string>
#include <vector>

#include "graphics/graphics.h"

namespace korv {

// What the fill puts at each pixel: one colour, or a tile of one byte a row in video
// memory bit order, anchored to the screen.
struct PaintFill {
    int colour = 0;
    std::string tile;  // empty for a plain colour

    int at(const VideoMemory& v, int x, int y) const {
        if (tile.empty()) return colour;
        uint8_t row = static_cast<uint8_t>(tile[y % tile.size()]);
        if (v.bitsPerPixel() == 1) return (row >> (7 - x % 8)) & 1;
        return (row >> (6 - 2 * (x % 4))) & 3;
    }
    bool zeroRow(int y) const { return !tile.empty() && tile[y % tile.size()] == 0; }
};

namespace {

struct Run {
    int x0, x1, y, direction;  // direction 0 for the seed run, else the row step it came by
};

class Filler {
  public:
    Filler(VideoMemory& video, const PaintFill& fill, int border)
        : v_(video), fill_(fill), border_(border) {}

    // Pixels from x towards `stop` (exclusive) before the first border pixel.
    int clearRun(int y, int x, int stop) const {
        int n = 0;
        int dx = stop > x ? 1 : -1;
        for (; x != stop && v_.pixel(x, y) != border_; x += dx) ++n;
        return n;
    }

    bool alreadyFilled(int y, int x0, int x1) const {
        if (fill_.zeroRow(y)) return false;
        for (int x = x0; x <= x1; ++x)
            if (v_.pixel(x, y) != fill_.at(v_, x, y)) return false;
        return true;
    }

    // Queue every border-free stretch of row y between x0 and x1.
    void queueRow(int x0, int x1, int y, int direction) {
        for (int x = x0; x <= x1;) {
            int n = clearRun(y, x, x1 + 1);
            if (n > 0 && !alreadyFilled(y, x, x + n - 1))
                runs_.push_back({x, x + n - 1, y, direction});
            x += n + 1;
        }
    }

    std::vector<Run> runs_;

  private:
    VideoMemory& v_;
    const PaintFill& fill_;
    int border_;
};

}  // namespace

void Graphics::paint(Coord seed, int paintColour, std::optional<int> borderColour) {
    Point at = resolve(seed, lastPoint_);
    int fill = attribute(paintColour);
    int border = borderColour ? attribute(*borderColour) : fill;
    floodFill(at, fill, border);
}

void Graphics::paintTile(Coord seed, std::string_view tile, std::optional<int> borderColour) {
    Point at = resolve(seed, lastPoint_);
    if (tile.empty()) errors_.raise(err::illegalFunctionCall);
    // With a tile the border defaults to the foreground colour.
    int border = borderColour ? attribute(*borderColour) : foreground();
    spanFill(at, PaintFill{foreground(), std::string(tile)}, border);
}

void Graphics::floodFill(Point seed, int fill, int border) {
    spanFill(seed, PaintFill{fill, {}}, border);
}

void Graphics::spanFill(Point seed, const PaintFill& fill, int border) {
    if (!video_.inside(seed.x, seed.y)) return;
    lastPoint_ = seed;
    if (video_.pixel(seed.x, seed.y) == border) return;
    const int lastX = video_.width() - 1, lastY = video_.height() - 1;
    Filler f(video_, fill, border);
    f.runs_.push_back({seed.x, seed.x, seed.y, 0});
    while (!f.runs_.empty()) {
        Run r = f.runs_.back();
        f.runs_.pop_back();
        int left = r.x0 - f.clearRun(r.y, r.x0 - 1, -1);
        int right = r.x1 + f.clearRun(r.y, r.x1 + 1, lastX + 1);
        auto rowInside = [&](int y) { return y >= 0 && y <= lastY; };
        if (r.direction == 0) {
            if (rowInside(r.y + 1)) f.queueRow(left, right, r.y + 1, 1);
            if (rowInside(r.y - 1)) f.queueRow(left, right, r.y - 1, -1);
        } else {
            int ahead = r.y + r.direction, back = r.y - r.direction;
            if (rowInside(ahead)) f.queueRow(left, right, ahead, r.direction);
            // Where the run grew past its parent, the fill turns a corner backwards.
            if (rowInside(back)) {
                f.queueRow(left, r.x0 - 1, back, -r.direction);
                f.queueRow(r.x1 + 1, right, back, -r.direction);
            }
        }
        if (fill.tile.empty()) {
            fillSpan(r.y, left, right, fill.colour);
        } else {
            for (int x = left; x <= right; ++x) video_.setPixel(x, r.y, fill.at(video_, x, r.y));
        }
    }
    drawColour_ = fill.colour;
}

}  // namespace korv
