// korvantelix: the command line, the host, the home folders, and the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/png_writer.h"
#include "console/clock_text.h"
#include "core/main_loop.h"
#include "program/program.h"
#include "core/startup.h"
#include "headless/headless_host.h"
#include "home.h"
#include "machine/machine.h"
#include "options.h"
#include "render/renderer.h"
#ifdef KORV_HAVE_SDL
#include "sdl/sdl_host.h"
#endif

namespace korv {
namespace {

constexpr int exitDone = 0;
constexpr int exitError = 1;
constexpr int exitUsage = 2;

// The headless clock starts here unless --clock says otherwise.
constexpr const char* defaultClock = "01-01-1990 12:00:00";

struct Failure {
    int code;
    std::string message;
};

std::string readScript(const std::string& path) {
    if (path.empty()) return "";
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{exitError, "cannot read key script " + path};
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<Host> headlessHost(const Options& o) {
    std::vector<KeyGroup> script;
    try {
        script = parseKeyScript(readScript(o.keys));
    } catch (const ScriptError& e) {
        throw Failure{exitUsage, (o.keys == "-" ? "standard input" : o.keys) + ": " + e.what()};
    }
    auto host = std::make_unique<HeadlessHost>(std::move(script),
                                               o.clock.value_or(*parseClock(defaultClock)));
    if (o.watchdog) host->startWatchdog(o.watchdog);
    return host;
}

#ifdef KORV_HAVE_SDL
bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::unique_ptr<Host> windowHost() {
    // Without a display SDL falls back to drivers that show nothing (or take over the
    // console); SDL_VIDEODRIVER still lets a user choose one of those on purpose.
    if (!setInEnvironment("DISPLAY") && !setInEnvironment("WAYLAND_DISPLAY") &&
        !setInEnvironment("SDL_VIDEODRIVER"))
        throw Failure{exitError,
                      "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not "
                      "set)\n(without a display, run with --headless --keys SCRIPT)"};
    try {
        return std::make_unique<SdlHost>();
    } catch (const std::runtime_error& e) {
        throw Failure{exitError, std::string("cannot open the window: ") + e.what() +
                                     "\n(without a display, run with --headless --keys SCRIPT)"};
    }
}
#else
std::unique_ptr<Host> windowHost() {
    throw Failure{exitError, "this build has no window host; run with --headless --keys SCRIPT"};
}
#endif

void setUpMachine(Machine& m, const Options& o) {
    std::map<char, std::filesystem::path> drives;
    try {
        drives = prepareDrives(homeDirectory(o.home), o.drives, KORV_DATA_DIR);
    } catch (const std::filesystem::filesystem_error& e) {
        throw Failure{exitError, e.what()};
    }
    for (const auto& [letter, dir] : drives)
        if (!m.dos.mapDrive(letter, dir))
            throw Failure{exitError,
                          "drive " + std::string(1, letter) + ": cannot use " + dir.string()};
    if (o.seed) m.random.randomize(*o.seed);
    if (!o.printer.empty()) {
        // The printer file is made at the first byte printed; a folder that is not there
        // would only fail then, in the middle of a print, so it is refused now.
        const std::filesystem::path printer = std::filesystem::absolute(o.printer);
        std::error_code ec;
        if (!std::filesystem::is_directory(printer.parent_path(), ec))
            throw Failure{exitUsage, "--printer " + o.printer + ": the folder " +
                                         printer.parent_path().string() + " does not exist"};
        if (std::filesystem::is_directory(printer, ec))
            throw Failure{exitUsage, "--printer " + o.printer + ": is a folder, not a file"};
        m.printer.setOutput(printer);
    }
    if (o.tail) m.commandTail = *o.tail;
    m.mouse.setInstalled(!o.headless);  // the window host has a mouse; a key script has none
}

void writeFile(const std::string& path, const uint8_t* bytes, size_t count) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    if (!out.flush()) throw Failure{exitError, "cannot write " + path};
}

// The snapshots the command line asked for, of the picture as the run left it.
void writeSnapshots(Machine& m, const Options& o) {
    if (!o.dumpVideo.empty()) writeFile(o.dumpVideo, m.video.bytes.data(), m.video.bytes.size());
    if (!o.screenshot.empty()) {
        Renderer renderer(false);
        const std::vector<uint32_t>& frame = renderer.render(m.video);
        try {
            writePng(o.screenshot, renderer.width(), renderer.height(), frame.data(),
                     PngAspect::doubledRows);
        } catch (const std::runtime_error& e) {
            throw Failure{exitError, e.what()};
        }
    }
}

// The program from its start-up to its end.
void runProgram(Machine& machine) {
    Program program(machine);
    Stage start = startUp(program);
    mainLoop(program, start);
}

int run(const Options& o) {
    std::unique_ptr<Host> host = o.headless ? headlessHost(o) : windowHost();
    Machine machine(*host);
    setUpMachine(machine, o);
    try {
        runProgram(machine);
    } catch (const StartFailure& f) {
        // start-up could not go on (the message file): the reason goes to standard error
        throw Failure{exitError, f.message};
    } catch (const ProgramExit&) {
        // the program ended through its own way out
    } catch (const HostQuit&) {
        // the script ran out, or the window was closed: the run ends normally
    } catch (const RuntimeError& e) {
        // an error that nothing in the program handled
        writeSnapshots(machine, o);
        throw Failure{exitError, "run-time error " + std::to_string(e.code)};
    }
    writeSnapshots(machine, o);
    return exitDone;
}

int mainWithArgs(const std::vector<std::string>& args) {
    Options o;
    try {
        o = parseOptions(args);
    } catch (const UsageError& e) {
        std::cerr << "korvantelix: " << e.what() << "\nTry 'korvantelix --help' for more.\n";
        return exitUsage;
    }
    if (o.help) {
        std::cout << usageText;
        return exitDone;
    }
    if (o.version) {
        std::cout << "korvantelix " << KORV_VERSION << "\n";
        return exitDone;
    }
    try {
        return run(o);
    } catch (const Failure& f) {
        std::cerr << "korvantelix: " << f.message << "\n";
        return f.code;
    }
}

}  // namespace
}  // namespace korv

int main(int argc, char** argv) {
    return korv::mainWithArgs(std::vector<std::string>(argv + 1, argv + argc));
}
