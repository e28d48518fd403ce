// Differential tests: every case runs the same statements in the reference BASIC
// interpreter (python3-pcbasic) and through Graphics, and the whole 16 KB of video
// memory must agree.  All cases go into one BASIC program with a BSAVE after each, as
// every start of the interpreter costs about a second.  A statement that fails with a
// run-time error marks the error number as a pixel at (ERR, 199) on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "support/pcbasic.h"

namespace korv {
namespace {

using korv::testing::Bytes;

// What the statements of one case share: the image arrays and DRAW's variables.
struct Env {
    // A whole screen needs 16000 bytes, which is 8000 words, plus the two header words, so 8002
    // words fit in the 8101 here.
    std::vector<int16_t> big = std::vector<int16_t>(8101);  // DIM A%(8100)
    std::vector<int16_t> small = std::vector<int16_t>(4);   // DIM S%(3)
    // Filled by let and read through at(), so a DRAW string may name only variables that an
    // earlier let in the same case has set. Graphics asks for names in upper case, so the keys
    // must be upper case too.
    std::map<std::string, std::string> strings;
    std::map<std::string, double> numbers;
};

using Op = std::function<void(Graphics&, Env&)>;

// Seven significant digits suit BASIC's single precision, and whole numbers come out without a
// decimal point: 320 gives "320" and 0.78125 gives "0.78125".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

// step(30, -20) becomes "STEP(30,-20)", and a plain Coord loses only the prefix.
std::string coord(Coord c) {
    return std::string(c.step ? "STEP" : "") + "(" + num(c.x) + "," + num(c.y) + ")";
}

// One statement list, written once and turned into both the BASIC lines and our calls.
struct Script {
    // Runs parallel to ops: entry i of both lists is the same statement. Each entry should hold a
    // single BASIC statement, because RESUME NEXT goes on at the next statement while an exception
    // on our side abandons the whole op.
    std::vector<std::string> basic;
    std::vector<Op> ops;

    // The builders below all add through this one function, which keeps the two lists the same
    // length. An op runs long after its builder has returned, and from a copied Script, so it must
    // capture its arguments by value.
    Script& raw(std::string statement, Op op) {
        basic.push_back(std::move(statement));
        ops.push_back(std::move(op));
        return *this;
    }
    Script& pset(int x, int y, int c) {
        return raw("PSET (" + num(x) + "," + num(y) + ")," + num(c), [=](Graphics& g, Env&) {
            g.pset({x, y}, c);
        });
    }
    // A style without B or BF still needs the empty place of the box letter. Colour 3 with mask
    // E4C1 gives ",3,,&HE4C1" for a plain line and ",3,B,&HE4C1" for a box.
    static std::string lineTail(int c, LineKind kind, std::optional<uint16_t> style) {
        std::string s = "," + num(c);
        if (kind == LineKind::box) s += ",B";
        if (kind == LineKind::filledBox) s += ",BF";
        if (style) {
            if (kind == LineKind::none) s += ",";
            char buf[16];
            std::snprintf(buf, sizeof buf, ",&H%X", *style);
            s += buf;
        }
        return s;
    }
    Script& line(Coord a, Coord b, int c, LineKind kind = LineKind::none,
                 std::optional<uint16_t> style = {}) {
        // With no style the BASIC text leaves the argument out while our call gets the solid mask
        // 0xFFFF, so this also checks that the interpreter's default is a solid line.
        return raw("LINE " + coord(a) + "-" + coord(b) + lineTail(c, kind, style),
                   [=](Graphics& g, Env&) { g.line(a, b, c, kind, style.value_or(0xFFFF)); });
    }
    Script& lineTo(Coord b, int c, LineKind kind = LineKind::none,
                   std::optional<uint16_t> style = {}) {
        return raw("LINE -" + coord(b) + lineTail(c, kind, style),
                   [=](Graphics& g, Env&) { g.lineTo(b, c, kind, style.value_or(0xFFFF)); });
    }
    // Aspect is written as BASIC text and given as the single it stands for.
    Script& circle(Coord at, float r, int c, std::optional<float> start = {},
                   std::optional<float> end = {}, std::optional<float> aspect = {},
                   std::string aspectText = "") {
        // An argument left out still needs its comma when a later one follows. Radius 7, colour 1
        // and only an aspect of 0.5 end in ",7,1,,,0.5", while a start angle alone adds a single
        // comma and its number.
        std::string s = "CIRCLE " + coord(at) + "," + num(r) + "," + num(c);
        if (start || end || aspect) s += "," + (start ? num(*start) : "");
        if (end || aspect) s += "," + (end ? num(*end) : "");
        if (aspect) s += "," + (aspectText.empty() ? num(*aspect) : aspectText);
        return raw(s, [=](Graphics& g, Env&) { g.circle(at, r, c, start, end, aspect); });
    }
    Script& paint(Coord at, int c, std::optional<int> border = {}) {
        // The missing border stays missing on both sides, so that each applies its own default.
        std::string s = "PAINT " + coord(at) + "," + num(c) + (border ? "," + num(*border) : "");
        return raw(s, [=](Graphics& g, Env&) { g.paint(at, c, border); });
    }
    Script& draw(std::string commands) {
        // The commands stand between double quotes in the BASIC line and so must not contain one.
        // The callbacks may hold the Env by reference because they live no longer than this op's
        // call.
        return raw("DRAW \"" + commands + "\"", [=](Graphics& g, Env& e) {
            DrawVariables vars{[&e](const std::string& n) { return e.strings.at(n); },
                               [&e](const std::string& n) { return e.numbers.at(n); }};
            g.draw(commands, vars);
        });
    }
    // A string literal picks this overload and an int the other one, so the name given must carry
    // the matching BASIC type: A$ for text, N for a number.
    Script& let(std::string name, std::string text) {
        return raw(name + "=\"" + text + "\"", [=](Graphics&, Env& e) { e.strings[name] = text; });
    }
    Script& let(std::string name, int value) {
        return raw(name + "=" + num(value), [=](Graphics&, Env& e) { e.numbers[name] = value; });
    }
    Script& get(Coord a, Coord b, bool smallArray = false) {
        // The arrays are dimensioned once for the whole BASIC program, but every case gets a new
        // Env on our side. A case must therefore do a successful GET into A% before its first PUT,
        // or the interpreter would still hold the image of an earlier case.
        return raw("GET " + coord(a) + "-" + coord(b) + (smallArray ? ",S%" : ",A%"),
                   [=](Graphics& g, Env& e) { g.get(a, b, smallArray ? e.small : e.big); });
    }
    Script& put(Coord at, PutAction action) {
        // Indexed by the numeric value of PutAction, so the order must follow the enumerators.
        static const char* names[] = {"PSET", "PRESET", "OR", "AND", "XOR"};
        // PUT reads A% whatever array the GET before it used. After a GET into S% or a failed one
        // it draws what A% held before.
        return raw("PUT " + coord(at) + ",A%," + names[int(action)],
                   [=](Graphics& g, Env& e) { g.put(at, e.big, action); });
    }
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only. The mode is the number given to SCREEN.
struct Case {
    std::string name;
    int mode;
    Script script;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter pair, and shows
// the case's name instead of its contents.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// ---- the cases ----------------------------------------------------------------------

std::vector<Case> lineCases() {
    std::vector<Case> out;
    for (int mode : {1, 2}) {
        const int w = mode == 1 ? 320 : 640, cx = w / 2;
        Script fan, far, styled;
        // 24 directions, 15 degrees apart. The fan stays on the screen: k = 6 is straight up and
        // ends at (cx, 15). The far lines all end outside it, at y = -160 for the same k, and
        // start off the centre, so their slopes are less regular.
        for (int k = 0; k < 24; ++k) {
            double a = k * 3.14159265358979 / 12;
            // Colours run through 1, 2, 3. In mode 2 the values 2 and 3 draw in colour 1, the last
            // one there.
            int c = 1 + k % 3;
            fan.line(
                {cx, 100},
                {cx + int(std::lround(90 * std::cos(a))), 100 - int(std::lround(85 * std::sin(a)))},
                c);
            far.line({cx + 7, 93},
                     {cx + int(std::lround(400 * std::cos(a))),
                      100 - int(std::lround(260 * std::sin(a)))},
                     c);
        }
        // Short lines in every octant, on both axes and of one point, with masks that
        // show the direction each is drawn in.
        int y = 6;
        for (auto [dx, dy] : std::vector<std::pair<int, int>>{{20, 3},
                                                              {3, 20},
                                                              {-3, 20},
                                                              {-20, 3},
                                                              {-20, -3},
                                                              {-3, -20},
                                                              {3, -20},
                                                              {20, -3},
                                                              {25, 0},
                                                              {-25, 0},
                                                              {0, 18},
                                                              {0, -18},
                                                              {0, 0},
                                                              {17, 17},
                                                              {-17, 17}}) {
            // Since y grows by 11, y % 5 steps through five columns: y = 6 starts at x = 80, y =
            // 17 at x = 130. The last line starts at row 180 and ends at 197, so nothing here is
            // clipped and the masks show in full.
            int x0 = 30 + (y % 5) * 50;
            styled.line({x0, y + 20}, {x0 + dx, y + 20 + dy}, 3, LineKind::none, 0xE4C1);
            y += 11;
        }
        styled.line({0, 3}, {w - 1, 3}, 1, LineKind::none, 0xF0F0);
        styled.line({w - 1, 197}, {0, 190}, 2, LineKind::none, 0x8001);
        styled.line({5, 199}, {5, 0}, 1, LineKind::none, 0xFF00);
        out.push_back({"LineFanMode" + std::to_string(mode), mode, fan});
        out.push_back({"LineOffScreenEndsMode" + std::to_string(mode), mode, far});
        out.push_back({"LineStylesMode" + std::to_string(mode), mode, styled});
    }
    Script clip;
    // Covers lines that cross the screen with both ends outside, lines that miss it altogether,
    // and a single point in the last corner. The line from -30000 to 30000 has a horizontal span
    // of 60000, more than a signed 16-bit number holds.
    clip.line({-50, -30}, {400, 250}, 2)
        .line({300, -20}, {10, 220}, 1)
        .line({-100, 100}, {500, 100}, 3)
        .line({200, -300}, {200, 900}, 1)
        .line({-10, -10}, {-5, -50}, 3)
        .line({330, 50}, {400, 60}, 3)
        .line({-30000, 20}, {30000, 180}, 2)
        .line({319, 199}, {319, 199}, 1);
    out.push_back({"LineClipping", 1, clip});
    Script cont;
    // Every statement starts from the point the one before it left, so an error in the last point
    // shifts all that follows. After the line to (100,60), STEP(30,-20) ends at (130,40) and
    // STEP(-5,50) puts the box corner at (125,90).
    cont.pset(40, 40, 1)
        .lineTo({100, 60}, 2)
        .lineTo(step(30, -20), 3)
        .lineTo(step(-5, 50), 1, LineKind::box)
        .line(step(10, 10), {200, 150}, 2)
        // A STEP second point after a first point is left out here: the manuals count it
        // from the first point, the interpreter from the point before the statement
        // (graphics_test.cpp checks the documented rule by hand).
        .line(step(-20, 0), {150, 170}, 3)
        .lineTo({250, 20}, 1, LineKind::filledBox);
    out.push_back({"LineContinuedAndStep", 1, cont});
    return out;
}

std::vector<Case> boxCases() {
    std::vector<Case> out;
    for (int mode : {1, 2}) {
        const int w = mode == 1 ? 320 : 640;
        Script s;
        // Corners come in either order, partly off the screen, and so close together that the box
        // shrinks to a column, a row or a point. The masked box from 5 to w / 2 is 156 pixels wide
        // in mode 1, nine masks and 12 bits, so it shows whether the mask runs on or restarts at a
        // corner.
        s.line({10, 10}, {60, 40}, 1, LineKind::box)
            .line({100, 60}, {70, 20}, 2, LineKind::box)
            .line({5, 100}, {w / 2, 120}, 3, LineKind::box, 0xCCCC)
            .line({w - 10, 150}, {w / 2 + 3, 130}, 1, LineKind::box, 0xF00F)
            .line({-20, 170}, {w + 20, 230}, 2, LineKind::box)
            .line({150, 5}, {150, 40}, 3, LineKind::box)
            .line({160, 50}, {190, 50}, 1, LineKind::box, 0xAAAA)
            .line({200, 200}, {200, 200}, 1, LineKind::box)
            .line({13, 50}, {14, 51}, 2, LineKind::box);
        Script f;
        // The edges fall inside bytes, and columns 33 and 34 share one byte in both modes, so left
        // and right masks have to combine. The colour 0 box at the lower right cuts a piece out of
        // the first one. The last box is off the screen in mode 1 but visible in mode 2.
        f.line({3, 3}, {w - 4, 196}, 1, LineKind::filledBox)
            .line({50, 80}, {10, 20}, 2, LineKind::filledBox)
            .line({-40, -40}, {w / 3, 30}, 3, LineKind::filledBox)
            .line({w - 7, 190}, {w + 100, 300}, 0, LineKind::filledBox)
            .line({33, 100}, {34, 180}, 0, LineKind::filledBox, 0x00FF)  // BF ignores the style
            .line({97, 40}, {97, 40}, 3, LineKind::filledBox)
            .line({400, 10}, {500, 20}, 2, LineKind::filledBox);
        out.push_back({"BoxesMode" + std::to_string(mode), mode, s});
        out.push_back({"FilledBoxesMode" + std::to_string(mode), mode, f});
    }
    return out;
}

std::vector<Case> circleCases() {
    std::vector<Case> out;
    const float radii[] = {0, 1, 2, 3, 4, 7, 12, 19, 33, 48, 71, 96, 150};
    struct AspectRow {
        std::optional<float> value;
        std::string text, name;
    };
    const AspectRow aspects[] = {{{}, "", "Default"},
                                 {0.125f, "", "Eighth"},
                                 {0.5f, "", "Half"},
                                 {5.0f / 6.0f, "5/6", "FiveSixths"},
                                 {1.0f, "", "Round"},
                                 {1.75f, "", "Tall"},
                                 {3.0f, "", "Three"},
                                 {0.1f, ".1", "Tenth"},
                                 {1.7f, "1.7", "OnePointSeven"}};
    for (int mode : {1, 2}) {
        const int w = mode == 1 ? 320 : 640;
        for (const AspectRow& a : aspects) {
            Script s;
            int i = 0;
            for (float r : radii) {
                int x = (i * 53) % (w - 40) + 20, y = (i * 37) % 160 + 20;
                s.circle({x, y}, r, 1 + i % 3, {}, {}, a.value, a.text);
                ++i;
            }
            out.push_back({"Circles" + a.name + "Mode" + std::to_string(mode), mode, s});
        }
    }
    // Arcs and sectors: angle pairs in every octant, wrapping past 0, within one octant
    // both ways, negative ends with radius lines, and the full turn.
    const std::pair<float, float> arcs[] = {
        {0.0f, 3.25f},     {1.5f, 4.75f},     {-0.5f, -2.25f},     {-1.25f, 5.5f}, {5.5f, 1.25f},
        {0.0f, 6.283185f}, {6.283185f, 0.0f}, {0.25f, 0.5f},       {0.5f, 0.25f},  {-3.0f, -6.25f},
        {2.375f, -0.75f},  {-4.0f, 4.0f},     {0.78125f, 0.8125f}, {-5.75f, -5.5f}};
    for (int mode : {1, 2}) {
        for (std::optional<float> aspect :
             {std::optional<float>{}, std::optional<float>{1.0f}, std::optional<float>{1.75f}}) {
            Script s;
            int i = 0;
            for (auto [a0, a1] : arcs) {
                int x = 30 + (i % 5) * 60, y = 30 + (i / 5) * 65;
                s.circle({x, y}, 26, 1 + i % 3, a0, a1, aspect);
                ++i;
            }
            std::string name = !aspect ? "Default" : *aspect == 1.0f ? "Round" : "Tall";
            out.push_back({"Arcs" + name + "Mode" + std::to_string(mode), mode, s});
        }
    }
    // The same arcs crossing the screen's edges, so that their pixels are clipped.
    for (int mode : {1, 2}) {
        const int w = mode == 1 ? 320 : 640;
        for (std::optional<float> aspect : {std::optional<float>{1.0f}, std::optional<float>{0.4f},
                                            std::optional<float>{1.75f}}) {
            Script s;
            int i = 0;
            for (auto [a0, a1] : arcs) {
                const int corner = i % 4;
                int x = corner % 2 ? w - 1 - (i * 7) % 30 : (i * 7) % 30;
                int y = corner / 2 ? 199 - (i * 5) % 20 : (i * 5) % 20;
                s.circle({x, y}, 20.0f + 2 * i, 1 + i % 3, a0, a1, aspect);
                ++i;
            }
            std::string name = *aspect == 1.0f ? "Round" : *aspect < 1.0f ? "Flat" : "Tall";
            out.push_back({"ArcsOverTheEdges" + name + "Mode" + std::to_string(mode), mode, s});
        }
    }
    Script edge;
    edge.circle({0, 0}, 60, 1)
        .circle({319, 199}, 100, 2, {}, {}, 1.0f)
        .circle({160, 100}, 250, 3)
        .circle(step(-100, -60), 30, 1, 1.0f, -4.5f)
        .lineTo({300, 10}, 2)  // the centre became the last point
        .circle({100, 100}, 20, 1, 0.0f, 7.0f)
        .circle({100, 100}, -2, 1);
    out.push_back({"CircleEdgesAndErrors", 1, edge});
    // A wide pen's ring: 32 circles one radius apart, each from 0 round to 2*pi as the
    // program holds it, in the middle and over the edges, round, flat and tall.
    struct Ring {
        int mode, x, y;
        std::optional<float> aspect;
        std::string text, name;
    };
    const Ring rings[] = {{1, 160, 100, {}, "", "Default"},
                          {1, 20, 15, 5.0f / 6.0f, "5/6", "FiveSixthsCorner"},
                          {1, 300, 190, 1.0f, "", "RoundCorner"},
                          {2, 620, 100, {}, "", "DefaultRightEdge"},
                          {2, 320, 5, 1.75f, "", "TallTopEdge"}};
    for (const Ring& r : rings) {
        Script s;
        for (int i = 1; i <= 32; ++i)
            s.circle({r.x, r.y}, static_cast<float>(i + 29), 1 + i % 3, 0.0f, 2 * 3.141592f,
                     r.aspect, r.text);
        out.push_back({"ThickRing" + r.name + "Mode" + std::to_string(r.mode), r.mode, s});
    }
    return out;
}

std::vector<Case> paintCases() {
    std::vector<Case> out;
    Script nested;
    nested.line({20, 20}, {300, 180}, 1, LineKind::box)
        .circle({160, 100}, 60, 2)
        .line({140, 90}, {180, 110}, 1, LineKind::box)
        .paint({30, 30}, 3, 1)    // between box and circle: crosses the circle? no, 2 is no border
        .paint({160, 100}, 2, 1)  // inner box
        .line({0, 0}, {319, 199}, 3);
    out.push_back({"PaintThroughOtherColours", 1, nested});
    Script rings;
    rings.circle({160, 100}, 90, 1)
        .circle({160, 100}, 60, 1)
        .circle({160, 100}, 30, 2)
        .paint({160, 100 - 75}, 2, 1)
        .paint({160, 100}, 3, 2)
        .paint({160, 100 + 45}, 3, 1)
        .paint({5, 5}, 1)
        .paint({160, 10}, 2, 1);  // seed on the border colour: nothing
    out.push_back({"PaintNestedRings", 1, rings});
    // A comb with teeth hanging down and up: the fill has to turn back around corners.
    Script comb;
    comb.line({10, 10}, {300, 190}, 3, LineKind::box);
    for (int x = 30; x < 300; x += 20)
        comb.line({x, 10}, {x, 150}, 3).line({x + 10, 190}, {x + 10, 50}, 3);
    comb.draw("C3 BM200,100 R30 D20 L10 U10 L20 D30").paint({15, 180}, 1, 3).paint({295, 15}, 2, 3);
    out.push_back({"PaintCombTurnsCorners", 1, comb});
    Script same;
    same.line({10, 10}, {200, 150}, 2, LineKind::box)
        .line({20, 60}, {190, 70}, 1, LineKind::filledBox)
        .line({20, 90}, {100, 90}, 1)
        .paint({50, 30}, 1, 2)  // runs already holding the paint colour stop it
        .circle({250, 100}, 40, 3)
        .paint({250, 100}, 0, 3)
        .paint({250, 100}, 3, 3)
        .paint({250, 100}, 0, 0);
    out.push_back({"PaintStopsAtPaintColourRuns", 1, same});
    Script m2;
    m2.circle({320, 100}, 200, 1)
        .line({300, 0}, {340, 199}, 1, LineKind::box)
        .paint({100, 100}, 1)
        .paint({320, 100}, 1, 1)
        .paint({639, 0}, 1, 0)
        .paint({700, 100}, 1);
    out.push_back({"PaintMode2", 2, m2});
    for (int mode : {1, 2}) {
        auto tile = [](Script& sc, Coord at, std::vector<int> bytes, std::optional<int> border) {
            std::string text, basic;
            for (int b : bytes) {
                text += static_cast<char>(b);
                basic += (basic.empty() ? "CHR$(" : "+CHR$(") + std::to_string(b) + ")";
            }
            sc.raw("PAINT " + coord(at) + "," + basic + (border ? "," + num(*border) : ""),
                   [=](Graphics& g, Env&) { g.paintTile(at, text, border); });
        };
        Script t;
        t.line({10, 10}, {150, 90}, 3, LineKind::box)
            .circle({80, 50}, 25, 2)
            .line({170, 10}, {300, 190}, 1, LineKind::box);
        tile(t, {20, 20}, {0x1B, 0xE4, 0x5A}, 3);  // crosses the circle: 2 is no border
        tile(t, {80, 50}, {0xFF, 0x81}, 3);        // refills part of it
        tile(t, {200, 100}, {0x00, 0x33}, 1);      // a tile with a row of colour 0
        tile(t, {40, 150}, {0x6C}, {});            // border defaults to the foreground
        out.push_back({"PaintTilesMode" + std::to_string(mode), mode, t});
    }
    Script whole;
    whole.paint({0, 0}, 2).paint({319, 199}, 1, 3).paint({-1, 5}, 3);
    out.push_back({"PaintWholeScreen", 1, whole});
    // A busy picture: circles crossing each other and the edges, 160 small rings, a
    // diagonal line (a four-way fill does not pass between its pixels), a comb of teeth
    // from the top and the bottom with one-pixel corridors between them, and a box.
    auto busy = [](Script& sc, int w) {
        for (int i = 0; i < 18; ++i)
            sc.circle({(i * 83 + 40) % w, (i * 47 + 30) % 200},
                      static_cast<float>(8 + (i * 13) % 40), 3);
        for (int i = 0; i < 160; ++i)
            sc.circle({(i * 97 + 11) % w, (i * 61 + 7) % 200}, static_cast<float>(1 + i % 4), 3);
        sc.line({0, 199}, {199, 0}, 3);
        for (int x = w - 61; x <= w - 21; x += 4)
            sc.line({x, 0}, {x, 180}, 3).line({x + 2, 199}, {x + 2, 19}, 3);
        sc.line({w / 2 - 30, 60}, {w / 2 + 30, 140}, 3, LineKind::box);
    };
    auto tile = [](Script& sc, Coord at, std::string basic, std::string text, int border) {
        sc.raw("PAINT " + coord(at) + "," + basic + "," + num(border),
               [=](Graphics& g, Env&) { g.paintTile(at, text, border); });
    };
    // Painted in the border colour itself (as the masking fill of the pattern fill does):
    // the regions on both sides of the diagonal, the comb's corridors, then a fill in
    // colour 0 on border 0 that clears everything joined to the first region.
    Script own1;
    busy(own1, 320);
    own1.paint({10, 5}, 3, 3).paint({100, 150}, 3, 3).paint({300, 5}, 3, 3).paint({160, 100}, 3, 3);
    own1.paint({10, 5}, 0, 0);
    out.push_back({"PaintBusyInBorderColourMode1", 1, own1});
    Script own2;
    busy(own2, 640);
    own2.paint({5, 100}, 1, 1).paint({600, 100}, 3, 3).paint({320, 100}, 1).paint({5, 100}, 0, 0);
    out.push_back({"PaintBusyInBorderColourMode2", 2, own2});
    // The same pictures with a tile that has a row of colour 0, and with another colour.
    Script others1;
    busy(others1, 320);
    tile(others1, {100, 150}, "CHR$(&H1B)+CHR$(0)+CHR$(&H5A)", std::string("\x1B\x00\x5A", 3), 3);
    others1.paint({10, 5}, 1, 3).paint({300, 5}, 2, 3);
    out.push_back({"PaintBusyTileAndColourMode1", 1, others1});
    Script others2;
    busy(others2, 640);
    tile(others2, {5, 100}, "CHR$(&HAA)+CHR$(0)", std::string("\xAA\x00", 2), 1);
    tile(others2, {600, 100}, "CHR$(&H81)+CHR$(&H42)+CHR$(0)", std::string("\x81\x42\x00", 3), 1);
    out.push_back({"PaintBusyTileAndColourMode2", 2, others2});
    return out;
}

std::vector<Case> drawCases() {
    std::vector<Case> out;
    for (int mode : {1, 2}) {
        std::string m = "Mode" + std::to_string(mode);
        Script moves;
        moves.draw("U10R20D10L20 BM40,40 E5F5G5H5 BM60,60 UUURRRDDLL")
            .draw("BM100,20 M120,40 M+15,-10 M-5,+30 M 90 , 45")
            .draw("BM150,150 NU20 NR20 ND20 NL20 NE15 NF15 NG15 NH15 BR30 R5")
            .draw("C2 BM200,30 R30 C1 D20 C3 L30 C0 U10 C; R5");
        out.push_back({"DrawMoves" + m, mode, moves});
        Script turns;
        // A turns by quarter turns and TA by degrees, and either stays in force for later strings.
        // That is why the first string goes back to A0 and the second to TA0 before the next one
        // starts.
        turns.draw("BM60,100 A1 U20 R20 A2 U10 A3 R10 A0 D15 A;")
            .draw("BM160,100 TA30 U20 R30 TA-45 R30 TA90 R17 TA270 U13 TA180 L9 TA360 R4 TA0 U3")
            .draw("BM250,60 TA15 M+20,+7 TA-120 M-9,+14 TA;E9")
            .draw("BM30,170 A1 E12 F7 A3 G5 H6 A2 M+11,-3");
        out.push_back({"DrawTurns" + m, mode, turns});
        Script scale;
        // The unit is a quarter pixel, so S8 doubles lengths and S1 R3 moves three quarters of a
        // pixel. Repeating such short moves shows whether fractions are rounded at every move or
        // carried along.
        scale.draw("BM20,20 S8 U10 R10 S2 D10 L10 S1 R3 R3 R3 S4 R1")
            .draw("BM100,100 S12 A1 R5 U5 S3 TA33 R7 U7 S255 BL1")
            .draw("BM120,150 S5 R1 R1 R1 R1 D1 D1 D1 S7 M+3,+3 H3");
        out.push_back({"DrawScale" + m, mode, scale});
    }
    Script vars;
    // N and M reach DRAW through the callbacks. D=M; with -7 moves up, and BM=N;,=N; goes to
    // (25,25). The strings after the P commands are meant to fail, and the last one starts with an
    // absolute move to show that drawing still works after them.
    vars.let("A$", "U10R10D10L10")
        .let("N", 25)
        .let("M", -7)
        .draw("BM50,50 XA$; BM100,50 R=N; D=M; BM=N;,=N; M+=N;,-=N;")
        .draw("BM150,150 C2 X A$; S=N; R1")
        .draw("C3 BM20,180 R40 U30 L40 D30 BM+5,-5 P2,3")
        .draw("BM200,20 C1 R30 D30 L30 U30 BF5 P3,1 BM-10,+0 P9999,9999")
        .draw("BM300,100 Q")
        .draw("BM10,10 S0")
        .draw("TA400")
        .draw("M10;")
        .draw("BM100,180 R5");
    out.push_back({"DrawVariablesPaintAndErrors", 1, vars});
    Script m2;
    // The box has its lower left corner at (300,100), so BM+2,-2 moves to (302,98), just inside
    // it, and P1,1 fills only the box.
    m2.draw("BM300,100 C1 U20 R40 D20 L40 BM+2,-2 P1,1 BM500,50 TA45 R40 TA-30 D25 A1 R30");
    out.push_back({"DrawPaintMode2", 2, m2});
    return out;
}

std::vector<Case> imageCases() {
    std::vector<Case> out;
    for (int mode : {1, 2}) {
        const int w = mode == 1 ? 320 : 640;
        std::string m = "Mode" + std::to_string(mode);
        // Draws the source picture in the top left corner, from several figures so that its rows
        // differ. The GETs below copy parts of it.
        auto pattern = [&](Script& s) {
            s.circle({20, 20}, 15, 1)
                .line({3, 5}, {36, 30}, 2, LineKind::filledBox, {})
                .line({1, 1}, {36, 37}, 3)
                .draw("C1 BM5,33 R30 BM8,3 C3 D20");
        };
        Script actions;
        pattern(actions);
        // Gives the actions two different backgrounds, colour 2 above row 100 and colour 1 from
        // there down. In mode 2 both become colour 1.
        actions.line({100, 0}, {w - 1, 199}, 2, LineKind::filledBox)
            .line({100, 100}, {w - 1, 199}, 1, LineKind::filledBox);
        // 37 pixels wide, so the rows do not fill their last byte: 74 bits in 10 bytes in mode 1,
        // 37 bits in 5 bytes in mode 2.
        actions.get({1, 2}, {37, 36});
        const PutAction all[] = {PutAction::pset, PutAction::preset, PutAction::orPixels,
                                 PutAction::andPixels, PutAction::xorPixels};
        int i = 0;
        for (PutAction a : all) {
            // A step of 41 changes the position within the byte: in mode 1 the columns 103, 144,
            // 185, 226 and 267 have offsets 3, 0, 1, 2 and 3, so every shift occurs.
            actions.put({103 + i * 41, 80 + (i % 2) * 5}, a);  // across the colour edge at row 100
            ++i;
        }
        // The image is 37 by 35, so at (w - 37, 165) its last pixel is (w - 1, 199). One column or
        // one row further must give error 5 and draw nothing.
        actions
            .put({w - 37, 199 - 34}, PutAction::xorPixels)  // exactly in the corner
            .put({w - 36, 10}, PutAction::pset)             // one pixel too far right
            .put({10, 166}, PutAction::pset)                // one row too low
            .put({-1, 10}, PutAction::pset)
            .put({50, 50}, PutAction::xorPixels)
            .put({50, 50}, PutAction::xorPixels);  // XOR twice restores
        out.push_back({"PutActions" + m, mode, actions});
        Script gets;
        pattern(gets);
        // The GETs that fail are followed by PUTs from A%, which must still hold the 13 by 12
        // image of the last good GET into it. A failed GET that had already written to the array
        // would show on the screen.
        gets.get({2, 3}, {20, 19})
            .put({w - 19, 0}, PutAction::pset)  // odd widths, right edge
            .get({7, 9}, {19, 20})
            .put({0, 150}, PutAction::pset)
            .get({30, 30}, {w, 40})  // off screen
            .get({5, 5}, {-1, 9})
            .get({0, 0}, {3, 1}, true)
            .put({60, 150}, PutAction::pset)  // fits S%(3) exactly in mode 1
            .get({0, 0}, {40, 40}, true)      // too big for S%(3)
            .put({70, 150}, PutAction::orPixels);
        out.push_back({"GetEdgesAndErrors" + m, mode, gets});
        Script full;
        pattern(full);
        // The width word is 640 in both modes, 320 pixels of 2 bits or 640 of 1. The XOR over a
        // screen full of colour 1 leaves the saved picture with bit 0 of every pixel flipped.
        full.get({0, 0}, {w - 1, 199})
            .line({0, 0}, {w - 1, 199}, 1, LineKind::filledBox)
            .put({0, 0}, PutAction::xorPixels);
        out.push_back({"PutFullScreen" + m, mode, full});
    }
    return out;
}

// Colour values past the mode's last colour, and the DRAW colour and position that the
// other statements leave behind.
std::vector<Case> stateCases() {
    std::vector<Case> out;
    for (int mode : {1, 2}) {
        Script s;
        // PSET and LINE limit a colour to the mode's last one, but DRAW's C keeps the low bits: in
        // mode 1, C7 gives 3 and C6 gives 2. The strings without C show which colour the statement
        // before left to DRAW. Colour 256 is out of range and ends the case with error 5.
        s.pset(10, 10, 5)
            .line({20, 20}, {60, 30}, 4)
            .draw("R20 D5")
            .circle({100, 60}, 20, 3)
            .draw("U30")
            .paint({100, 60}, 2, 3)
            .draw("C7 BM150,150 R30 C6 D10 C255 L10")
            .line({200, 100}, {230, 130}, 9, LineKind::filledBox)
            .pset(400, -5, 1)
            .draw("F10")
            .pset(30, 180, 256);
        out.push_back({"ColoursAndSharedStateMode" + std::to_string(mode), mode, s});
    }
    return out;
}

std::vector<Case> allCases() {
    // The order decides the number of each case, and with it the name of its screen file. This
    // function is called separately for the BASIC program and for the test list, so it must return
    // the same cases in the same order each time.
    std::vector<Case> all;
    for (auto part :
         {lineCases, boxCases, circleCases, paintCases, drawCases, imageCases, stateCases})
        for (Case& c : part()) all.push_back(std::move(c));
    return all;
}

// ---- running them -------------------------------------------------------------------

// One interpreter program for the cases [first, last) of `cases`, each case's screen saved
// under its own number.
std::string program(const std::vector<Case>& cases, std::size_t first, std::size_t last) {
    std::ostringstream p;
    int n = 10;
    p << n << " KEY OFF: DEF SEG=&HB800: DIM A%(8100), S%(3): ON ERROR GOTO 60000\n";
    for (std::size_t i = first; i < last; ++i) {
        p << (n += 10) << " SCREEN " << cases[i].mode << ": CLS\n";
        for (const std::string& s : cases[i].script.basic) p << (n += 10) << " " << s << "\n";
        p << (n += 10) << " BSAVE \"C" << i << ".PIC\",0,16384\n";
    }
    p << "59990 SYSTEM\n60000 PSET (ERR,199),1: RESUME NEXT\n";
    return p.str();
}

// The cases run in groups of this many, one interpreter program each: one program of all
// of them would not fit the interpreter's memory (with the image arrays' 16 KB), and a
// test needs only its own group run (each group's screens are cached apart).
constexpr std::size_t casesPerProgram = 24;

const std::map<std::string, Bytes>& referenceScreens(std::size_t index) {
    static std::map<std::size_t, std::map<std::string, Bytes>> groups;
    const std::size_t group = index / casesPerProgram;
    auto it = groups.find(group);
    if (it == groups.end()) {
        const std::vector<Case> cases = allCases();
        const std::size_t first = group * casesPerProgram;
        const std::size_t last = std::min(cases.size(), first + casesPerProgram);
        it = groups.emplace(group, korv::testing::runPcbasic(program(cases, first, last))).first;
    }
    return it->second;
}

Bytes ourScreen(const Case& c) {
    VideoMemory video;
    ErrorContext errors;
    video.setMode(c.mode);
    Graphics g(video, errors);
    g.clear();
    // Starts empty for every case, unlike the variables in the BASIC program, which live on from
    // case to case.
    Env env;
    for (const Op& op : c.script.ops) {
        try {
            op(g, env);
        } catch (const RuntimeError& e) {
            // Same pixel and colour as the handler in the BASIC program. It has to go through pset
            // and not straight to video memory, because PSET also moves the last point and sets
            // the colour that later statements use.
            g.pset({e.code, 199}, 1);
        }
    }
    // Copies the undisplayed bytes too, so a stray write outside the picture also fails the
    // comparison.
    return Bytes(video.bytes.begin(), video.bytes.end());
}

std::string differences(const Bytes& ours, const Bytes& ref, int mode) {
    std::ostringstream out;
    int shown = 0, total = 0;
    const int perByte = mode == 2 ? 8 : 4, bits = 8 / perByte;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < perByte * 80; ++x) {
            // The leftmost pixel sits in the highest bits. In mode 1, x = 5 is in byte 1 of its
            // row with a shift of 8 - 2 - 2 * 1 = 4.
            int at = VideoMemory::rowOffset(y) + x / perByte,
                shift = 8 - bits - bits * (x % perByte);
            int a = (ours[at] >> shift) & ((1 << bits) - 1),
                b = (ref[at] >> shift) & ((1 << bits) - 1);
            if (a == b) continue;
            // Lists only the first 12 pixels, while total goes on counting.
            if (shown++ < 12) out << " (" << x << "," << y << ") ours " << a << " ref " << b << ";";
            ++total;
        }
    }
    // Each 8192-byte bank holds 100 rows of 80 bytes, 8000 or 0x1F40 in all, which leaves 192
    // bytes at its end that are never displayed.
    for (int i : {0x1F40, 0x3F40})
        for (int j = i; j < i + 192; ++j)
            if (ours[j] != ref[j]) out << " undisplayed byte " << j << " differs;";
    return std::to_string(total) + " pixels differ:" + out.str();
}

// The parameter is the case with its place in allCases(), the number that program() put into the
// file name.
class Reference : public ::testing::TestWithParam<std::pair<std::size_t, Case>> {};

TEST_P(Reference, SameScreenAsTheInterpreter) {
    if (!korv::testing::pcbasicAvailable()) GTEST_SKIP() << "python3-pcbasic is not installed";
    const auto& [index, c] = GetParam();
    const auto& files = referenceScreens(index);
    auto it = files.find("C" + std::to_string(index) + ".PIC");
    ASSERT_NE(it, files.end()) << "the interpreter wrote no screen for this case";
    Bytes ref = korv::testing::videoFromBsave(it->second);
    ASSERT_EQ(ref.size(), 16384u);
    Bytes ours = ourScreen(c);
    EXPECT_TRUE(ours == ref) << differences(ours, ref, c.mode);
}

std::vector<std::pair<std::size_t, Case>> numbered() {
    std::vector<std::pair<std::size_t, Case>> out;
    std::size_t i = 0;
    // Counts from 0 in the order of allCases(), as program() does.
    for (Case& c : allCases()) out.emplace_back(i++, std::move(c));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Graphics, Reference, ::testing::ValuesIn(numbered()),
                         [](const auto& test) { return test.param.second.name; });

}  // namespace
}  // namespace korv
