// DRAW: the turtle-graphics command string.  Moves draw from the last point in the DRAW
// colour, scaled by S n / 4 and turned by A n or TA n (turns are corrected for the pixel
// aspect, so a turned square stays square on the screen).  Any fault in the string is
// error 5.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "base/numeric.h"
#include "graphics/graphics.h"

namespace korv {

namespace {

// Floor division of reals as the interpreter's host language computes it (through the
// remainder), which the quarter-turn moves rely on.
double floorDivide(double a, double b) {
    double mod = std::fmod(a, b);
    double div = (a - mod) / b;
    if (mod != 0.0 && ((b < 0) != (mod < 0))) div -= 1.0;
    if (div == 0.0) return std::copysign(0.0, a / b);
    double result = std::floor(div);
    if (div - result > 0.5) result += 1.0;
    return result;
}

constexpr long long numberCap = 1000000000LL;  // far past every range check below

}  // namespace

// Reads one command string.  Only the space counts as a blank.
class Graphics::DrawParser {
  public:
    DrawParser(std::string_view text, const DrawVariables& variables, const ErrorContext& errors)
        : text_(text), variables_(variables), errors_(errors) {}

    [[noreturn]] void fail() const { errors_.raise(err::illegalFunctionCall); }
    bool atEnd() const { return pos_ >= text_.size(); }
    int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(text_[pos_]); }
    int read() { return atEnd() ? -1 : static_cast<unsigned char>(text_[pos_++]); }
    int peekNonBlank() {
        while (peek() == ' ') ++pos_;
        return peek();
    }
    int readNonBlank() {
        peekNonBlank();
        return read();
    }
    int readCommand() {
        int c = readNonBlank();
        return c < 0 ? c : std::toupper(c);
    }
    void require(char c) {
        if (readNonBlank() != c) fail();
    }

    // A number: digits (blanks between them allowed), or =name; with an optional sign.
    long long number(std::optional<long long> fallback = {}) {
        int c = peekNonBlank();
        long long sign = 1;
        if (c == '+' || c == '-') {
            sign = c == '-' ? -1 : 1;
            ++pos_;
            c = peek();
            fallback.reset();
        }
        long long value;
        if (c == '=') {
            ++pos_;
            if (!variables_.number) fail();
            std::string n = name();
            require(';');
            value = cint(variables_.number(n));
        } else if (c >= '0' && c <= '9') {
            value = 0;
            while ((c = peekNonBlank()) >= '0' && c <= '9') {
                value = std::min(value * 10 + (c - '0'), numberCap);
                ++pos_;
            }
        } else if (fallback) {
            value = *fallback;
        } else {
            fail();
        }
        return sign * value;
    }

    long long numberIn(long long lo, long long hi, std::optional<long long> fallback = {}) {
        long long v = number(fallback);
        if (v < lo || v > hi) fail();
        return v;
    }

    // X name; : the string variable's text.
    std::string stringArgument() {
        if (!variables_.string) fail();
        std::string n = name();
        require(';');
        return variables_.string(n);
    }

  private:
    std::string_view text_;
    const DrawVariables& variables_;
    const ErrorContext& errors_;
    std::size_t pos_ = 0;

    // A variable name: a letter, then letters, digits and dots, and an optional type sign;
    // names are not case sensitive.
    std::string name() {
        int c = peekNonBlank();
        if (!std::isalpha(c)) fail();
        std::string n;
        while (std::isalnum(c = peek()) || c == '.') n += static_cast<char>(std::toupper(read()));
        if (c == '$' || c == '%' || c == '!' || c == '#') n += static_cast<char>(read());
        return n;
    }
};

void Graphics::draw(std::string_view commands, const DrawVariables& variables) {
    DrawParser in(commands, variables, errors_);
    bool plotMove = true, goBack = false;
    for (int c; (c = in.readCommand()) >= 0;) {
        switch (c) {
            case ';':
                break;
            case 'B':
                plotMove = false;
                break;
            case 'N':
                goBack = true;
                break;
            case 'X':
                draw(in.stringArgument(), variables);
                break;
            case 'C':
                drawColour_ = in.peekNonBlank() == ';' ? 0 : int(in.numberIn(-99999, 99999));
                break;
            case 'S':
                drawScale_ = int(in.numberIn(1, 255));
                break;
            case 'A':
                drawAngle_ = in.peekNonBlank() == ';' ? 0 : 90 * int(in.numberIn(0, 3));
                break;
            case 'T':
                if (std::toupper(in.read()) != 'A') in.fail();
                drawAngle_ = in.peekNonBlank() == ';' ? 0 : int(in.numberIn(-360, 360));
                break;
            case 'U':
            case 'D':
            case 'L':
            case 'R':
            case 'E':
            case 'F':
            case 'G':
            case 'H': {
                int n = int(in.numberIn(-99999, 99999, 1));
                int dx = (c == 'L' || c == 'G' || c == 'H')   ? -n
                         : (c == 'R' || c == 'E' || c == 'F') ? n
                                                              : 0;
                int dy = (c == 'U' || c == 'E' || c == 'H')   ? -n
                         : (c == 'D' || c == 'F' || c == 'G') ? n
                                                              : 0;
                drawStep(lastPoint_, dx, dy, plotMove, goBack);
                plotMove = true;
                goBack = false;
                break;
            }
            case 'M': {
                // A sign on x makes the move relative (and scaled and turned).
                const bool relative = in.peekNonBlank() == '+' || in.peekNonBlank() == '-';
                int x = int(in.numberIn(-9999, 9999));
                in.require(',');
                int y = int(in.numberIn(-9999, 9999));
                Point from = lastPoint_;
                if (relative) {
                    drawStep(from, x, y, plotMove, goBack);
                } else {
                    if (plotMove) drawLine(from, {x, y}, drawColour_);
                    lastPoint_ = goBack ? from : Point{x, y};
                }
                plotMove = true;
                goBack = false;
                break;
            }
            case 'P': {
                int fill = int(in.numberIn(0, 9999));
                in.require(',');
                int border = int(in.numberIn(0, 9999));
                floodFill(lastPoint_, std::min(fill, foreground()), std::min(border, foreground()));
                break;
            }
            default:
                in.fail();
        }
    }
}

void Graphics::drawStep(Point from, int dx, int dy, bool plotMove, bool goBack) {
    // Row height over pixel width on a 4:3 screen: 1.2 in mode 1, 2.4 in mode 2.
    const double yFactor = double(video_.width() * 3) / double(video_.height() * 4);
    double x = std::trunc(drawScale_ * dx / 4.0), y = std::trunc(drawScale_ * dy / 4.0);
    int mx, my;
    switch (drawAngle_) {
        case 0:
        case 360:
            mx = int(x);
            my = int(y);
            break;
        case 90:
            mx = int(y * yFactor);
            my = -int(floorDivide(x, yFactor));
            break;
        case 180:
            mx = -int(x);
            my = -int(y);
            break;
        case 270:
            mx = -int(y * yFactor);
            my = int(floorDivide(x, yFactor));
            break;
        default: {
            const double phi = drawAngle_ * std::numbers::pi / 180.0;
            const double s = std::sin(phi), c = std::cos(phi);
            mx = int(std::nearbyint(c * x + s * y * yFactor));
            my = int(std::nearbyint(c * y - s * x / yFactor));
        }
    }
    Point to{from.x + mx, from.y + my};
    if (plotMove) drawLine(from, to, drawColour_);
    lastPoint_ = goBack ? from : to;
}

}  // namespace korv
