#pragma once
// How the window shows the rendered picture: the monitor a user sets in front of the
// emulated PC.  View only: a look changes the colours of the rendered frame, never video
// memory, and the RGBI look without scanlines is the renderer's frame unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korv {

class VideoMemory;

enum class MonitorLook {
    rgbi,        // the RGBI colour monitor: colour 6 brown, as the renderer draws it
    darkYellow,  // an RGBI monitor without the brown circuit: colour 6 dark yellow AA AA 00
    green,       // green-phosphor monochrome monitor on the composite output
    amber,       // amber-phosphor monochrome monitor on the composite output
    composite,   // colour composite monitor: artifact colours in the 640-pixel mode
};

constexpr int monitorLookCount = 5;

// The look's name on the command line and in the settings file: rgbi, dark-yellow,
// green, amber, composite.
const char* monitorLookName(MonitorLook look);
std::optional<MonitorLook> monitorLookNamed(const std::string& name);
// The names, comma-separated, for messages and help.
std::string monitorLookNames();
MonitorLook nextMonitorLook(MonitorLook look);

// The phosphor colours of the monochrome looks (white on that monitor), 0x00RRGGBB.
constexpr uint32_t greenPhosphor = 0x33FF33;
constexpr uint32_t amberPhosphor = 0xFFB000;

// The brightness (luma, 0..255) of a 0x00RRGGBB colour: 0.299 R + 0.587 G + 0.114 B,
// rounded.  A monochrome monitor on the composite output shows this level.
int lumaOf(uint32_t rgb);

// The colour a colour composite monitor shows for one colour clock of four hdots whose
// brightness levels (0..255, luma) are `levels`, left to right.  The model: the signal
// of each hdot is its level; luma Y is the average of the four, and the chroma is the
// signal's first harmonic at the colour subcarrier (one period per four hdots), read
// against the colour burst with the first hdot at phase 0: I = (s0 - s2) / 2,
// Q = (s1 - s3) / 2 (levels as 0..1).  YIQ goes to RGB with the NTSC matrix
// R = Y + 0.956 I + 0.621 Q, G = Y - 0.272 I - 0.647 Q, B = Y - 1.106 I + 1.703 Q,
// each clipped to 0..1 and rounded to 0..255.
uint32_t compositeColour(const int levels[4]);

// Whether the composite look shows artifact colours for these registers: the
// 640-pixel graphics mode (3D8h bits 1 and 4) with the colour burst on (bit 2 clear).
bool compositeArtifacts(const VideoMemory& video);

// The frame rendered from `video` (width x height pixels 0x00RRGGBB, row by row) as the
// look shows it, into `out` (resized to width x height).  In the composite look the
// colour clocks start at frame column 0 (the renderer's border and its sideways moves
// are whole characters, multiples of four hdots).  Outside the 640-pixel mode the
// composite look shows the RGBI colours, and with the colour burst off (3D8h bit 2 set)
// it shows the grey levels, as such a monitor does.
void applyMonitorLook(MonitorLook look, const VideoMemory& video, const uint32_t* frame, int width,
                      int height, std::vector<uint32_t>& out);

// A colour at half brightness: each channel halved (rounded down).
constexpr uint32_t halfBrightness(uint32_t rgb) {
    return (rgb >> 1) & 0x7F7F7F;
}

// The frame with scanlines, for snapshots: every row twice (as PngAspect::doubledRows),
// the second copy at half brightness; `out` is width x 2 * height.
void withScanlines(const uint32_t* frame, int width, int height, std::vector<uint32_t>& out);

}  // namespace korv
