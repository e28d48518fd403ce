// The program in a web page: the home's drives in the browser's storage, the browser
// host, the run through the composition root (core/program_root.h); and the functions
// the page calls (keys, layout, files, tests).  The page's key-latency run is
// bench/web_key_latency.cpp.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/key_map.h"
#include "common/picture_import.h"
#include "common/window_settings.h"
#include "common/window_title.h"
#include "convert/picture_blocks.h"
#include "convert/picture_palette.h"
#include "core/program_root.h"
#include "dos/dos_name.h"
#include "files/memory_image.h"
#include "home.h"
#include "key_test.h"
#include "machine/machine.h"
#include "render/renderer.h"
#include "web/web_host.h"
#include "window_link.h"

namespace fs = std::filesystem;

// The home lives in the browser's storage (IndexedDB), loaded before the program starts.
EM_JS(void, korv_mount_home, (const char* path), {
    return Asyncify.handleSleep(function(wakeUp) {
        // A picture link in the address is decoded first (page/korv_link.js).
        Promise.resolve(Module.korvLinkPending).then(function() {
            Module.korvPage.mountHome(UTF8ToString(path), wakeUp, FS, IDBFS);
        });
    });
});
// The picture of a link onto B: once the drives are ready; the command file that opens
// it (the program's command tail), or "".
EM_JS(char*, korv_link_tail, (), {
    var tail = Module.korvLinkImport ? Module.korvLinkImport() : "";
    var size = lengthBytesUTF8(tail) + 1;
    var at = _malloc(size);
    stringToUTF8(tail, at, size);
    return at;
});
EM_JS(void, korv_page_status, (const char* text, int failed),
      { Module.korvPage.status(UTF8ToString(text), failed != 0); });

namespace korv {
namespace {

const fs::path homePath = "/home/korv";
const fs::path shippedData = "/data";  // the packaged data files
// How long the page's title says what a save wrote.
constexpr double titleMessageMillis = 3000;

struct WebApp {
    WebHost host;
    std::unique_ptr<Machine> machine;
    Program* program = nullptr;  // while the program runs
    int savesSeen = 0;
    double messageUntil = 0;
    std::string message;
    std::map<char, fs::path> drives;
};
WebApp* app = nullptr;

void status(const std::string& text, bool failed = false) {
    korv_page_status(text.c_str(), failed);
}

// The host's own settings (the key remap, the monitor look) where the window keeps them,
// under $XDG_CONFIG_HOME, which here is a folder of the stored home.
const fs::path configHome = homePath / "config";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void loadKeyRemap() {
    std::ostringstream errors;
    app->host.setRemap(readKeyRemap(fileText(keyRemapPath()), errors));
    if (!errors.str().empty()) status(errors.str(), true);
}

int run() {
    korv_mount_home(homePath.c_str());
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    try {
        app->drives = prepareDrives(homePath, {}, shippedData);
    } catch (const fs::filesystem_error& e) {
        status(std::string("cannot set up the drives: ") + e.what(), true);
        return 1;
    }
    loadKeyRemap();
    std::ostringstream errors;
    const WindowSettings look = readWindowSettings(windowSettingsPath(), errors);
    app->host.setLook(look.look, look.scanlines);
    app->host.onLookChanged([](MonitorLook l, bool scanlines) {
        std::ostringstream e;
        writeWindowSettings(windowSettingsPath(), WindowSettings{l, scanlines}, e);
    });

    app->machine = std::make_unique<Machine>(app->host);
    Machine& m = *app->machine;
    for (const auto& [letter, dir] : app->drives)
        if (!m.dos.mapDrive(letter, dir)) {
            status("drive " + std::string(1, letter) + ": cannot use " + dir.string(), true);
            return 1;
        }
    m.mouse.setInstalled(true);  // moved by the locked pointer (the page's script)
    if (char* tail = korv_link_tail()) {
        m.commandTail = tail;
        std::free(tail);
    }
    Program program = makeProgram(m);
    app->program = &program;
    app->host.setAim([&program] { return cursorAim(program); });
    const RunEnd end = runProgram(program);
    switch (end.kind) {
        case RunEnd::Kind::startFailed:
            status(end.message, true);
            return 1;
        case RunEnd::Kind::exited:
            status("The program has ended (reload the page to start it again).");
            return end.code;
        case RunEnd::Kind::hostQuit:
            return 0;
        case RunEnd::Kind::runtimeError:
            status("run-time error " + std::to_string(end.code), true);
            return 1;
    }
    return 0;
}

}  // namespace
}  // namespace korv

using namespace korv;

extern "C" {

// A key event of the page (see WebKey); `modifiers` bits: 1 Ctrl, 2 Alt, 4 Shift, 8 Meta,
// 16 Num Lock, 32 Caps Lock, 64 Scroll Lock.  Returns whether the program knows the key
// (the page then keeps the browser from acting on it).
EMSCRIPTEN_KEEPALIVE int korv_key(int down, const char* code, int typed, int modifiers,
                                  double time) {
    WebKey k;
    k.down = down != 0;
    k.usage = usageOfCode(code);
    if (k.usage == 0) return 0;
    k.typed = typed >= 0x20 && typed <= 0x7E ? static_cast<char>(typed) : 0;
    k.ctrl = modifiers & 1;
    k.alt = modifiers & 2;
    k.shift = modifiers & 4;
    k.meta = modifiers & 8;
    k.numLock = modifiers & 16;
    k.capsLock = modifiers & 32;
    k.scrollLock = modifiers & 64;
    k.time = time;
    app->host.queueKey(k);
    return 1;
}

// The locked pointer's motion in pixels of the canvas (of that size), and the mouse
// buttons now held (bits 1 left, 2 right, 4 middle).
EMSCRIPTEN_KEEPALIVE void korv_mouse_move(double dx, double dy, int canvasWidth, int canvasHeight) {
    app->host.queueMotion(dx, dy, canvasWidth, canvasHeight);
}
EMSCRIPTEN_KEEPALIVE void korv_mouse_buttons(int buttons) {
    app->host.queueButtons(buttons);
}
// Whether the program has read the mouse: the page locks the pointer only then, so a
// click on a program that ignores the mouse keeps the pointer free.
EMSCRIPTEN_KEEPALIVE int korv_mouse_wanted() {
    return app->machine && app->machine->mouse.read();
}

EMSCRIPTEN_KEEPALIVE void korv_focus_lost() {
    app->host.focusLost();
}

// The frame's place on a canvas of that size: x, y, width, height, smooth, frame width,
// frame height.
EMSCRIPTEN_KEEPALIVE const int* korv_place(int canvasWidth, int canvasHeight) {
    static int out[7];
    const Placement p = app->host.placement(canvasWidth, canvasHeight);
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.width;
    out[3] = p.height;
    out[4] = p.smooth;
    out[5] = app->host.frameWidth();
    out[6] = app->host.frameHeight();
    return out;
}

// The 16,384 bytes of video memory (null before the machine is there).
EMSCRIPTEN_KEEPALIVE const uint8_t* korv_video() {
    return app->machine ? app->machine->video.bytes.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int korv_idle() {
    return app->host.idle();
}
EMSCRIPTEN_KEEPALIVE unsigned korv_waits() {
    return app->host.waits();
}
EMSCRIPTEN_KEEPALIVE unsigned korv_keys_delivered() {
    return app->host.keysDelivered();
}

// The remap file was edited on the page.
EMSCRIPTEN_KEEPALIVE void korv_reload_remap() {
    loadKeyRemap();
}

// A file from the page onto the data drive B:, as NAME (an 8.3 name).  0 written;
// 1 not a picture the program could load; 2 too large; 3 not a DOS name; 4 a file of that
// name is there (call again with overwrite); 5 the write failed.
EMSCRIPTEN_KEEPALIVE int korv_import(const char* name, const uint8_t* bytes, int size,
                                     int overwrite) {
    if (size < 0) return 2;
    const ImportOutcome o =
        importPicture(app->drives.at('B'), name, {bytes, static_cast<size_t>(size)},
                      overwrite ? IfPresent::replace : IfPresent::refuse);
    return static_cast<int>(o.result);
}

// The pointer at (x, y) of the canvas (device pixels, the canvas that large): the cursor
// goes to the pixel under it while the program's cursor follows the mouse.
EMSCRIPTEN_KEEPALIVE void korv_mouse_at(double x, double y, int canvasWidth, int canvasHeight) {
    app->host.queuePointAt(x, y, canvasWidth, canvasHeight);
}

// Whether leaving the page would lose changes no save holds.
EMSCRIPTEN_KEEPALIVE int korv_unsaved() {
    return app->program && app->program->picture.unsavedChanges ? 1 : 0;
}

// The page's title: the picture's name with the unsaved mark, or for a few seconds after
// a save what was saved where.
EMSCRIPTEN_KEEPALIVE const char* korv_title() {
    static std::string title;
    if (!app->program) return programTitle;
    Program& p = *app->program;
    const double now = emscripten_get_now();
    if (p.picture.pictureSaves != app->savesSeen) {
        app->savesSeen = p.picture.pictureSaves;
        app->message = pictureSavedMessage(p, homePath.string()) + " in this browser's storage";
        app->messageUntil = now + titleMessageMillis;
    }
    title = now < app->messageUntil ? messageTitleText(app->message)
                                    : pictureTitleText(pictureTitle(p));
    return title.c_str();
}

// A picture file as RGBA pixels for the page's PNG: 640 x 400 (a mode 1 pixel two across
// and two down, a mode 2 pixel two down), in the palette its settings bytes name.
// Returns null, with the reason in korv_picture_error, when the file is no picture.
EMSCRIPTEN_KEEPALIVE const uint8_t* korv_picture_rgba(const char* path, int mode) {
    static std::vector<uint8_t> rgba;
    static std::string error;
    try {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        const auto video = convert::videoOfImage(file);
        const convert::Palette palette = convert::paletteOfPicture(video, mode, std::nullopt);
        VideoMemory v;
        v.setMode(mode);
        std::copy(video.begin(), video.end(), v.bytes.begin());
        const int width = convert::widthOf(mode), across = 640 / width;
        rgba.assign(640 * 400 * 4, 0xFF);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t c = palette.rgb[static_cast<size_t>(v.pixel(x / across, y / 2))];
                uint8_t* px = &rgba[(static_cast<size_t>(y) * 640 + x) * 4];
                px[0] = static_cast<uint8_t>(c >> 16);
                px[1] = static_cast<uint8_t>(c >> 8);
                px[2] = static_cast<uint8_t>(c);
            }
        return rgba.data();
    } catch (const std::exception& e) {
        error = e.what();
        status(std::string(path) + ": " + error, true);
        return nullptr;
    }
}

// A picture from an image's pixels (the page's PNG import: the browser decodes the PNG,
// app/convert makes the picture as `korvantelix convert` does): the picture file's size,
// or 0 with the reason in korv_convert_message.  Without pixels only the size is checked
// (1: a picture has that size).  `paletteBits` is a paletted PNG's bit depth, else 0.
static std::vector<uint8_t> convertedFile;
static std::string convertMessage;

EMSCRIPTEN_KEEPALIVE int korv_picture_of_pixels(const uint8_t* rgba, int width, int height,
                                                int paletteBits) {
    convertedFile.clear();
    // A paletted PNG's bit depth, as the converter takes it from the file.
    const convert::ModeHint hint = paletteBits == 1   ? convert::ModeHint::twoColours
                                   : paletteBits == 2 ? convert::ModeHint::fourColours
                                                      : convert::ModeHint::none;
    try {
        if (!rgba) {
            convert::PictureBlocks size(width, height, std::nullopt, hint);
            return 1;
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint8_t* p = rgba + i * 4;
            pixels[i] =
                (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        convert::PictureFromPng picture =
            convert::pictureOfPixels(width, height, pixels, std::nullopt, hint);
        convertedFile = std::move(picture.file);
        convertMessage = picture.palette.name();
        return static_cast<int>(convertedFile.size());
    } catch (const convert::ConvertError& e) {
        convertMessage = e.what();
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE const uint8_t* korv_converted() {
    return convertedFile.data();
}

EMSCRIPTEN_KEEPALIVE const char* korv_convert_message() {
    return convertMessage.c_str();
}

}  // extern "C"

int main() {
    korv::app = new korv::WebApp;
#ifdef KORV_WEB_MEASURE_ONLY
    // A build without the asynchronous unwinding, to measure what it costs: the program
    // cannot wait for keys there, so only the page's latency run is offered.
    return 0;
#else
    return korv::run();
#endif
}
