#pragma once
// A virtual dot-matrix printer: the byte stream sent to the parallel port laid out on
// paper, so that a printout can be looked at without the printer.  It understands the
// dot-graphics codes of printer type 1 and plain character output:
//
//   Esc "%9" n     line spacing n/144 inch (the default is 1/6 inch, 24/144)
//   Esc "%C" ddd   print position (three digits; taken and ignored: the left margin holds)
//   3              enter dot graphics; in graphics 3, 10 ends a graphics line (carriage
//                  return and line feed by the line spacing) and 3, 2 leaves graphics
//   in graphics    a byte of 128 or more is one column of dots, bit 0 the top dot and
//                  bit 6 the lowest, dots 1/72 inch apart, columns 1/60 inch apart
//   10, 13, 12     line feed (with carriage return), carriage return, form feed
//   30, 28, 29     pitch 10, 12 and 17.1 characters an inch
//   32 and above   a character of the 8 x 8 character generator, 1/9 inch high
//
// Other control bytes and other Esc sequences (Esc and one byte) are taken and ignored.
// A line that runs past the printable width wraps; a page that fills feeds a new one.
#include <cstdint>
#include <string_view>
#include <vector>

namespace korv {

// One dot the head struck: its centre and radius in inches from the sheet's top left.
struct PaperDot {
    double x, y, radius;
};

struct PaperPage {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;    // one byte a pixel, row by row: 0 paper, 1 ink
    std::vector<PaperDot> dots;  // the same dots, for a drawing at any resolution
};

class Paper {
  public:
    static constexpr double pageWidthInches = 8.5, pageHeightInches = 11.0;
    // Pages are US letter, 8.5 x 11 inches, at `dotsPerInch` pixels an inch.
    static constexpr int defaultDpi = 144;
    explicit Paper(int dotsPerInch = defaultDpi);

    // Feeds bytes; they may arrive in any number of pieces.
    void feed(std::string_view bytes);

    // The pages so far, up to the last one printed on; a blank sheet between printed
    // ones (blank lines fed past it, or form feeds) is one of them.
    std::vector<PaperPage> pages() const;

  private:
    enum class State { text, escape, escapePercent, spacing, position, graphicsEtx };

    void byte(uint8_t b);
    void graphicsColumn(uint8_t b);
    void character(uint8_t c);
    void lineFeed(double units);
    void newPage();
    void dot(double x, double y, double radius);
    PaperPage& page();

    int dpi_;
    int width_, height_;
    double margin_;         // left and top margin, inches
    double x_ = 0, y_ = 0;  // print head, inches from the margins
    double lineSpacing_ = 24.0 / 144;
    double pitch_ = 10;  // characters an inch
    bool graphics_ = false;
    State state_ = State::text;
    int positionDigits_ = 0;
    std::vector<PaperPage> pages_;
    bool pageUsed_ = false;
};

}  // namespace korv
