#include "sdl/sdl_host.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "common/key_map.h"
#include "common/png_writer.h"
#include "common/scaling.h"
#include "headless/key_script.h"
#include "sdl/window_manager.h"

namespace korv {

namespace {

const char* const windowTitle = programTitle;
// The CGA blinks text at a 32nd of its 60 Hz frame rate: 16 frames shown, 16 hidden.
constexpr uint64_t blinkHalfPeriodMillis = 267;
constexpr int longestWaitMillis = 500;
constexpr uint64_t titleMessageMillis = 3000;
constexpr uint64_t dropMessageMillis = 8000;  // long enough to read where each file went
// While a joystick is off its centre the program is woken this often, so the cursor keeps
// moving as it does while a PC's program polls the game port.
constexpr int stickWakeMillis = 20;
constexpr int stickDeadZone = 2000;  // of -32768..32767: about one reading step

[[noreturn]] void sdlFailure(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// A gamepad axis (-32768..32767) as a game-port reading 1..254 with 128 at rest.
int stickValue(int16_t axis) {
    if (axis < 0) return 128 + axis * 127 / 32768;
    return 128 + axis * 126 / 32767;
}

int padAxis(uint8_t axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return 0;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return 1;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return 2;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return 3;
        default:
            return -1;
    }
}

int padButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;  // A1
        case SDL_CONTROLLER_BUTTON_B:
            return 1;  // A2
        case SDL_CONTROLLER_BUTTON_X:
            return 2;  // B1
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;  // B2
        default:
            return -1;
    }
}

int mouseButtonBit(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

// Samples at `rate` as samples at the output rate, by linear interpolation.
std::vector<int16_t> resample(const int16_t* samples, size_t count, int rate, int outRate) {
    size_t outCount = static_cast<size_t>(static_cast<double>(count) * outRate / rate);
    std::vector<int16_t> out(outCount);
    for (size_t i = 0; i < outCount; ++i) {
        double at = static_cast<double>(i) * rate / outRate;
        auto j = static_cast<size_t>(at);
        double f = at - static_cast<double>(j);
        int a = samples[std::min(j, count - 1)], b = samples[std::min(j + 1, count - 1)];
        out[i] = static_cast<int16_t>(a + (b - a) * f);
    }
    return out;
}

// Whether there is anything to play sound on: a sound server of the session or a sound
// card.  Without one the program runs silent, and the audio libraries are not asked
// (they would fill the terminal with warnings about missing cards).
bool soundDevicePresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        for (const char* server : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / server, ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    for (const auto& e : fs::directory_iterator("/dev/snd", ec))
        if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

// Desktop libraries warn when the session has no runtime folder; give them a private one.
void ensureRuntimeDir() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return;
    const std::string dir = "/tmp/korvantelix-runtime-" + std::to_string(::getuid());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    if (!ec) ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

std::string screenshotName(const std::string& dir) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = std::filesystem::path(dir) / ("korvantelix-" + std::string(stamp));
    std::filesystem::path path = base.string() + ".png";
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = base.string() + "-" + std::to_string(n) + ".png";
    return path.string();
}

CloseAnswer askCloseNatively(SDL_Window* window, bool& shown) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Save"},
        {0, 1, "Don't save"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // Over the window, which also keeps SDL to the window's own system's dialog.
    data.window = window;
    data.title = windowTitle;
    data.message = "The picture has changes that are not saved.\nSave them before closing?";
    data.numbuttons = 3;
    data.buttons = buttons;
    int id = -1;
    shown = SDL_ShowMessageBox(&data, &id) == 0;
    if (id == 0) return CloseAnswer::save;
    if (id == 1) return CloseAnswer::discard;
    return CloseAnswer::cancel;  // Cancel, Esc, or the dialog closed
}

// The pixel width of the picture in video memory: 320 in the four-colour mode, else 640.
int pictureWidthOf(const VideoMemory& v) {
    return (v.modeControl & 0x02) && !(v.modeControl & 0x10) ? 320 : 640;
}

}  // namespace

bool showMessageBox(const std::string& title, const std::string& text, bool error,
                    SDL_Window* over) {
    return SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                    title.c_str(), text.c_str(), over) == 0;
}

std::string hostKeyName(SDL_Scancode code, SDL_Keymod mods) {
    return withModifierNames(SDL_GetScancodeName(code), mods & KMOD_CTRL, mods & KMOD_ALT,
                             mods & KMOD_SHIFT, mods & KMOD_GUI);
}

SdlHost::SdlHost(SdlOptions options) : options_(std::move(options)) {
    ensureRuntimeDir();
    // X11 window titles go through the C library's multibyte conversion: without a UTF-8
    // character type a title with the dash between name and program never arrives.  Only
    // the character type is set, so numbers are still written as the program writes them.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (!ctype || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // A 704 x 232 frame needs no graphics card: the software renderer starts at once and
    // keeps the process small, where loading the system's GL drivers takes a tenth of a
    // second and tens of megabytes.  The SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION environment variables still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) sdlFailure("SDL");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Placement start;
    if (options_.scale > 0) {
        start = placeAtScale(renderer_.width(), renderer_.height(), options_.scale,
                             options_.aspectCorrection);
    } else {
        SDL_Rect desk{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &desk);
        start = placeFrame(renderer_.width(), renderer_.height(), desk.w * 9 / 10, desk.h * 9 / 10,
                           options_.aspectCorrection, options_.scaleMode);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               start.width, start.height, flags);
    if (!window_) sdlFailure("window");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdlRenderer_) sdlFailure("renderer");
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 renderer_.width(), renderer_.height());
    if (!texture_) sdlFailure("texture");
    SDL_StartTextInput();

    if (soundDevicePresent() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = audioRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio_) SDL_PauseAudioDevice(audio_, 0);
    }
    // Gamepads already plugged in arrive as "added" events in the first pump.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHost::~SdlHost() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// --- picture -----------------------------------------------------------------------

bool SdlHost::blinkVisible() const {
    return (SDL_GetTicks64() / blinkHalfPeriodMillis) % 2 == 0;
}

bool SdlHost::blinkMatters(const VideoMemory& v) const {
    return !(v.modeControl & 0x02) && (v.modeControl & 0x20);  // text with blinking on
}

void SdlHost::present(const VideoMemory& video) {
    bool blink = blinkVisible();
    bool same = haveFrame_ && video.modeControl == shown_.modeControl &&
                video.colourSelect == shown_.colourSelect && video.crtc == shown_.crtc &&
                video.bytes == shown_.bytes && (blink == blinkShown_ || !blinkMatters(video));
    if (same) return;
    shown_ = video;
    renderFrame(blink);
    draw();
}

void SdlHost::renderFrame(bool blink) {
    const std::vector<uint32_t>& frame = renderer_.render(shown_, blink);
    const uint32_t* pixels = frame.data();
    if (options_.look != MonitorLook::rgbi) {
        applyMonitorLook(options_.look, shown_, frame.data(), renderer_.width(), renderer_.height(),
                         looked_);
        pixels = looked_.data();
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, renderer_.width() * 4);
    blinkShown_ = blink;
    haveFrame_ = true;
}

void SdlHost::draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    Placement p = placeFrame(renderer_.width(), renderer_.height(), w, h, options_.aspectCorrection,
                             options_.scaleMode);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    if (haveFrame_) {
        SDL_Rect dst{p.x, p.y, p.width, p.height};
        SDL_Texture* source = p.smooth ? scaledFrame(p) : nullptr;
        SDL_RenderCopy(sdlRenderer_, source ? source : texture_, nullptr, &dst);
        if (options_.scanlines) drawScanlines(p);
    }
    SDL_RenderPresent(sdlRenderer_);
}

// Scanlines: every second window row of the picture at half brightness (black drawn
// over it at half opacity), the first row of the picture kept bright.
void SdlHost::drawScanlines(const Placement& p) {
    std::vector<SDL_Rect> rows;
    rows.reserve(static_cast<size_t>(p.height / 2 + 1));
    for (int y = 1; y < p.height; y += 2) rows.push_back({p.x, p.y + y, p.width, 1});
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 128);
    SDL_RenderFillRects(sdlRenderer_, rows.data(), static_cast<int>(rows.size()));
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
}

std::vector<uint32_t> SdlHost::windowPixels(int& width, int& height) {
    SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
    draw();  // the software renderer keeps what it drew until the next present
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                             width * 4) != 0)
        pixels.clear();
    return pixels;
}

void SdlHost::changeLook(bool nextLook, bool toggleScanlines) {
    if (nextLook) options_.look = nextMonitorLook(options_.look);
    if (toggleScanlines) options_.scanlines = !options_.scanlines;
    if (haveFrame_) renderFrame(blinkShown_);
    draw();
    // The change by name: the look shown now, or the scanlines switched on or off.
    showInTitle(nextLook ? std::string("monitor: ") + monitorLookName(options_.look) +
                               (options_.scanlines ? ", scanlines" : "")
                         : std::string("scanlines ") + (options_.scanlines ? "on" : "off"));
    if (options_.onLookChanged) options_.onLookChanged(options_.look, options_.scanlines);
}

// For a smooth placement the frame is first enlarged by whole factors with sharp pixel
// edges, then filtered down to the placement: crisp pixels without uneven widths.
SDL_Texture* SdlHost::scaledFrame(const Placement& p) {
    const int fx = std::max(1, (p.width + renderer_.width() - 1) / renderer_.width());
    const int fy = std::max(1, (p.height + renderer_.height() - 1) / renderer_.height());
    const int w = renderer_.width() * fx, h = renderer_.height() * fy;
    if (!scaled_ || w != scaledWidth_ || h != scaledHeight_) {
        if (scaled_) SDL_DestroyTexture(scaled_);
        scaled_ =
            SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!scaled_) return nullptr;
        SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
        scaledWidth_ = w;
        scaledHeight_ = h;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    if (SDL_SetRenderTarget(sdlRenderer_, scaled_) != 0) return nullptr;
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    return scaled_;
}

std::string SdlHost::screenshot() {
    if (!haveFrame_) return "";
    std::filesystem::create_directories(options_.screenshotDir);
    std::string path = screenshotName(options_.screenshotDir);
    // The picture area as the window shows it (in the monitor look, with the scanlines),
    // without the border, 4:3 at the window's whole factor: each pixel N across, the rows
    // repeated as a sharp scaling repeats them.
    const uint32_t* frame =
        options_.look == MonitorLook::rgbi ? renderer_.frame().data() : looked_.data();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Placement place = placeFrame(renderer_.width(), renderer_.height(), w, h,
                                       options_.aspectCorrection, options_.scaleMode);
    const int pictureWidth = pictureWidthOf(shown_);
    const Size43 size = pictureAt43(
        pictureWidth,
        wholeFactorShown(place, renderer_.width(), Renderer::activeWidth, pictureWidth));
    const int hdotsPerPixel = Renderer::activeWidth / pictureWidth;
    const std::vector<int> rows = repeatedRows(Renderer::activeHeight, size.height);
    std::vector<uint32_t> out(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    for (int y = 0; y < size.height; ++y) {
        const uint32_t* src =
            frame +
            static_cast<size_t>(Renderer::borderHeight + rows[static_cast<size_t>(y)]) *
                static_cast<size_t>(renderer_.width()) +
            Renderer::borderWidth;
        uint32_t* dst = &out[static_cast<size_t>(y) * static_cast<size_t>(size.width)];
        const bool dimmed = options_.scanlines && (y % 2 == 1);
        for (int x = 0; x < size.width; ++x) {
            uint32_t c = src[static_cast<size_t>(x * pictureWidth / size.width * hdotsPerPixel)];
            if (dimmed) c = (c >> 1) & 0x7F7F7Fu;  // half brightness, as the window draws it
            dst[x] = c;
        }
    }
    writePng(path, size.width, size.height, out.data());
    if (options_.writePicture)
        options_.writePicture(shown_, path.substr(0, path.size() - 4) + "-picture.png");
    return path;
}

void SdlHost::showInTitle(const std::string& text) {
    SDL_SetWindowTitle(window_, messageTitleText(text).c_str());
    titleResetAt_ = SDL_GetTicks64() + titleMessageMillis;
}

std::string SdlHost::title() const {
    return SDL_GetWindowTitle(window_);
}

// The picture's name and state; a save shows what was saved where for a few seconds.
void SdlHost::refreshTitle() {
    if (hooks_.saves) {
        const int saves = hooks_.saves();
        if (savesSeen_ >= 0 && saves != savesSeen_ && hooks_.savedMessage)
            showInTitle(hooks_.savedMessage());
        savesSeen_ = saves;
    }
    if (titleResetAt_ && SDL_GetTicks64() >= titleResetAt_) {
        titleResetAt_ = 0;
        titleKnown_ = false;
    }
    const PictureTitle now = hooks_.title ? hooks_.title() : PictureTitle{};
    if (titleKnown_ && now == titleShown_) return;
    titleShown_ = now;
    titleKnown_ = true;
    if (titleResetAt_) return;  // a message is shown; the name comes back after it
    std::string text = pictureTitleText(now);
    if (mouseCaptured_) text += " (Ctrl+Alt frees the mouse)";
    SDL_SetWindowTitle(window_, text.c_str());
}

void SdlHost::toggleFullscreen() {
    // Fullscreen is the window manager's to give.  Without one a fullscreen request
    // changes nothing on the screen while SDL takes the window for desktop-sized, so the
    // picture would be drawn clipped and off centre: the window is then itself made
    // borderless and as large as its display, and put back after.
    if (!windowManagerRuns(window_) || ownFullscreen_) {
        if (!ownFullscreen_) {
            SDL_GetWindowPosition(window_, &windowedArea_.x, &windowedArea_.y);
            SDL_GetWindowSize(window_, &windowedArea_.w, &windowedArea_.h);
            SDL_Rect desk{0, 0, windowedArea_.w, windowedArea_.h};
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &desk);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, desk.x, desk.y);
            SDL_SetWindowSize(window_, desk.w, desk.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowedArea_.w, windowedArea_.h);
            SDL_SetWindowPosition(window_, windowedArea_.x, windowedArea_.y);
        }
        ownFullscreen_ = !ownFullscreen_;
        draw();
        return;
    }
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    draw();
}

// --- input -------------------------------------------------------------------------

bool SdlHost::pump(InputSink& sink, bool wait) {
    if (quit_) return false;
    bool delivered = false;
    // A waiting program is woken when the clock's second changes (a shown time runs on)
    // and, while a joystick is held off its centre, every few milliseconds.
    const int64_t second = nowMillis() / 1000;
    if (flagsSent_ < 0) {
        SDL_Keymod m = SDL_GetModState();
        keyboard_.setLocks(m & KMOD_NUM, m & KMOD_CAPS, m & KMOD_SCROLL);
        sendFlags(sink);
    }
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!handle(e, sink, delivered)) return closed();
        }
        int repeats = typematic_.due(static_cast<int64_t>(SDL_GetTicks64()));
        for (int i = 0; i < repeats; ++i) sink.keyPressed(typematic_.text());
        delivered = delivered || repeats > 0;
        refreshTitle();
        if (haveFrame_ && blinkMatters(shown_) && blinkVisible() != blinkShown_) {
            renderFrame(!blinkShown_);
            draw();
        }
        if (delivered) return true;
        auto now = static_cast<int64_t>(SDL_GetTicks64());
        if (!wait && !typematic_.repeatWorthWaiting(now)) return true;
        const int64_t wall = nowMillis();
        if (wall / 1000 != second) return true;
        int64_t timeout = std::min<int64_t>(longestWaitMillis, 1000 - wall % 1000);
        if (stickOffCentre()) {
            if (stickWaited_) {
                stickWaited_ = false;
                return true;
            }
            stickWaited_ = true;
            timeout = std::min<int64_t>(timeout, stickWakeMillis);
        }
        if (typematic_.nextDue() >= 0) timeout = std::min(timeout, typematic_.nextDue() - now);
        if (titleResetAt_)
            timeout = std::min<int64_t>(timeout, static_cast<int64_t>(titleResetAt_) - now);
        if (haveFrame_ && blinkMatters(shown_))
            timeout =
                std::min<int64_t>(timeout, blinkHalfPeriodMillis - now % blinkHalfPeriodMillis);
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::max<int64_t>(timeout, 1)))) {
            if (!handle(e, sink, delivered)) return closed();
        }
    }
}

// Handles one event; false when the window is closed.
bool SdlHost::handle(const SDL_Event& e, InputSink& sink, bool& delivered) {
    switch (e.type) {
        case SDL_QUIT:
            // Without a window's close before it: a signal (SIGTERM, Ctrl+C in the
            // terminal) or the session ending, which cannot be asked about.
            closeKind_ = CloseKind::unasked;
            return false;
        case SDL_DROPBEGIN:
            dropReport_.clear();
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                handleDrop(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return closeRequested(CloseKind::unasked);
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    draw();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    releaseModifiers();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e.key, sink, delivered);
            break;
        case SDL_MOUSEMOTION:
            if (mouseCaptured_) {
                handleMouseMotion(e.motion, sink);
                delivered = true;
            } else if (!options_.mouseCapture && (!mouseWanted_ || mouseWanted_())) {
                // The pointer points: with Shift held its motion nudges the anchor as a
                // mouse's motion does; otherwise the cursor goes to the pixel under it.
                if (keyboard_.modifiers().shift)
                    handleMouseMotion(e.motion, sink);
                else
                    aimAt(e.motion.x, e.motion.y, sink);
                delivered = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!options_.mouseCapture && !mouseCaptured_) {
                // A click puts the cursor where the pointer is, then the button acts.
                if (mouseWanted_ && !mouseWanted_()) break;
                if (e.type == SDL_MOUSEBUTTONDOWN && !keyboard_.modifiers().shift)
                    aimAt(e.button.x, e.button.y, sink);
                delivered = buttonChanged(e, sink);
                break;
            }
            // The first click takes the mouse; Ctrl+Alt or leaving the window gives it back.
            if (!mouseCaptured_) {
                if (e.type == SDL_MOUSEBUTTONDOWN && (!mouseWanted_ || mouseWanted_()))
                    setMouseCaptured(true);
                break;
            }
            delivered = buttonChanged(e, sink);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handlePad(e, sink);
            delivered = true;
            break;
        default:
            break;  // text input is taken together with its key press
    }
    if (flagsSent_ != keyboard_.flags()) {
        sendFlags(sink);
        delivered = true;
    }
    return true;
}

void SdlHost::handleKey(const SDL_KeyboardEvent& k, InputSink& sink, bool& delivered) {
    if (k.repeat) return;  // repeats come from the typematic, at the PC's rate
    bool down = k.state == SDL_PRESSED;
    SDL_Scancode code = k.keysym.scancode;
    // The PC keyboard had no F11 or F12: they and their Shift combinations are the
    // window's own keys.
    const bool shift = k.keysym.mod & KMOD_SHIFT;
    if (down && shift && code == SDL_SCANCODE_F11) return changeLook(true, false);
    if (down && shift && code == SDL_SCANCODE_F12) return changeLook(false, true);
    const bool ctrl = k.keysym.mod & KMOD_CTRL;
    if (down && ctrl && code == SDL_SCANCODE_F11) return toggleMouseMode();
    if (down && code == SDL_SCANCODE_F11) return toggleFullscreen();
    if (down && code == SDL_SCANCODE_F12) {
        try {
            showInTitle(screenshot());
        } catch (const std::exception& ex) {
            std::cerr << "korvantelix: " << ex.what() << "\n";
        }
        return;
    }
    keyboard_.setLocks(k.keysym.mod & KMOD_NUM, k.keysym.mod & KMOD_CAPS,
                       k.keysym.mod & KMOD_SCROLL);
    PhysicalKey p = physicalKey(static_cast<int>(code));
    if (down && p.kind != PhysicalKey::Kind::modifier && !options_.remap.empty()) {
        const std::string host = hostKeyName(code, static_cast<SDL_Keymod>(k.keysym.mod));
        if (auto r = options_.remap.find(host); r != options_.remap.end()) {
            if (options_.onKey) options_.onKey({host, r->second, "(remapped)"});
            typematic_.press(r->second, static_cast<int64_t>(SDL_GetTicks64()));
            repeatingKey_ = code;
            sink.keyPressed(r->second);
            delivered = true;
            return;
        }
    }
    std::string text;
    if (p.kind == PhysicalKey::Kind::modifier) {
        text = keyboard_.modifier(p.modifier, down);
        KeyModifiers m = keyboard_.modifiers();
        if (down && m.ctrl && m.alt) setMouseCaptured(false);
    } else if (p.kind == PhysicalKey::Kind::key && down) {
        text = keyboard_.keyDown(p.key, p.unshifted);
        KeyModifiers m = keyboard_.modifiers();
        if (callsPrintScreen(p.key, m)) sink.printScreenPressed();
        if (p.key == PcKey::Char && !m.ctrl && !m.alt) text = typedText(text);
        if (options_.onKey)
            options_.onKey({hostKeyName(code, static_cast<SDL_Keymod>(k.keysym.mod)), text,
                            scriptToken(p.key, p.unshifted, m)});
    }
    // The key pressed last repeats, even when it gives nothing (a modifier stops it).
    auto now = static_cast<int64_t>(SDL_GetTicks64());
    if (down) {
        typematic_.press(p.kind == PhysicalKey::Kind::key ? text : "", now);
        repeatingKey_ = code;
    } else if (code == repeatingKey_) {
        typematic_.release();
        repeatingKey_ = SDL_SCANCODE_UNKNOWN;
    }
    if (!text.empty()) {
        sink.keyPressed(text);
        delivered = true;
    }
}

// A character key without Ctrl or Alt types what the host's layout says, when that is a
// plain ASCII character; otherwise the US-layout character of the key's position.
std::string SdlHost::typedText(const std::string& physical) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return physical;
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    const char* t = next.text.text;
    if (t[0] >= 0x20 && t[0] <= 0x7E && t[1] == 0) return std::string(1, t[0]);
    return physical;
}

void SdlHost::sendFlags(InputSink& sink) {
    flagsSent_ = keyboard_.flags();
    sink.keyFlagsChanged(static_cast<uint8_t>(flagsSent_));
}

// Key releases are not seen while another window has the focus.
void SdlHost::releaseModifiers() {
    for (ModifierKey m : {ModifierKey::LeftShift, ModifierKey::RightShift, ModifierKey::LeftCtrl,
                          ModifierKey::RightCtrl, ModifierKey::LeftAlt, ModifierKey::RightAlt})
        keyboard_.modifier(m, false);
    typematic_.release();
    repeatingKey_ = SDL_SCANCODE_UNKNOWN;
    setMouseCaptured(false);
}

// Relative mode keeps the pointer in the window; where the system cannot do that the
// motion inside the window still counts.
void SdlHost::setMouseCaptured(bool on) {
    if (on == mouseCaptured_) return;
    mouseCaptured_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    titleKnown_ = false;
    if (!titleResetAt_) refreshTitle();
}

// Ctrl+F11: the pointing mouse, or the captured mouse that moves by its motion.
void SdlHost::toggleMouseMode() {
    options_.mouseCapture = !options_.mouseCapture;
    if (!options_.mouseCapture) setMouseCaptured(false);
    showInTitle(options_.mouseCapture ? "mouse: a click captures it, Ctrl+Alt frees it"
                                      : "mouse: points at the picture");
}

// The mickeys that bring the cursor under the pointer at window position (x, y).
bool SdlHost::buttonChanged(const SDL_Event& e, InputSink& sink) {
    if (e.type == SDL_MOUSEBUTTONDOWN)
        mouseButtons_ |= mouseButtonBit(e.button.button);
    else
        mouseButtons_ &= ~mouseButtonBit(e.button.button);
    sink.mouseButtons(mouseButtons_);
    return true;
}

void SdlHost::aimAt(double x, double y, InputSink& sink) {
    pointerX_ = x;
    pointerY_ = y;
    if (!hooks_.aim) return;
    const std::optional<CursorAim> aim = hooks_.aim();
    if (!aim) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Placement p = placeFrame(renderer_.width(), renderer_.height(), w, h,
                                   options_.aspectCorrection, options_.scaleMode);
    const FrameGeometry frame{renderer_.width(), renderer_.height(), Renderer::borderWidth,
                              Renderer::borderHeight};
    int px = 0, py = 0, dx = 0, dy = 0;
    pixelUnderPointer(x, y, p, frame, aim->pictureWidth, px, py);
    if (mickeysToPixel(px, py, *aim, dx, dy)) sink.mouseMoved(dx, dy);
}

void SdlHost::handleDrop(const char* file) {
    if (!hooks_.dropped) return;
    const std::string report = hooks_.dropped(file);
    dropReport_ += (dropReport_.empty() ? "" : "; ") + report;
    showInTitle(dropReport_);
    titleResetAt_ = SDL_GetTicks64() + dropMessageMillis;
}

// A close while there are unsaved changes asks first: Save, Don't save or Cancel.
bool SdlHost::closeRequested(CloseKind unaskedKind) {
    // SDL follows the close of its only window with a quit event: it is this close.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_QUIT);
    if (asking_) {  // a second close while the question is up
        closeKind_ = unaskedKind;
        return false;
    }
    if (!hooks_.unsaved || !hooks_.unsaved()) {
        closeKind_ = CloseKind::clean;
        return false;
    }
    asking_ = true;
    struct Asked {
        bool& asking;
        ~Asked() { asking = false; }
    } asked{asking_};
    releaseModifiers();  // the dialog takes the key releases
    bool shown = true;
    const CloseAnswer answer =
        options_.askClose ? options_.askClose() : askCloseNatively(window_, shown);
    if (!shown || closePendingInQueue()) {
        closeKind_ = unaskedKind;
        return false;
    }
    switch (answer) {
        case CloseAnswer::discard:
            closeKind_ = CloseKind::discarded;
            return false;
        case CloseAnswer::save: {
            std::string error;
            const CloseSave r = hooks_.save ? hooks_.save(error) : CloseSave::failed;
            if (r == CloseSave::saved) {
                closeKind_ = CloseKind::saved;
                return false;
            }
            if (r == CloseSave::failed) {
                const std::string text = "The picture was not saved: " + error;
                if (options_.showMessage)
                    options_.showMessage(windowTitle, text);
                else if (!showMessageBox(windowTitle, text, true, window_))
                    showInTitle(text);
            }
            break;
        }
        case CloseAnswer::cancel:
            break;
    }
    draw();
    return true;
}

// Whether another close (of the window, or a signal) arrived while the question was up.
bool SdlHost::closePendingInQueue() {
    SDL_PumpEvents();
    SDL_Event events[64];
    if (SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

// Window pixels to mickeys by the frame's current scaling (hosts/common/scaling).
void SdlHost::handleMouseMotion(const SDL_MouseMotionEvent& m, InputSink& sink) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Placement p = placeFrame(renderer_.width(), renderer_.height(), w, h, options_.aspectCorrection,
                             options_.scaleMode);
    int dx = 0, dy = 0;
    if (mickeys_.add(m.xrel, m.yrel, renderer_.width(), renderer_.height(), p, dx, dy))
        sink.mouseMoved(dx, dy);
}

bool SdlHost::stickOffCentre() const {
    if (!pad_) return false;
    for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                      SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY}) {
        const int v = SDL_GameControllerGetAxis(pad_, axis);
        if (v > stickDeadZone || v < -stickDeadZone) return true;
    }
    return false;
}

void SdlHost::openPad(int index) {
    if (!pad_ && SDL_IsGameController(index)) pad_ = SDL_GameControllerOpen(index);
}

void SdlHost::handlePad(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                for (int axis = 0; axis < 4; ++axis) sink.stickMoved(axis, 128);
                for (int b = 0; b < 4; ++b) sink.triggerChanged(b, false);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (int axis = padAxis(e.caxis.axis); axis >= 0)
                sink.stickMoved(axis, stickValue(e.caxis.value));
            break;
        default:
            if (int b = padButton(e.cbutton.button); b >= 0)
                sink.triggerChanged(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
    }
}

// --- sound and time ----------------------------------------------------------------

void SdlHost::playAudio(const int16_t* samples, size_t count, int rate) {
    if (!audio_ || count == 0 || rate <= 0) return;
    if (rate == audioRate) {
        SDL_QueueAudio(audio_, samples, static_cast<Uint32>(count * sizeof(int16_t)));
        return;
    }
    std::vector<int16_t> out = resample(samples, count, rate, audioRate);
    SDL_QueueAudio(audio_, out.data(), static_cast<Uint32>(out.size() * sizeof(int16_t)));
}

size_t SdlHost::audioQueued() const {
    return audio_ ? SDL_GetQueuedAudioSize(audio_) / sizeof(int16_t) : 0;
}

int64_t SdlHost::nowMillis() {
    using namespace std::chrono;
    int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return ms + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

void SdlHost::sleepMillis(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

}  // namespace korv
