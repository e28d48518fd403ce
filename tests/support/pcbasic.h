#pragma once
// Runs a program in the reference BASIC interpreter (python3-pcbasic) and returns the
// files it wrote, so tests can compare our services with it byte for byte.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace korv::testing {

using Bytes = std::vector<uint8_t>;

inline bool pcbasicAvailable() {
#ifdef KORV_PCBASIC
    return std::string(KORV_PCBASIC).size() > 0 && std::filesystem::exists(KORV_PCBASIC);
#else
    return false;
#endif
}

inline Bytes readFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Runs `program` (BASIC lines without the final SYSTEM, which is added) in a fresh
// directory with `inputs` placed there first, and returns every file found there
// afterwards (names upper-case as the interpreter writes them).  Empty map on failure.
inline std::map<std::string, Bytes> runPcbasicUncached(const std::string& program,
                                                       const std::map<std::string, Bytes>& inputs) {
    namespace fs = std::filesystem;
    std::map<std::string, Bytes> out;
    if (!pcbasicAvailable()) return out;
    static int serial = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("korv-pcbasic-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : inputs) {
        std::ofstream f(dir / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    {
        std::ofstream f(dir / "PROG.BAS", std::ios::binary);
        f << program;
        if (!program.empty() && program.back() != '\n') f << "\n";
        f << "65000 SYSTEM\n";
    }
    // Each run gets its own settings folders: runs started side by side on a fresh machine
    // would otherwise all create the interpreter's first settings file at once.
    std::string cmd = "cd '" + dir.string() +
                      "' && XDG_CONFIG_HOME=.xdg-config XDG_DATA_HOME=.xdg-data" +
                      " timeout -s KILL 120 " + std::string(KORV_PCBASIC) +
                      " -n PROG.BAS --interface=none >pcbasic.log 2>&1";
    if (std::system(cmd.c_str()) == 0) {
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n == "PROG.BAS" || n == "pcbasic.log" || n.starts_with(".xdg-") || inputs.count(n))
                continue;
            out[n] = readFileBytes(e.path());
        }
    }
    fs::remove_all(dir);
    return out;
}

// The interpreter's files for the same program, inputs and interpreter are the same, so
// a run is kept in a cache folder shared by every test process (each test case runs in a
// process of its own, and a suite's cases often share one long reference program).
// The first process to need a program takes its lock and runs it; the others wait for
// it and read its files.  KORV_PCBASIC_CACHE names the folder; the default lies in the
// temporary folder.
inline std::map<std::string, Bytes> runPcbasic(const std::string& program,
                                               const std::map<std::string, Bytes>& inputs = {}) {
    namespace fs = std::filesystem;
    if (!pcbasicAvailable()) return {};
    uint64_t key = 14695981039346656037ull;  // FNV-1a over everything the run depends on
    auto mix = [&](const std::string& text) {
        for (unsigned char c : text + '\0') key = (key ^ c) * 1099511628211ull;
    };
    std::error_code ec;
    mix(program);
    for (const auto& [name, bytes] : inputs) mix(name + std::string(bytes.begin(), bytes.end()));
    mix(KORV_PCBASIC);
    mix(std::to_string(fs::last_write_time(KORV_PCBASIC, ec).time_since_epoch().count()));
    const char* setting = std::getenv("KORV_PCBASIC_CACHE");
    const fs::path cache =
        setting && *setting ? fs::path(setting) : fs::temp_directory_path() / "korv-pcbasic-cache";
    fs::create_directories(cache, ec);
    const fs::path entry = cache / std::to_string(key);
    auto cached = [&]() {
        std::map<std::string, Bytes> out;
        for (const auto& e : fs::directory_iterator(entry, ec))
            out[e.path().filename().string()] = readFileBytes(e.path());
        return out;
    };
    if (fs::is_directory(entry, ec)) return cached();
    const int lock = ::open((entry.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    std::map<std::string, Bytes> out;
    if (fs::is_directory(entry, ec)) {
        out = cached();
    } else {
        out = runPcbasicUncached(program, inputs);
        if (!out.empty()) {  // a failed run is not kept: the next test tries again
            const fs::path part = entry.string() + ".part-" + std::to_string(::getpid());
            fs::remove_all(part, ec);
            fs::create_directories(part, ec);
            for (const auto& [name, bytes] : out) {
                std::ofstream f(part / name, std::ios::binary);
                f.write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
            }
            fs::rename(part, entry, ec);
            if (ec) fs::remove_all(part, ec);
        }
    }
    if (lock >= 0) ::close(lock);
    return out;
}

// The 16,384 bytes of video memory from a BSAVE "NAME",0,16384 file (header stripped).
inline Bytes videoFromBsave(const Bytes& file) {
    if (file.size() < 7 + 16384) return {};
    return Bytes(file.begin() + 7, file.begin() + 7 + 16384);
}

}  // namespace korv::testing
