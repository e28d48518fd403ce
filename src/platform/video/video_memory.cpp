/*
 * Keeps the adapter's registers, memory and BIOS copies in step. A mode set replaces all of them
 * together, while a port write changes one register and leaves the memory, screen() and the pixel
 * layout as the last setMode chose them. Mode control and colour select are mirrored into the BIOS
 * data whenever a method here changes them.
 */
#include "video/video_memory.h"

namespace korv {

namespace {
// BIOS mode-set register values (mode control, colour select, CRTC R0..R9).
struct ModeDefaults {
    uint8_t biosMode, modeControl, colourSelect;
    std::array<uint8_t, 10> crtc;
};
// The third CRTC value, 5Ah here and 2Dh in the graphics sets, must match the defaults in
// Renderer::horizontalShift, or an untouched picture would appear shifted.
constexpr ModeDefaults textDefaults{
    3, 0x29, 0x30, {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07}};
constexpr ModeDefaults mode4Defaults{
    4, 0x2A, 0x30, {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01}};
constexpr ModeDefaults mode6Defaults{
    6, 0x1E, 0x3F, {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01}};
}  // namespace

VideoMemory::VideoMemory() {
    setMode(0);
}

void VideoMemory::setMode(int screen) {
    // Any number but 1 or 2 means text. This is stored first because textColumns() below depends
    // on it.
    screen_ = (screen == 1 || screen == 2) ? screen : 0;
    layout_ = screen_ == 2 ? mode2Layout : mode1Layout;
    const ModeDefaults& d = screen_ == 0   ? textDefaults
                            : screen_ == 1 ? mode4Defaults
                                           : mode6Defaults;
    modeControl = d.modeControl;
    colourSelect = d.colourSelect;
    // The defaults cover R0 to R9 only, so R10 to R17 end up 0.
    crtc.fill(0);
    for (std::size_t i = 0; i < d.crtc.size(); ++i) crtc[i] = d.crtc[i];
    if (screen_ == 0) {
        // Blank cells: a space in light grey on black.
        for (int i = 0; i < size; i += 2) {
            bytes[i] = ' ';
            bytes[i + 1] = 0x07;
        }
    } else {
        bytes.fill(0);
    }
    bios.bytes[BiosData::videoMode] = d.biosMode;
    bios.setWord(BiosData::textColumns, static_cast<uint16_t>(textColumns()));
    copyRegistersToBios();
}

void VideoMemory::colourSetup(int background, int palette) {
    if (screen_ != 1) return;
    // Background 17 with palette 1 gives 11h | 20h = 31h.
    colourSelect = static_cast<uint8_t>((background & 0x1F) | ((palette & 1) ? 0x20 : 0));
    copyRegistersToBios();
}

void VideoMemory::out(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x3D4:
            crtcIndex = value & 0x1F;
            break;
        case 0x3D5:
            // The index can reach 31 but there are 18 registers, so data for 18 to 31 is dropped
            // and reads back as 0.
            if (crtcIndex < crtc.size()) crtc[crtcIndex] = value;
            break;
        case 0x3D8:
            modeControl = value;
            copyRegistersToBios();
            break;
        case 0x3D9:
            colourSelect = value;
            copyRegistersToBios();
            break;
        default:
            break;
    }
}

uint8_t VideoMemory::in(uint16_t port) const {
    switch (port) {
        case 0x3D5:
            return crtcIndex < crtc.size() ? crtc[crtcIndex] : 0;
        case 0x3DA:
            return 0x09;  // status: always in retrace, so waiting loops end at once
        default:
            return 0xFF;
    }
}

void VideoMemory::copyRegistersToBios() {
    bios.bytes[BiosData::modeControlCopy] = modeControl;
    bios.bytes[BiosData::colourSelectCopy] = colourSelect;
}

}  // namespace korv
