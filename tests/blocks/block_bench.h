#pragma once
// A program in a graphics mode with drive C: in a fresh folder (made current, the start
// directory), the extensions of the block and font files set, and keys typed one a wait.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pcbasic.h"
#include "ui/cursor_fixture.h"

namespace korv::testing {

struct BlockBench : CursorBench {
    std::filesystem::path dir;

    explicit BlockBench(int mode = 1) : CursorBench(mode) {
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() /
              ("korv-blocks-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        machine.dos.mapDrive('C', dir);
        machine.dos.selectDrive('C');
        p.start.startDrive = "C:";
        p.start.startDir = "";
        auto& ext = p.msg.fileExt;
        ext[2] = "PIC";
        ext[3] = "BLK";
        ext[4] = "FNT";
        ext[6] = "BLK";
        ext[7] = "DOC";
        ext[14] = "BAS";
        p.units.coordinatesOff = 1;
    }
    ~BlockBench() { std::filesystem::remove_all(dir); }

    // Each character typed at its own wait.
    void type(const std::string& text) {
        for (char c : text) host.onWait.push_back({std::string(1, c)});
    }
    void key(const std::string& k) { host.onWait.push_back({k}); }

    Bytes file(const std::string& name) const { return readFileBytes(dir / name); }
    void writeFile(const std::string& name, const Bytes& bytes) const {
        std::ofstream f(dir / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    void writeFile(const std::string& name, const std::string& text) const {
        writeFile(name, Bytes(text.begin(), text.end()));
    }

    // The current block set by hand: its header and the words after it.
    void setBlock(int widthBits, int heightRows, const std::vector<int16_t>& data) {
        ImageArray& b = p.images.blockImage;
        b.assign(8193, 0);
        b[0] = static_cast<int16_t>(widthBits);
        b[1] = static_cast<int16_t>(heightRows);
        for (size_t i = 0; i < data.size(); ++i) b[2 + i] = data[i];
        p.pen.blockWidth = static_cast<Int>(widthBits);
        p.pen.blockHeight = static_cast<Int>(heightRows);
    }
};

inline Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace korv::testing
