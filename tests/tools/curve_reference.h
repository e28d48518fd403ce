#pragma once
// The circle group's tests: a program in a graphics mode with a clean reference copy, and
// the same figure drawn by the reference BASIC interpreter for comparison.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "ui/cursor_fixture.h"

namespace korv::testing {

// A number as BASIC text that reads back as the same single.
inline std::string basicNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Video memory after the statements ran in SCREEN `mode` of the reference interpreter.
inline Bytes referenceScreen(int mode, const std::vector<std::string>& statements) {
    std::string program = "10 SCREEN " + std::to_string(mode) + "\n";
    int line = 20;
    for (const std::string& s : statements) program += std::to_string(line++) + " " + s + "\n";
    program += std::to_string(line) + " DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n";
    auto files = runPcbasic(program);
    return files.count("OUT.PIC") ? videoFromBsave(files["OUT.PIC"]) : Bytes{};
}

// The drawing area (rows 0..191: the first 96 rows of each bank) equals the reference's;
// the bottom line, where working messages appear, is left out.
inline void expectSameDrawingArea(const CursorBench& b, const Bytes& want) {
    ASSERT_EQ(want.size(), 16384u) << "the reference interpreter gave no screen";
    int differing = 0, first = -1;
    for (int bank : {0, 0x2000}) {
        for (int i = bank; i < bank + 96 * 80; ++i) {
            if (b.machine.video.bytes[i] != want[i]) {
                if (first < 0) first = i;
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first differing byte at offset " << first;
}

// A bench in `mode` whose reference copy is the empty screen.
struct CurveBench : CursorBench {
    explicit CurveBench(int mode = 1) : CursorBench(mode) { takeReferenceCopy(p); }
};

}  // namespace korv::testing
