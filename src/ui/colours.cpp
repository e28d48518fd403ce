#include "ui/colours.h"

namespace korv {

void colourSetup(Program& p) {
    ScreenState& s = p.screen;
    VideoMemory& video = p.machine.video;
    if (s.monochrome) return;
    if (s.crtPosition != 45 || s.crtChanged) {
        video.out(0x3D4, 2);
        video.out(0x3D5, static_cast<uint8_t>(s.crtPosition));
        s.crtChanged = 0;
    }
    if (s.modeControl != 0) video.out(0x3D8, static_cast<uint8_t>(s.modeControl));
    if (s.screenMode == 2) return;
    video.colourSetup(s.backgroundColour, s.paletteNumber);
    if (s.modeControl != 0) {
        if (s.backgroundColour % 16 == 0) ++s.backgroundColour;
        // The background alone: the palette stays as it is.
        video.colourSetup(s.backgroundColour, (video.colourSelect & 0x20) ? 1 : 0);
        return;
    }
    if (s.paletteNumber % 3 == 0) {
        video.out(0x3D8, 14);  // graphics with the colour burst off: the third palette
        s.paletteNumber = 0;
    } else {
        video.out(0x3D8, 10);
    }
}

}  // namespace korv
