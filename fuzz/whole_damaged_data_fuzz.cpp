// The whole program, started headless on a home whose data files are the shipped ones
// except one, which is damaged: the first byte of the input chooses which (message file,
// help file, configuration, pattern strip, tile sheet), the rest is its content.  A fixed
// key script then opens the help, the fill commands and the set-up.  The program ends by
// its own way out or when the keys run out; a run-time error nothing handled, a crash
// or a sanitizer report is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/clock_text.h"
#include "core/program_root.h"
#include "headless/headless_host.h"
#include "headless/key_script.h"
#include "machine/machine.h"
#include "program/program.h"
#include "ui/exit_path.h"

namespace {

namespace fs = std::filesystem;

const char* const damageable[] = {"C/VANTORL.TXT", "C/VANTORL.HLP", "C/VANTORL.CFG",
                                  "B/PATTERNS.IMG", "B/TILES1.TIL"};

// The configuration a set-up screen saved with its defaults (as in the configuration
// target's corpus), so that the undamaged runs do not stop at the set-up screen.
const char* const savedConfiguration = "1,\"B:\",10,\"B:\",0,1,0,0,0,2,8,5,\"V\",5,0\r\n\x1a";

const char* const script =
    "n ? PgDn PgDn Esc Esc F5 p Enter Enter Esc F5 Alt-P 3 Enter Enter Esc "
    "F5 f Enter Enter Right Enter Esc Space 3 Enter Esc Ctrl-S Esc F1 Esc h q Esc";

void copyFile(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const fs::path home =
        fs::temp_directory_path() / ("korv-fuzz-whole-" + std::to_string(::getpid()));
    const fs::path shipped = KORV_DATA_DIR;
    fs::remove_all(home);
    fs::create_directories(home / "A");
    fs::create_directories(home / "B");
    fs::create_directories(home / "C");
    for (const char* name : {"VANTORL.TXT", "VANTORL.HLP"})
        copyFile(shipped / name, home / "C" / name);
    for (const char* name : {"PATTERNS.IMG", "TILES1.TIL"})
        copyFile(shipped / name, home / "B" / name);
    std::ofstream(home / "C" / "VANTORL.CFG", std::ios::binary) << savedConfiguration;
    std::ofstream(home / damageable[data[0] % 5], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    korv::HeadlessHost host(korv::parseKeyScript(script), *korv::parseClock("01-01-1990 12:00:00"));
    korv::Machine machine(host);
    for (char d : {'A', 'B', 'C'}) machine.dos.mapDrive(d, home / std::string(1, d));
    machine.dos.selectDrive('C');
    korv::Program program = korv::makeProgram(machine);
    // A run-time error that nothing in the program handled is a finding.
    if (korv::runProgram(program).kind == korv::RunEnd::Kind::runtimeError) std::abort();
    return 0;
}
