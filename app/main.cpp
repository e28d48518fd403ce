// korvantelix: the command line, the host, the home folders, and the run.
#include <unistd.h>

#include <algorithm>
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

#include "common/monitor_look.h"
#include "common/png_writer.h"
#include "common/window_close.h"
#include "common/window_settings.h"
#include "console/clock_text.h"
#include "convert/convert_command.h"
#include "convert/picture_png.h"
#include "core/program_root.h"
#include "core/startup.h"
#include "data_dir.h"
#include "devices/paper.h"
#include "headless/headless_host.h"
#include "home.h"
#include "key_test.h"
#include "machine/machine.h"
#include "options.h"
#include "printer_pdf.h"
#include "program/program.h"
#include "recovery.h"
#include "render/renderer.h"
#include "store/history_file.h"
#include "store/picture_file.h"
#ifdef KORV_HAVE_SDL
#include "sdl/sdl_host.h"
#include "window_drop.h"
#include "window_link.h"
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

// Where F12 puts its pictures: the desktop's pictures folder, else ~/Pictures, else the
// program's home.
std::filesystem::path picturesFolder(const Options& o) {
    if (setInEnvironment("XDG_PICTURES_DIR")) return std::getenv("XDG_PICTURES_DIR");
    if (setInEnvironment("HOME")) {
        std::filesystem::path p = std::filesystem::path(std::getenv("HOME")) / "Pictures";
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) return p;
    }
    return homeDirectory(o.home);
}

// The host keys the user remapped, read from the remap file when there is one.
std::map<std::string, std::string> keyRemap() {
    std::ifstream in(keyRemapPath(), std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return readKeyRemap(text.str(), std::cerr);
}

SdlOptions windowOptions(const Options& o) {
    SdlOptions window;
    window.remap = keyRemap();
    // The look from the window settings file, unless the command line chose one; a change
    // made with the window's keys is written back.
    WindowSettings settings = readWindowSettings(windowSettingsPath(), std::cerr);
    if (!o.monitor.empty()) settings.look = *monitorLookNamed(o.monitor);
    if (o.scanlines) settings.scanlines = *o.scanlines;
    window.look = settings.look;
    window.scanlines = settings.scanlines;
    window.onLookChanged = [](MonitorLook look, bool scanlines) {
        writeWindowSettings(windowSettingsPath(), WindowSettings{look, scanlines}, std::cerr);
    };
    window.fullscreen = o.fullscreen;
    window.mouseCapture = o.mouseCapture;
    window.scaleMode = o.scale == "sharp" ? ScaleMode::sharp
                       : o.scale == "fit" ? ScaleMode::fit
                                          : ScaleMode::automatic;
    window.screenshotDir = picturesFolder(o).string();
    window.writePicture = [](const VideoMemory& video, const std::string& path) {
        std::array<uint8_t, 16384> bytes;
        std::copy(video.bytes.begin(), video.bytes.end(), bytes.begin());
        convert::writePicturePng(path, bytes, convert::paletteOfRegisters(video),
                                 convert::ownPixels);
    };
    return window;
}

// The key test: a text screen listing the keys as they come; closing the window ends it.
struct KeyTestSink : InputSink {
    void keyPressed(const std::string&) override {}
    void keyFlagsChanged(uint8_t) override {}
    void mouseMoved(int, int) override {}
    void mouseButtons(int) override {}
    void stickMoved(int, int) override {}
    void triggerChanged(int, bool) override {}
};

int keyTestWindow(const Options& o) {
    SdlOptions window = windowOptions(o);
    std::vector<std::string> lines;
    window.onKey = [&](const KeyReport& r) {
        lines.push_back(keyTestLine(r.hostKey, r.biosText, r.token));
        if (lines.size() > 20) lines.erase(lines.begin());
    };
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>(window);
    } catch (const std::runtime_error& e) {
        throw Failure{exitError, std::string("cannot open the window: ") + e.what()};
    }
    VideoMemory screen;
    screen.setMode(0);
    KeyTestSink sink;
    auto show = [&](int row, const std::string& text, uint8_t attr) {
        for (int c = 0; c < 80; ++c) {
            screen.textChar(row, c) = static_cast<uint8_t>(
                c < static_cast<int>(text.size()) ? text[static_cast<size_t>(c)] : ' ');
            screen.textAttr(row, c) = attr;
        }
    };
    do {
        show(0, "KORVANTELIX key test: press keys; close the window to end", 0x1F);
        show(2, "host key                codes         key-script name", 0x0E);
        for (size_t i = 0; i < 20; ++i)
            show(3 + static_cast<int>(i), i < lines.size() ? lines[i] : "", 0x07);
        show(24, "remap file: " + keyRemapPath().string(), 0x08);
        host->present(screen);
    } while (host->pump(sink, true));
    return exitDone;
}

// The window's hooks into the program: the title, the close question, the pointing
// mouse and files dropped on the window.
void connectWindow(SdlHost& window, Program& program) {
    const std::string home = setInEnvironment("HOME") ? std::getenv("HOME") : "";
    ProgramHooks hooks;
    hooks.title = [&program] { return pictureTitle(program); };
    hooks.saves = [&program] { return static_cast<int>(program.picture.pictureSaves); };
    hooks.savedMessage = [&program, home] { return pictureSavedMessage(program, home); };
    hooks.unsaved = [&program] { return program.picture.unsavedChanges; };
    hooks.save = [&program](std::string& error) { return saveForClose(program, error); };
    hooks.aim = [&program] { return cursorAim(program); };
    hooks.dropped = [&program](const std::string& path) {
        // The current data drive's folder.
        const std::string drive = program.start.dataPath.substr(0, 1);  // "B" of "B:"
        std::filesystem::path dir;
        try {
            dir = program.machine.dos.resolve(program.start.dataPath, NameUse::directory).hostDir;
        } catch (const RuntimeError&) {
            return std::filesystem::path(path).filename().string() +
                   " not imported: the data drive is not there";
        }
        return importDropped(path, dir, drive.empty() ? 'B' : drive[0]);
    };
    window.setProgramHooks(std::move(hooks));
}

void showInWindow(const Options& o, const std::string& message) {
    if (o.headless || o.keyTest) return;
    if (!setInEnvironment("DISPLAY") && !setInEnvironment("WAYLAND_DISPLAY")) return;
    showMessageBox("KORVANTELIX", "KORVANTELIX cannot go on:\n" + message, true);
}

std::unique_ptr<Host> windowHost(const Options& o) {
    SdlOptions window = windowOptions(o);
    // Without a display SDL falls back to drivers that show nothing (or take over the
    // console); SDL_VIDEODRIVER still lets a user choose one of those on purpose.
    if (!setInEnvironment("DISPLAY") && !setInEnvironment("WAYLAND_DISPLAY") &&
        !setInEnvironment("SDL_VIDEODRIVER"))
        throw Failure{exitError,
                      "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not "
                      "set)\n(without a display, run with --headless --keys SCRIPT)"};
    try {
        return std::make_unique<SdlHost>(window);
    } catch (const std::runtime_error& e) {
        throw Failure{exitError, std::string("cannot open the window: ") + e.what() +
                                     "\n(without a display, run with --headless --keys SCRIPT)"};
    }
}
#else
void showInWindow(const Options&, const std::string&) {}

int keyTestWindow(const Options&) {
    throw Failure{exitError, "this build has no window host for the key test"};
}

std::unique_ptr<Host> windowHost(const Options&) {
    throw Failure{exitError, "this build has no window host; run with --headless --keys SCRIPT"};
}
#endif

// Maps the drives and sets the machine up as the options say; returns the start
// directory's host folder.
std::filesystem::path setUpMachine(Machine& m, const Options& o) {
    std::map<char, std::filesystem::path> drives;
    try {
        drives = prepareDrives(homeDirectory(o.home), o.drives, dataDirectory(), o.home.empty());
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
    if (!o.printerPages.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.printerPages, ec);
        if (ec) throw Failure{exitError, "cannot make " + o.printerPages + ": " + ec.message()};
        if (o.printer.empty()) {
            const std::filesystem::path bytes =
                std::filesystem::path(o.printerPages) / "printer.bin";
            std::filesystem::remove(bytes, ec);
            m.printer.setOutput(bytes);
        }
    }
    if (o.tail) m.commandTail = *o.tail;
    m.mouse.setInstalled(!o.headless);  // the window host has a mouse; a key script has none
    return drives['C'];
}

void writeFile(const std::string& path, const uint8_t* bytes, size_t count) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    if (!out.flush()) throw Failure{exitError, "cannot write " + path};
}

// The printer's bytes of the whole run on paper: one PNG a page, white paper, dark ink,
// and all the pages as one PDF of vector dots beside them.
void writePrinterPages(const Machine& m, const Options& o) {
    std::ifstream in(m.printer.output(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Paper paper;
    paper.feed(bytes);
    int n = 0;
    for (const PaperPage& page : paper.pages()) {
        std::vector<uint32_t> rgb(page.ink.size());
        std::transform(page.ink.begin(), page.ink.end(), rgb.begin(),
                       [](uint8_t ink) { return ink ? 0x202030u : 0xFFFFFFu; });
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", ++n);
        try {
            writePng((std::filesystem::path(o.printerPages) / name).string(), page.width,
                     page.height, rgb.data());
        } catch (const std::runtime_error& e) {
            throw Failure{exitError, e.what()};
        }
    }
    try {
        if (n > 0)
            writePrinterPdf((std::filesystem::path(o.printerPages) / "pages.pdf").string(),
                            paper.pages());
    } catch (const std::runtime_error& e) {
        throw Failure{exitError, e.what()};
    }
}

// The snapshots the command line asked for, of the picture as the run left it.
void writeSnapshots(Machine& m, const Options& o) {
    if (!o.printerPages.empty()) writePrinterPages(m, o);
    if (!o.dumpVideo.empty()) writeFile(o.dumpVideo, m.video.bytes.data(), m.video.bytes.size());
    if (!o.screenshot.empty()) {
        Renderer renderer(false);
        // The monitor look of the command line (never the window settings file's, so a
        // run's snapshot does not depend on the desktop it ran on).
        std::vector<uint32_t> frame = renderer.render(m.video);
        if (!o.monitor.empty()) {
            std::vector<uint32_t> looked;
            applyMonitorLook(*monitorLookNamed(o.monitor), m.video, frame.data(), renderer.width(),
                             renderer.height(), looked);
            frame.swap(looked);
        }
        try {
            if (o.scanlines.value_or(false)) {
                std::vector<uint32_t> lined;
                withScanlines(frame.data(), renderer.width(), renderer.height(), lined);
                writePng(o.screenshot, renderer.width(), renderer.height() * 2, lined.data());
            } else {
                writePng(o.screenshot, renderer.width(), renderer.height(), frame.data(),
                         PngAspect::doubledRows);
            }
        } catch (const std::runtime_error& e) {
            throw Failure{exitError, e.what()};
        }
    }
}

// The window was closed before the program's own way out.  After the close question
// (saved, or not saved on purpose) or with nothing unsaved the program just ends; a
// close that could not be asked about keeps the picture.
int windowClosed(Program& program, const std::filesystem::path& startDir, CloseKind kind) {
    const std::filesystem::path file = recoveryPicturePath(startDir);
    // The program's own backup picture first (the w key opens it again), then the
    // recovery picture that the next start points to.
    closingBackup(program);
    if (kind == CloseKind::clean || kind == CloseKind::saved || kind == CloseKind::discarded)
        return exitDone;
    try {
        if (!writeRecoveryPicture(program, file)) return exitDone;
    } catch (const std::exception& e) {
        throw Failure{exitError, e.what()};
    }
    std::cerr << "korvantelix: the window was closed; the picture is kept in " << file.string()
              << "\n";
    return exitError;
}

int run(const Options& o) {
    std::unique_ptr<Host> host = o.headless ? headlessHost(o) : windowHost(o);
    Machine machine(*host);
    const std::filesystem::path startDir = setUpMachine(machine, o);
#ifdef KORV_HAVE_SDL
    if (auto* w = dynamic_cast<SdlHost*>(host.get()))
        w->setMouseWanted([&machine] { return machine.mouse.read(); });
#endif
    CloseKind (*closeKindOf)(Host*) = [](Host*) { return CloseKind::unasked; };
#ifdef KORV_HAVE_SDL
    closeKindOf = [](Host* h) {
        auto* w = dynamic_cast<SdlHost*>(h);
        return w ? w->closeKind() : CloseKind::unasked;
    };
#endif
    if (auto* h = dynamic_cast<HeadlessHost*>(host.get())) {
        machine.mouse.setInstalled(h->usesMouse());
        h->plugDevices(machine);
    }
    if (!o.headless) reportRecoveryPicture(recoveryPicturePath(startDir), std::cerr);
    Program program = makeProgram(machine);
    program.start.firstRunDefaults = o.defaults;
    if (o.undoMemory) program.history.limitBytes = static_cast<size_t>(*o.undoMemory) << 20;
#ifdef KORV_HAVE_SDL
    if (auto* w = dynamic_cast<SdlHost*>(host.get())) connectWindow(*w, program);
#endif
    const RunEnd end = runProgram(program);
    int code = exitDone;
    switch (end.kind) {
        case RunEnd::Kind::startFailed: {
            // start-up could not go on (the message file): the reason goes to standard error,
            // with the way to get the shipped file back
            std::string why = end.message;
            if (why.find("the message file") != std::string::npos)
                why +=
                    "\nkorvantelix: to put the shipped message file back, run once: korvantelix "
                    "--reseed" +
                    std::string(o.home.empty() ? "" : " --home " + o.home) +
                    " (the file there now is kept)";
            throw Failure{exitError, why};
        }
        case RunEnd::Kind::exited:
            // the program ended through its own way out (Alt-E: its batch file to be run)
            code = end.code;
            break;
        case RunEnd::Kind::hostQuit:
            // the script ran out (a normal end), or the window was closed
            if (!o.headless) return windowClosed(program, startDir, closeKindOf(host.get()));
            break;
        case RunEnd::Kind::runtimeError:
            // an error that nothing in the program handled
            writeHistoryFile(program);
            writeSnapshots(machine, o);
            throw Failure{exitError, "run-time error " + std::to_string(end.code)};
    }
    writeHistoryFile(program);  // the undo history for the next start
    writeSnapshots(machine, o);
    return code;
}

// --reseed: the shipped files put back (see reseedHome).  On a terminal each edited file is
// asked about; without one (a script, the desktop) every one is put back, its copy kept.
int reseed(const Options& o) {
    const bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
    const std::filesystem::path home = homeDirectory(o.home);
    if (!terminal)
        std::cout << "korvantelix: putting the shipped files back into " << home.string()
                  << "; an edited one is kept in " << (home / "replaced").string() << "\n";
    const ReseedQuestion ask = [terminal](const std::string& question) {
        if (!terminal) return true;
        std::cout << question << " [y/N] " << std::flush;
        std::string answer;
        std::getline(std::cin, answer);
        return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
    };
    try {
        const std::vector<std::string> said = reseedHome(home, o.drives, dataDirectory(), ask);
        for (const std::string& line : said) std::cout << line << "\n";
        if (said.empty()) std::cout << "korvantelix: the shipped files are all as shipped\n";
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "korvantelix: " << e.what() << "\n";
        return exitError;
    }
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
    if (o.keyTest) {
        try {
            return keyTestWindow(o);
        } catch (const Failure& f) {
            std::cerr << "korvantelix: " << f.message << "\n";
            return f.code;
        }
    }
    if (o.version) {
        std::cout << "korvantelix " << KORV_VERSION << "\n";
        return exitDone;
    }
    if (o.reseed) return reseed(o);
    try {
        return run(o);
    } catch (const Failure& f) {
        std::cerr << "korvantelix: " << f.message << "\n";
        // Started from the desktop there is no standard error to read: a box says it too.
        showInWindow(o, f.message);
        return f.code;
    }
}

}  // namespace
}  // namespace korv

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "convert")
        return korv::convert::convertCommand({args.begin() + 1, args.end()});
    return korv::mainWithArgs(args);
}
