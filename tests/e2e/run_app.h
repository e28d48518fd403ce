#pragma once
// Runs build/korvantelix in a fresh folder with a key script and collects what it left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korv::e2e {

namespace fs = std::filesystem;

struct AppRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

inline fs::path freshDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("korv-e2e-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The configuration a first run's set-up screen saves with the start-up values, put in
// the start directory `c` so that a run there is no first run.
inline void writeStartConfig(const fs::path& c) {
    writeText(c / "VANTORL.CFG", "1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0\r\n");
}

// A fresh folder whose home has the shipped files on C:, as a first run leaves them (a
// help file is there, so start-up takes its normal way and asks the opening question).
inline fs::path programHome(const std::string& name) {
    fs::path dir = freshDir(name);
    fs::path c = dir / "home" / "C";
    fs::create_directories(c);
    fs::copy(KORV_DATA_DIR, c, fs::copy_options::recursive | fs::copy_options::skip_existing);
    if (!fs::exists(c / "VANTORL.HLP")) writeText(c / "VANTORL.HLP", "");
    writeStartConfig(c);
    return dir;
}

// programHome with the pattern strip on the data drive B:, as the fills and the dither
// keys read it.
inline fs::path homeWithPatterns(const std::string& name) {
    fs::path dir = programHome(name);
    fs::create_directories(dir / "home" / "B");
    fs::copy_file(fs::path(KORV_DATA_DIR) / "PATTERNS.IMG", dir / "home" / "B" / "PATTERNS.IMG");
    return dir;
}

// Prompt text n of the shipped message file: the pair "n,text" after the 170 menu lines,
// without the quotes a text with blanks at its ends is stored in; "?" when there is none.
inline std::string shippedPromptText(int n) {
    std::ifstream in(std::string(KORV_DATA_DIR) + "/VANTORL.TXT", std::ios::binary);
    const std::string key = std::to_string(n) + ",";
    int lineNo = 0;
    for (std::string line; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo < 170 || line.rfind(key, 0) != 0) continue;
        std::string text = line.substr(key.size());
        if (text.size() >= 2 && text.front() == '"') text = text.substr(1, text.size() - 2);
        return text;
    }
    return "?";
}

// A pixel of a dumped four-colour screen (16,384 bytes in the interleaved layout).
inline int modeOnePixel(const std::vector<uint8_t>& bytes, int x, int y) {
    uint8_t b = bytes[static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x / 4)];
    return (b >> (6 - 2 * (x % 4))) & 3;
}

using Pixels = std::set<std::pair<int, int>>;

// The drawing area's pixels of colour c of a four-colour dump (any colour but 0 for -1).
inline Pixels litPixels(const std::vector<uint8_t>& bytes, int c = -1) {
    Pixels s;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            const int v = modeOnePixel(bytes, x, y);
            if (c < 0 ? v != 0 : v == c) s.insert({x, y});
        }
    return s;
}

inline std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// `args` is shell text after the program name, run with `dir` as working directory.
inline AppRun runApp(const fs::path& dir, const std::string& args, const std::string& env = "") {
    std::string cmd = "cd '" + dir.string() + "' && " + env + " '" KORV_EXE "' " + args + " 2>&1";
    AppRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A headless run of `script` with its home in the folder; the video memory dumped.
inline AppRun runScript(const fs::path& dir, const std::string& script,
                        const std::string& more = "") {
    writeText(dir / "script.keys", script);
    return runApp(dir, "--headless --keys script.keys --home home --dump-video video.bin " + more);
}

// The opening question answered "n", then `keys`, in the home of `dir`; the video memory
// at the end (zeros, and a failure, when there is no dump).
inline std::vector<uint8_t> videoAfter(const fs::path& dir, const std::string& keys) {
    AppRun r = runScript(dir, "n " + keys + "\n");
    EXPECT_EQ(r.exitCode, 0) << keys << ": " << r.output;
    std::vector<uint8_t> bytes = readBytes(dir / "video.bin");
    if (bytes.size() != 16384) {
        ADD_FAILURE() << keys << ": no video dump";
        bytes.assign(16384, 0);
    }
    return bytes;
}

// Runs "n" (the opening question) and `keys` in `dir`, then compares the drawing area of
// the four-colour screen with want(x, y); the dot cursor at (cursorX, cursorY) is drawn
// over it with XOR.  Reports the first few wrong pixels.
inline void expectPicture(const fs::path& dir, const std::string& keys,
                          const std::function<int(int, int)>& want, int cursorX = 150,
                          int cursorY = 100, const std::string& options = "") {
    AppRun r = runScript(dir, "n " + keys + "\n", options);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<uint8_t> v = readBytes(dir / "video.bin");
    ASSERT_EQ(v.size(), 16384u);
    int wrong = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool cursor = x == cursorX && (y == cursorY || y == cursorY + 1);
            const int expected = cursor ? want(x, y) ^ 3 : want(x, y);
            if (modeOnePixel(v, x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << dir.filename() << ": pixel " << x << "," << y << " is "
                              << modeOnePixel(v, x, y) << ", want " << expected;
        }
    EXPECT_EQ(wrong, 0) << dir.filename();
}

}  // namespace korv::e2e
