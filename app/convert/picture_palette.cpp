/*
 * Finds a picture's colours by rendering them instead of keeping a table of its own. paletteOf and
 * paletteOfRegisters set up a separate VideoMemory, and shownColours draws one pixel of each value
 * in it and reads the colours from the rendered frame. For a picture file, videoOfImage first
 * checks and removes the header, and paletteOfPicture then takes the background and palette number
 * from the bytes it returns.
 */
#include "convert/picture_palette.h"

#include <algorithm>
#include <cstring>

#include "program/program_state.h"
#include "render/renderer.h"
#include "render/rgbi.h"
#include "ui/exit_path.h"
#include "video/video_memory.h"

namespace korv::convert {

namespace {

constexpr int displayedEnd = VideoMemory::oddBank + 8000;  // the last displayed byte + 1

const char* const colourNames[16] = {"black",     "blue",          "green",       "cyan",
                                     "red",       "magenta",       "brown",       "light grey",
                                     "dark grey", "light blue",    "light green", "light cyan",
                                     "light red", "light magenta", "yellow",      "white"};

// Low byte first and signed: the bytes FF FF give -1.
int settingsInt(const std::array<uint8_t, videoSize>& v, int offset) {
    return static_cast<int16_t>(v[offset] | (v[offset + 1] << 8));
}

// The colour the renderer shows for each pixel value under the registers of `v` (whose
// memory is used as scratch): one pixel of each value, rendered.
std::vector<uint32_t> shownColours(VideoMemory& v) {
    const int colours = v.colours();
    for (int k = 0; k < colours; ++k) v.setPixel(k, 0, k);
    Renderer r(false);
    const std::vector<uint32_t>& frame = r.render(v);
    const int hdots = v.screen() == 2 ? 1 : 2;  // a 320-mode pixel is two hdots wide
    std::vector<uint32_t> rgb;
    // Value k was drawn at column k of the top row, so it is found at the start of the frame:
    // value 3 is at index 6 in mode 1 and value 1 at index 1 in mode 2.
    for (int k = 0; k < colours; ++k) rgb.push_back(frame[static_cast<size_t>(k * hdots)]);
    return rgb;
}

}  // namespace

int widthOf(int mode) {
    return mode == 2 ? 640 : 320;
}

std::string Palette::name() const {
    std::string colours;
    // Entry 0 is the background, which mode 1 names separately below.
    for (size_t i = 1; i < rgb.size(); ++i) {
        if (!colours.empty()) colours += ", ";
        // The colour's name: the index whose RGBI colour this is.
        for (int c = 0; c < 16; ++c)
            if (rgbiColour(c) == rgb[i]) {
                colours += colourNames[c];
                break;
            }
    }
    if (mode == 2) return "mode 2, foreground " + std::to_string(background) + " (" + colours + ")";
    std::string back;
    for (int c = 0; c < 16; ++c)
        if (rgbiColour(c) == rgb[0]) back = colourNames[c];
    return "mode 1, background " + std::to_string(background) + " (" + back + "), palette " +
           std::to_string(number) + " (" + colours + ")";
}

Palette paletteOf(int mode, int background, int number) {
    VideoMemory v;
    v.setMode(mode);
    if (mode == 1) {
        // As the program's colour set-up does it: palette numbers 0 and 3 turn the colour
        // burst off, which an RGBI monitor shows as the third palette.
        v.colourSetup(background, number);
        v.out(0x3D8, number % 3 == 0 ? 14 : 10);
    } else {
        // Only the low four bits reach the register, though the returned Palette keeps the number
        // as it was passed.
        v.out(0x3D9, static_cast<uint8_t>(background & 15));
    }
    return {mode, background, number, shownColours(v)};
}

Palette paletteOfRegisters(const VideoMemory& video) {
    const int mode = video.screen() == 2 ? 2 : 1;
    // shownColours overwrites pixels, so a fresh memory is used and `video` stays untouched. Its
    // registers are copied after setMode so that their values are the ones rendered.
    VideoMemory v;
    v.setMode(mode);
    v.modeControl = video.modeControl;
    v.colourSelect = video.colourSelect;
    // A colourSelect of 0x30 gives background 16 and, with bit 0x20 set, palette number 1.
    return {mode, video.colourSelect & 0x1F, (video.colourSelect & 0x20) ? 1 : 2, shownColours(v)};
}

std::array<uint8_t, videoSize> videoOfImage(const std::vector<uint8_t>& file) {
    if (file.size() < headerSize || file[0] != 0xFD)
        throw ConvertError("not a memory image (no FD header)");
    // Both fields are low byte first: a length stored as 00 40 is 0x4000 = 16384.
    const int offset = file[3] | (file[4] << 8);
    const int length = file[5] | (file[6] << 8);
    if (offset != 0 || length < displayedEnd || length > videoSize)
        throw ConvertError("the memory image holds " + std::to_string(length) +
                           " bytes at offset " + std::to_string(offset) +
                           ", not the picture's 16384 bytes at offset 0");
    // Only a file that is too short is refused; bytes after the stated length are ignored.
    if (file.size() < static_cast<size_t>(headerSize + length))
        throw ConvertError("the memory image is cut short: " + std::to_string(file.size()) +
                           " bytes for a length of " + std::to_string(length));
    // A length below 16384 is accepted if it covers the displayed bytes, and the remainder stays
    // zero.
    std::array<uint8_t, videoSize> v{};
    std::memcpy(v.data(), file.data() + headerSize, static_cast<size_t>(length));
    return v;
}

Palette paletteOfPicture(const std::array<uint8_t, videoSize>& v, int mode,
                         std::optional<int> paletteOverride) {
    ScreenState defaults;
    int background = defaults.backgroundColour, number = defaults.paletteNumber;
    const std::string signature = std::string(titleBanner).substr(0, 11);
    // The settings count only behind the signature, since in other memory images these undisplayed
    // bytes can hold anything.
    if (mode == 1 && std::memcmp(v.data() + highBlock + 1, signature.data(), 11) == 0 &&
        v[highBlock + 12] >= '1') {
        background = settingsInt(v, highBlock + 26);
        number = settingsInt(v, highBlock + 28);
    }
    if (mode == 2) background = 15;
    // Comes last so that it wins over the stored number; the picture's own background is kept.
    if (paletteOverride) number = *paletteOverride;
    return paletteOf(mode, background, number);
}

}  // namespace korv::convert
