#pragma once
// The graphics benchmarks' screen: video memory in a graphics mode, cleared, with the
// Graphics statements over it.
#include "graphics/graphics.h"

namespace korv::bench {

struct Screen {
    VideoMemory video;
    ErrorContext errors;
    Graphics g{video, errors};
    explicit Screen(int mode = 1) {
        video.setMode(mode);
        g.clear();
    }
};

}  // namespace korv::bench
