#pragma once
// The reference interpreter with --soft-linefeed: without it, it reads a lone LF in a
// disk file as a line end (a convenience for host text files), where the original
// run time keeps LF as an ordinary character.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/pcbasic.h"

namespace korv::testing {

inline std::map<std::string, Bytes> runPcbasicSoftLinefeed(
    const std::string& program, const std::map<std::string, Bytes>& inputs) {
    namespace fs = std::filesystem;
    std::map<std::string, Bytes> out;
    if (!pcbasicAvailable()) return out;
    fs::path dir = fs::temp_directory_path() / ("korv-files-ref-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : inputs)
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    // The program itself then needs CR LF line ends.
    std::string crlf;
    for (char c : program + "65000 SYSTEM\n")
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(dir / "PROG.BAS", std::ios::binary) << crlf;
    std::string cmd = "cd '" + dir.string() + "' && timeout 60 " + std::string(KORV_PCBASIC) +
                      " -n PROG.BAS --interface=none --soft-linefeed >pcbasic.log 2>&1";
    if (std::system(cmd.c_str()) == 0) {
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n != "PROG.BAS" && n != "pcbasic.log" && !inputs.count(n))
                out[n] = readFileBytes(e.path());
        }
    }
    fs::remove_all(dir);
    return out;
}

}  // namespace korv::testing
