#pragma once
// The BASIC run time's graphics statements on the CGA screen: PSET/POINT, LINE, CIRCLE,
// PAINT, DRAW, GET and PUT, pixel for pixel as the interpreter drew them in SCREEN 1
// (320 x 200, four colours) and SCREEN 2 (640 x 200, two colours).  Everything reads and
// writes the bytes of VideoMemory; the state the statements keep between calls (the last
// point, the DRAW angle, scale and colour) lives here.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "video/video_memory.h"

namespace korv {

// A coordinate as a statement writes it: absolute, or STEP (relative to a base point).
struct Coord {
    int x = 0;
    int y = 0;
    bool step = false;
    // The padding named and zeroed, so that all 12 bytes are defined: a Coord then goes
    // to a call in two registers as it is.  With undefined padding the caller builds the
    // flag word on the stack (a byte store, then a wider load), a store-forwarding stall
    // that costs more than a whole PSET.
    uint8_t pad[3]{};
};
inline Coord step(int dx, int dy) {
    return {dx, dy, true};
}

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

enum class LineKind { none, box, filledBox };

// A rectangle of offsets, both ends of each range included.
struct PenRect {
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct PaintFill;  // what a flood fill puts down: a colour or a tile

// PUT actions, numbered as the program numbers them.
enum class PutAction { pset = 0, preset = 1, orPixels = 2, andPixels = 3, xorPixels = 4 };

// How DRAW's "X name;" and "=name;" reach the caller's variables.
struct DrawVariables {
    std::function<std::string(const std::string& name)> string;
    std::function<double(const std::string& name)> number;
};

class Graphics {
  public:
    Graphics(VideoMemory& video, ErrorContext& errors);

    // After a mode change or CLS: last point at the centre, DRAW scale 4 and angle 0,
    // DRAW colour the foreground colour.
    void reset();
    // CLS: the whole video memory to colour 0, then reset().
    void clear();

    // Colour values 0..255 are accepted; those above the mode's last colour draw in the
    // last colour (3 in mode 1, 1 in mode 2), as the interpreter does.  Negative values
    // and values above 255 are error 5.
    void pset(Coord p, int colour);
    int point(int x, int y) const;  // -1 outside the screen

    void line(Coord from, Coord to, int colour, LineKind kind = LineKind::none,
              uint16_t style = 0xFFFF);
    // LINE -(x2,y2): from the last point.
    void lineTo(Coord to, int colour, LineKind kind = LineKind::none, uint16_t style = 0xFFFF);
    // The pixels of LINE (from + o)-(to + o), solid, for every offset o in the rectangle,
    // drawn at once: what the LINE statements give in any order, since they draw in one
    // colour.  The last point is left alone (the caller draws its last copy as LINE).
    // The end points with every offset must lie in the 16-bit range.
    void lineCopies(Point from, Point to, PenRect offsets, int colour);

    // Radius, angles and aspect are single-precision reals as the program holds them.
    void circle(Coord centre, float radius, int colour, std::optional<float> start = {},
                std::optional<float> end = {}, std::optional<float> aspect = {});

    void paint(Coord seed, int paintColour, std::optional<int> borderColour = {});
    // PAINT with a tile string: one byte a row, pixels in video memory bit order, the
    // tile anchored to the screen (row y uses byte y MOD length).  Error 5 when empty.
    void paintTile(Coord seed, std::string_view tile, std::optional<int> borderColour = {});

    void draw(std::string_view commands, const DrawVariables& variables = {});

    // GET (x1,y1)-(x2,y2): `second.step` makes the second corner relative to the first.
    void get(Coord first, Coord second, std::span<int16_t> image);
    void put(Coord at, std::span<const int16_t> image, PutAction action = PutAction::xorPixels);

    // Bytes an image array of a w x h pixel rectangle needs in the current mode.
    int imageBytes(int w, int h) const;

    Point lastPoint() const { return lastPoint_; }
    double defaultAspect() const;  // 5/6 in mode 1, 5/12 in mode 2

  private:
    VideoMemory& video_;
    ErrorContext& errors_;
    Point lastPoint_{160, 100};
    int drawColour_ = 3;
    int drawScale_ = 4;
    int drawAngle_ = 0;
    std::vector<std::pair<int, int>> rowRuns_;  // lineCopies' runs of a line's rows

    int attribute(int colour) const;
    // The error raisers kept out of line, so that the inline hot paths stay small.
    [[noreturn]] void raiseIllegal() const;
    [[noreturn]] void raiseOverflow() const;
    int foreground() const { return static_cast<int>(video_.layout().colourMask); }
    Point resolve(Coord c, Point base) const;
    void plot(int x, int y, int c);
    void fillSpan(int y, int x0, int x1, int c);
    Point clampToScreen(Point p) const;

    void drawLine(Point a, Point b, int c, uint16_t style = 0xFFFF);
    void drawBox(Point a, Point b, int c, uint16_t style);
    void drawFilledBox(Point a, Point b, int c);
    uint16_t drawStraight(Point a, Point b, int c, uint16_t style, uint16_t mask);

    struct ArcEnd;
    static ArcEnd arcEnd(float angle, int rx, int ry);
    static bool wholeTurn(const ArcEnd& a0, const ArcEnd& a1, int rx, bool round);
    void drawCircle(Point centre, int r, int c, const ArcEnd& a0, const ArcEnd& a1);
    void drawEllipse(Point centre, int rx, int ry, int c, const ArcEnd& a0, const ArcEnd& a1);

    void floodFill(Point seed, int fill, int border);
    void spanFill(Point seed, const PaintFill& fill, int border);

    class DrawParser;
    void drawStep(Point from, int dx, int dy, bool plotMove, bool goBack);
};

// PSET, POINT and the coordinate checks are inline: a PSET is a handful of instructions
// and a call around it would cost as much again.  None of them tests the mode: the
// pixel layout of the mode in force is read from VideoMemory.
inline Point Graphics::resolve(Coord c, Point base) const {
    long long x = c.x, y = c.y;
    if (c.step) {
        x += base.x;
        y += base.y;
    }
    // One unsigned test a coordinate: -32768..32767 moved to 0..65535.
    if (static_cast<unsigned long long>(x + 32768) > 65535u ||
        static_cast<unsigned long long>(y + 32768) > 65535u)
        raiseOverflow();
    return {static_cast<int>(x), static_cast<int>(y)};
}

inline int Graphics::attribute(int colour) const {
    if (static_cast<unsigned>(colour) > 255u) raiseIllegal();
    const int last = foreground();
    return colour < last ? colour : last;
}

inline void Graphics::pset(Coord p, int colour) {
    const Point at = resolve(p, lastPoint_);
    const int c = attribute(colour);
    const VideoMemory::PixelLayout& l = video_.layout();
    if (static_cast<unsigned>(at.x) < static_cast<unsigned>(l.width) &&
        static_cast<unsigned>(at.y) < 200u)
        VideoMemory::setPixelIn(l, video_.bytes.data(), at.x, at.y, c);
    lastPoint_ = at;
    drawColour_ = c;
}

inline int Graphics::point(int x, int y) const {
    return video_.inside(x, y) ? video_.pixel(x, y) : -1;
}

}  // namespace korv
