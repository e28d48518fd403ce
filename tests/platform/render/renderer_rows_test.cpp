// The renderer against the hdot-at-a-time oracle (renderer_oracle.h): random video
// memory and registers (modes, palettes, colour select, burst, the sync position that
// shifts the picture), with and without the border.
#include <gtest/gtest.h>

#include <random>

#include "render/renderer.h"
#include "renderer_oracle.h"

namespace korv {
namespace {

TEST(RendererRows, SameFrameAsTheOracle) {
    std::mt19937 rng(3);
    for (bool border : {true, false}) {
        Renderer ours(border);
        OracleRenderer expected(border);
        VideoMemory v;
        for (int n = 0; n < 300; ++n) {
            v.setMode(n % 3);
            for (auto& b : v.bytes) b = static_cast<uint8_t>(rng());
            if (n % 2) v.modeControl = static_cast<uint8_t>(rng() | 0x08);  // shown
            if (n % 4 == 1) v.modeControl = static_cast<uint8_t>(rng());
            v.colourSelect = static_cast<uint8_t>(rng());
            if (n % 5 == 0) v.crtc[2] = static_cast<uint8_t>(v.defaultSyncPosition() - rng() % 4);
            if (n % 7 == 0) v.crtc[2] = static_cast<uint8_t>(rng());
            bool blink = rng() & 1;
            ASSERT_EQ(ours.render(v, blink), expected.render(v, blink))
                << "case " << n << " mode control " << int(v.modeControl) << " R2 "
                << int(v.crtc[2]);
        }
    }
}

}  // namespace
}  // namespace korv
