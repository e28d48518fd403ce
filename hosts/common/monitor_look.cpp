/*
 * Recolours a rendered frame to look like a chosen monitor, and converts looks to and from their
 * names. applyMonitorLook copies the frame first and then edits the copy, pixel by pixel for the
 * monochrome looks and in groups of four for composite artifacts. Brightness from lumaOf is the
 * common step for the green, amber, grey and artifact pictures. withScanlines is a separate pass
 * that takes any frame of the same pixel layout.
 */
#include "common/monitor_look.h"

#include <algorithm>
#include <cmath>

#include "render/rgbi.h"
#include "video/video_memory.h"

namespace korv {

namespace {

// Indexed by the MonitorLook value, so the order must follow the enum.
const char* const names[monitorLookCount] = {"rgbi", "dark-yellow", "green", "amber", "composite"};

// Adding 127 rounds to the nearest step. Level 255 returns the phosphor itself and 0 gives black;
// amber 0xFFB000 at level 128 gives 0x805800.
uint32_t scaled(uint32_t phosphor, int level) {
    auto channel = [&](int shift) {
        const int c = static_cast<int>((phosphor >> shift) & 0xFF);
        return static_cast<uint32_t>((c * level + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

uint32_t grey(int level) {
    const auto l = static_cast<uint32_t>(level);
    return (l << 16) | (l << 8) | l;
}

// The YIQ conversion can leave 0..1, so the value is clipped before it is scaled to a byte.
int toByte(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

const char* monitorLookName(MonitorLook look) {
    return names[static_cast<int>(look)];
}

std::optional<MonitorLook> monitorLookNamed(const std::string& name) {
    for (int i = 0; i < monitorLookCount; ++i)
        if (name == names[i]) return static_cast<MonitorLook>(i);
    return std::nullopt;
}

std::string monitorLookNames() {
    std::string all;
    for (int i = 0; i < monitorLookCount; ++i) all += std::string(i ? ", " : "") + names[i];
    return all;
}

MonitorLook nextMonitorLook(MonitorLook look) {
    return static_cast<MonitorLook>((static_cast<int>(look) + 1) % monitorLookCount);
}

int lumaOf(uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    // The weights add up to 1000, so white stays exactly 255; the 500 rounds to nearest.
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}

// Four equal levels cancel i and q and give a grey. Levels 255, 255, 0, 0 make y, i and q all 0.5,
// so red clips to 255, green is 10 and blue 204: 0xFF0ACC.
uint32_t compositeColour(const int levels[4]) {
    double s[4];
    for (int k = 0; k < 4; ++k) s[k] = levels[k] / 255.0;
    const double y = (s[0] + s[1] + s[2] + s[3]) / 4;
    const double i = (s[0] - s[2]) / 2, q = (s[1] - s[3]) / 2;
    const int r = toByte(y + 0.956 * i + 0.621 * q);
    const int g = toByte(y - 0.272 * i - 0.647 * q);
    const int b = toByte(y - 1.106 * i + 1.703 * q);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

bool compositeArtifacts(const VideoMemory& video) {
    return (video.modeControl & 0x12) == 0x12 && !(video.modeControl & 0x04);
}

void applyMonitorLook(MonitorLook look, const VideoMemory& video, const uint32_t* frame, int width,
                      int height, std::vector<uint32_t>& out) {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // `frame` must not point into `out`, which is overwritten here.
    out.assign(frame, frame + n);
    switch (look) {
        case MonitorLook::rgbi:
            return;
        case MonitorLook::darkYellow: {
            const uint32_t brown = rgbiColour(6), darkYellow = 0xAAAA00;
            std::replace(out.begin(), out.end(), brown, darkYellow);
            return;
        }
        case MonitorLook::green:
        case MonitorLook::amber: {
            const uint32_t phosphor = look == MonitorLook::green ? greenPhosphor : amberPhosphor;
            for (uint32_t& p : out) p = scaled(phosphor, lumaOf(p));
            return;
        }
        case MonitorLook::composite:
            break;
    }
    // Tested before the mode, so a cleared burst turns every mode grey, not only the 640-pixel
    // one.
    if (video.modeControl & 0x04) {
        for (uint32_t& p : out) p = grey(lumaOf(p));
        return;
    }
    if (!compositeArtifacts(video)) return;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // All four levels are read before the fill overwrites them. If the width is no multiple of
        // four, the last pixels of a row keep their RGBI colours.
        for (int x = 0; x + 4 <= width; x += 4) {
            const int levels[4] = {lumaOf(row[x]), lumaOf(row[x + 1]), lumaOf(row[x + 2]),
                                   lumaOf(row[x + 3])};
            std::fill(row + x, row + x + 4, compositeColour(levels));
        }
    }
}

// Frame row y lands in rows 2y and 2y + 1. `frame` must not lie inside `out`, since the resize may
// move its storage.
void withScanlines(const uint32_t* frame, int width, int height, std::vector<uint32_t>& out) {
    const auto w = static_cast<size_t>(width);
    out.resize(w * 2 * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const uint32_t* src = frame + y * w;
        std::copy(src, src + w, out.begin() + static_cast<std::ptrdiff_t>(2 * y * w));
        std::transform(src, src + w, out.begin() + static_cast<std::ptrdiff_t>((2 * y + 1) * w),
                       halfBrightness);
    }
}

}  // namespace korv
