/*
 * Turns an image, fed one row at a time, into a picture file. The constructor sets up a Reading
 * for each mode the image's size allows, row() folds the image pixels into the picture pixels of
 * each reading and marks a reading mixed when a block disagrees, and picture() takes the first
 * reading that is unmixed and whose colours fit a palette. Rows must come from top to bottom, and
 * all of them before picture() is called; pictureOfPixels does this for an image held whole.
 */
#include "convert/picture_blocks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "files/mbf.h"
#include "program/program_state.h"
#include "ui/exit_path.h"
#include "video/video_memory.h"

namespace korv::convert {

namespace {

constexpr uint32_t transparent = 0;  // every fully transparent pixel, whatever its RGB

// Makes colours comparable with ==. Partial transparency is dropped: 0x80FF0000 becomes
// 0xFFFF0000, while 0x00FF0000 becomes `transparent`. An opaque key has its top byte set, so
// opaque black cannot be confused with the transparent key 0.
uint32_t keyOf(uint32_t argb) {
    return (argb >> 24) == 0 ? transparent : (argb | 0xFF000000u);
}

// The largest difference in a single channel, which is what the tolerance limits: 0xAA5500 against
// 0xAA0000 gives 85.
int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) -
                                       static_cast<int>((b >> shift) & 255)));
    return most;
}

// Ranks palette entries by closeness, where channelDistance only accepts or refuses them. The most
// it can return is 3 * 255 * 255 = 195075.
int squaredDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        sum += d * d;
    }
    return sum;
}

// The candidate palettes of a mode, the new picture's default first.
std::vector<Palette> makeCandidates(int mode) {
    std::vector<Palette> all;
    // The order decides ties, since picture() replaces its best palette only for a strictly lower
    // cost. Mode 2 therefore starts with foreground 15, and mode 1 with the settings of a new
    // picture, followed by 3 * 32 = 96 combinations.
    if (mode == 2) {
        all.push_back(paletteOf(2, 15, 0));
        for (int fg = 0; fg < 15; ++fg) all.push_back(paletteOf(2, fg, 0));
        return all;
    }
    ScreenState defaults;
    all.push_back(paletteOf(1, defaults.backgroundColour, defaults.paletteNumber));
    for (int number : {1, 2, 3})
        for (int bg = 0; bg < 32; ++bg) all.push_back(paletteOf(1, bg, number));
    return all;
}

// The lists live until the program ends, so picture() can keep a pointer to an entry. The first
// call builds both lists, whichever mode it asks for.
const std::vector<Palette>& candidates(int mode) {
    // Worked out once: each palette is rendered to learn its colours.
    static const std::vector<Palette> four = makeCandidates(1), two = makeCandidates(2);
    return mode == 2 ? two : four;
}

// Whether the size is one a picture of `mode` has with `across` image columns a pixel:
// whole multiples of its size, or the 4:3 export at that factor.
bool sizeFits(int mode, int width, int height, int& across) {
    const int base = widthOf(mode);
    // A width of 0 would pass the remainder test and give an `across` of 0, by which row() would
    // then divide.
    if (width <= 0 || height <= 0 || width % base != 0) return false;
    across = width / base;
    // For mode 1, 960 x 720 has across = 3; 720 is no multiple of 200 but equals 3 * 240, so it
    // fits as an export. 640 x 480 fits both modes, with across 2 in mode 1 and 1 in mode 2.
    return height % pictureRows == 0 || height == across * (mode == 2 ? 480 : 240);
}

// Stores 16 bits, low byte first, as settingsInt in the palette code reads them back. The offset
// counts from the start of video memory, not of the file.
void putInt(std::vector<uint8_t>& f, int videoOffset, int value) {
    f[headerSize + videoOffset] = static_cast<uint8_t>(value & 0xFF);
    f[headerSize + videoOffset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The picture file of `video`, with the settings a saved picture carries in its
// undisplayed bytes, so that the program opens the picture with this palette.
std::vector<uint8_t> pictureFileOf(const VideoMemory& video, const Palette& palette) {
    std::vector<uint8_t> f;
    // The fields are low byte first: after the FD mark come segment B800, offset 0 and length
    // 0x4000 = 16384. videoOfImage checks the mark, offset and length when the file is read again.
    const uint8_t header[headerSize] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    f.assign(header, header + headerSize);
    f.resize(headerSize + videoSize);
    std::copy(video.bytes.begin(), video.bytes.end(), f.begin() + headerSize);
    // paletteOfPicture looks for these 11 characters and a following character of at least '1'.
    // Without them it ignores the stored settings and uses the defaults.
    const std::string high = std::string(titleBanner).substr(0, 11) + "1";
    // Positions in the blocks count from 1, and 191 is the last: 16192 + 191 = 16383 is the final
    // byte of video memory. The blanking has to come before the fields below, which overwrite
    // parts of it.
    for (int pos = 1; pos <= 191; ++pos) {
        f[headerSize + highBlock + pos] = ' ';
        f[headerSize + lowBlock + pos] = ' ';
    }
    for (size_t i = 0; i < high.size(); ++i)
        f[headerSize + highBlock + 1 + i] = static_cast<uint8_t>(high[i]);
    UnitState units;
    // Padded or cut to exactly five characters, positions 13 to 17, so the numbers after it keep
    // their places.
    const std::string label = (units.unitLabel + "     ").substr(0, 5);
    for (int i = 0; i < 5; ++i)
        f[headerSize + highBlock + 13 + i] = static_cast<uint8_t>(label[static_cast<size_t>(i)]);
    const auto scale = mks(units.unitScale), grid = mks(units.gridSize);
    for (int i = 0; i < 4; ++i) {
        f[headerSize + highBlock + 18 + i] = scale[static_cast<size_t>(i)];
        f[headerSize + highBlock + 22 + i] = grid[static_cast<size_t>(i)];
    }
    const int mode = palette.mode;
    // In mode 2 palette.background holds the foreground colour, which must not be stored as a
    // background, so a new picture's settings are written instead.
    putInt(f, highBlock + 26, mode == 2 ? ScreenState{}.backgroundColour : palette.background);
    putInt(f, highBlock + 28, mode == 2 ? ScreenState{}.paletteNumber : palette.number);
    return f;
}

std::string hex(uint32_t rgb) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += digits[(rgb >> shift) & 15];
    return s;
}

}  // namespace

std::string pictureSizesText() {
    return "a picture is 320 x 200 (four colours) or 640 x 200 (two), or a whole multiple "
           "of that size across and down, or its 4:3 export (320N x 240N, 640N x 480N)";
}

PictureBlocks::PictureBlocks(int width, int height, std::optional<int> mode, ModeHint hint)
    : width_(width), height_(height) {
    const std::string size =
        "the PNG is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; ";
    if (width > largestImageWidth || height > largestImageHeight)
        throw ConvertError(size + "the largest taken is " + std::to_string(largestImageWidth) +
                           " x " + std::to_string(largestImageHeight));
    // picture() takes the first reading that works, so this order settles sizes that both modes
    // have. Mode 2 goes first unless the hint is for four colours, and a given mode overrides the
    // hint.
    std::vector<int> order =
        hint == ModeHint::fourColours ? std::vector<int>{1, 2} : std::vector<int>{2, 1};
    if (mode) order = {*mode};
    for (int m : order) {
        int across = 0;
        if (!sizeFits(m, width, height, across)) continue;
        Reading r;
        r.mode = m;
        r.across = across;
        // One entry for each picture pixel, whatever the image's size: 64000 in mode 1, 128000 in
        // mode 2.
        r.colour.assign(static_cast<size_t>(widthOf(m)) * pictureRows, 0);
        r.seen.assign(r.colour.size(), 0);
        readings_.push_back(std::move(r));
    }
    if (readings_.empty()) {
        if (mode) {
            // Suggests the export size for the nearest smaller multiple: a width of 700 in mode 1
            // gives across = 2 and so 640 x 480. Below one picture width there is none to name.
            const int across = width / widthOf(*mode);
            throw ConvertError(size + "a picture of mode " + std::to_string(*mode) + " is " +
                               std::to_string(widthOf(*mode)) +
                               " x 200, a whole multiple of it, or " +
                               (across > 0 ? std::to_string(widthOf(*mode) * across) + " x " +
                                                 std::to_string(across * (*mode == 2 ? 480 : 240))
                                           : std::string("its 4:3 export")));
        }
        throw ConvertError(size + pictureSizesText());
    }
}

void PictureBlocks::row(const uint32_t* colours) {
    if (next_ >= height_) return;
    // Of 240 image rows, rows 0 and 1 both give picture row 0 and row 2 gives picture row 1.
    const int y = pictureRowOf(next_, height_);
    for (int x = 0; x < width_; ++x) {
        const uint32_t key = keyOf(colours[x]);
        // Comparing with the previous pixel first spares the search through distinct_ within runs
        // of one colour.
        if (!tooManyColours_ && key != lastKey_ &&
            std::find(distinct_.begin(), distinct_.end(), key) == distinct_.end()) {
            distinct_.push_back(key);
            if (distinct_.size() > 5) tooManyColours_ = true;  // four and the transparent
        }
        lastKey_ = key;
        for (Reading& r : readings_) {
            if (r.mixed) continue;
            // In a 640 x 400 image, column 5 of row 3 lies in picture row 1: entry 1 * 320 + 2 =
            // 322 for mode 1, where across is 2, and 1 * 640 + 5 = 645 for mode 2.
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(widthOf(r.mode)) +
                              static_cast<size_t>(x / r.across);
            // `seen` is needed because 0 in `colour` is also the transparent key. Later pixels of
            // the block must match the first exactly; the tolerance applies only to palettes.
            if (!r.seen[at]) {
                r.seen[at] = 1;
                r.colour[at] = key;
            } else if (r.colour[at] != key) {
                r.mixed = true;
                r.mixedX = x / r.across;
                r.mixedY = y;
            }
        }
    }
    ++next_;
}

std::string PictureBlocks::blockText(const Reading& r) const {
    // Finds the image rows of the mixed block by running pictureRowOf forwards, so the text agrees
    // with row(). With 240 rows, picture row 5 is image rows 6..7.
    int first = 0;
    while (pictureRowOf(first, height_) < r.mixedY) ++first;
    int last = first;
    while (last + 1 < height_ && pictureRowOf(last + 1, height_) == r.mixedY) ++last;
    const int x0 = r.mixedX * r.across, x1 = x0 + r.across - 1;
    return "the block of pixels " + std::to_string(x0) + ".." + std::to_string(x1) + " across, " +
           std::to_string(first) + ".." + std::to_string(last) + " down (picture pixel " +
           std::to_string(r.mixedX) + "," + std::to_string(r.mixedY) + " of mode " +
           std::to_string(r.mode) + ") is not a single colour";
}

PictureFromPng PictureBlocks::picture() const {
    if (next_ < height_) throw ConvertError("the PNG is cut short");
    std::vector<uint32_t> opaque;
    bool anyTransparent = false;
    for (uint32_t c : distinct_) {
        if (c == transparent)
            anyTransparent = true;
        else
            opaque.push_back(c & 0xFFFFFF);
    }
    // Keeps the reason of the first reading that fails, which is the likelier mode, and is thrown
    // only if no reading succeeds.
    std::string refusal;
    for (const Reading& r : readings_) {
        std::string why;
        const size_t colours = r.mode == 2 ? 2 : 4;
        if (r.mixed) {
            why = blockText(r);
        } else if (tooManyColours_ || opaque.size() > colours) {
            // Five opaque colours do not set tooManyColours_, which allows for a transparent one,
            // so the opaque count is tested as well.
            why = "the PNG uses " +
                  (tooManyColours_ ? std::string("more than 4") : std::to_string(opaque.size())) +
                  " colours; mode " + std::to_string(r.mode) + " has " + std::to_string(colours);
        }
        if (!why.empty()) {
            if (refusal.empty()) refusal = why;
            continue;
        }
        // The nearest palette: each colour in use to an entry within the tolerance,
        // distinct colours to distinct entries, the fewest squared errors over the
        // picture's pixels; the transparent pixels are the background.
        std::map<uint32_t, long> used;
        // Counts picture pixels rather than image pixels, so enlarged or unevenly repeated rows do
        // not change the weights.
        for (size_t i = 0; i < r.colour.size(); ++i)
            if (r.colour[i] != transparent) ++used[r.colour[i] & 0xFFFFFF];
        const Palette* best = nullptr;
        long long bestCost = LLONG_MAX;
        std::map<uint32_t, int> bestIndex;
        for (const Palette& p : candidates(r.mode)) {
            long long cost = 0;
            std::map<uint32_t, int> index;
            std::vector<bool> taken(p.rgb.size(), false);
            bool fits = true;
            for (const auto& [rgb, n] : used) {
                size_t k = 0;
                for (size_t i = 1; i < p.rgb.size(); ++i)
                    if (squaredDistance(rgb, p.rgb[i]) < squaredDistance(rgb, p.rgb[k])) k = i;
                // A colour whose nearest entry is already taken rules the palette out; its second
                // nearest is not tried.
                if (taken[k] || channelDistance(rgb, p.rgb[k]) > colourTolerance) fits = false;
                taken[k] = true;
                index[rgb] = static_cast<int>(k);
                // Needs 64 bits: 195075 for each of 128000 pixels is far beyond a 32-bit integer.
                cost += static_cast<long long>(squaredDistance(rgb, p.rgb[k])) * n;
            }
            // An image that is wholly transparent uses no colours and costs 0 everywhere, so it
            // gets the first candidate.
            if (fits && cost < bestCost) {
                best = &p;
                bestCost = cost;
                bestIndex = index;
            }
        }
        if (!best) {
            if (refusal.empty()) {
                std::string list;
                for (uint32_t c : opaque) list += (list.empty() ? "" : ", ") + hex(c);
                refusal = "the PNG's colours (" + list + (anyTransparent ? ", transparent" : "") +
                          ") do not fit any palette of mode " + std::to_string(r.mode) +
                          " (each within " + std::to_string(colourTolerance) +
                          " in red, green and blue, two colours never to one entry)";
            }
            continue;
        }
        VideoMemory video;
        video.setMode(r.mode);
        const int w = widthOf(r.mode);
        for (int y = 0; y < pictureRows; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = r.colour[static_cast<size_t>(y) * static_cast<size_t>(w) +
                                            static_cast<size_t>(x)];
                // Pixel value 0 is the background. An opaque colour may also be matched to entry
                // 0, and then it merges with the transparent pixels.
                video.setPixel(x, y, c == transparent ? 0 : bestIndex[c & 0xFFFFFF]);
            }
        PictureFromPng out;
        out.palette = *best;
        out.file = pictureFileOf(video, *best);
        return out;
    }
    throw ConvertError(refusal);
}

PictureFromPng pictureOfPixels(int width, int height, const std::vector<uint32_t>& pixels,
                               std::optional<int> mode, ModeHint hint) {
    // row() reads `width` colours through a bare pointer, so a vector of the wrong length has to
    // be refused here.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw ConvertError("the image's pixels do not match its size");
    PictureBlocks blocks(width, height, mode, hint);
    for (int y = 0; y < height; ++y)
        blocks.row(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
    return blocks.picture();
}

}  // namespace korv::convert
