#pragma once
// The window host: shows the rendered CGA picture, turns the host's keyboard, mouse and
// gamepad into the emulated PC's input, plays its sound through an SDL audio queue.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/host.h"
#include "common/monitor_look.h"
#include "common/pointer_aim.h"
#include "common/scaling.h"
#include "common/window_close.h"
#include "common/window_title.h"
#include "keyboard/keyboard_state.h"
#include "keyboard/typematic.h"
#include "render/renderer.h"
#include "video/video_memory.h"

namespace korv {

// A key as the window took it: the host's name for it (with Ctrl+, Alt+, Shift+ in
// front), the BIOS key text the program receives, the key-script token for it.
struct KeyReport {
    std::string hostKey, biosText, token;
};

struct SdlOptions {
    int scale = 0;  // hdots per frame hdot at start; 0 fits the desktop
    bool fullscreen = false;
    bool aspectCorrection = true;  // rows about 2.4 hdots tall, as on a 4:3 monitor
    ScaleMode scaleMode = ScaleMode::automatic;
    std::string screenshotDir = ".";
    // Writes the picture in video memory as a native-size PNG (F12 puts one beside the
    // screenshot); none means only the screenshot is written.
    std::function<void(const VideoMemory&, const std::string& path)> writePicture;
    // Every key press, as the key test screen shows it.
    std::function<void(const KeyReport&)> onKey;
    // Host keys (KeyReport::hostKey) that give another key's BIOS text instead, for
    // desktops that keep some combinations for themselves.
    std::map<std::string, std::string> remap;
    // The monitor look and scanlines at start; Shift+F11 and Shift+F12 change them and
    // tell onLookChanged (which keeps them in the window settings file).
    MonitorLook look = MonitorLook::rgbi;
    bool scanlines = false;
    std::function<void(MonitorLook, bool scanlines)> onLookChanged;
    // The mouse points (its position over the picture moves the cursor there); with
    // mouseCapture it moves the cursor by its motion while the window holds the pointer.
    // Ctrl+F11 switches between the two.
    bool mouseCapture = false;
    // The close question and a message box; the defaults are SDL's native dialogs.
    std::function<CloseAnswer()> askClose;
    std::function<void(const std::string& title, const std::string& text)> showMessage;
};

// SDL's native message box (over the window `over` when there is one); false when it
// could not be shown.
bool showMessageBox(const std::string& title, const std::string& text, bool error,
                    SDL_Window* over = nullptr);

// What the window learns from the program it shows (set once the program exists).
struct ProgramHooks {
    // The picture's name and state for the title, read at every pump.
    std::function<PictureTitle()> title;
    // Grows by one with every save of the picture; then savedMessage says what and where.
    std::function<int()> saves;
    std::function<std::string()> savedMessage;
    // Whether a close would lose changes, and the close question's Save: the program's
    // save of the picture (error filled in when it failed).
    std::function<bool()> unsaved;
    std::function<CloseSave(std::string& error)> save;
    // Where the cursor is, while it follows the mouse (none when it does not).
    std::function<std::optional<CursorAim>()> aim;
    // A file dropped on the window: imported, with the title's words for it.
    std::function<std::string(const std::string& path)> dropped;
};

// The host's name of a key with its modifiers: "Ctrl+Alt+Left", "Shift+F1", "A".
std::string hostKeyName(SDL_Scancode code, SDL_Keymod mods);

class SdlHost : public Host {
  public:
    static constexpr int audioRate = 44100;

    // Opens the window; throws std::runtime_error when SDL cannot (no display).  Sound
    // and gamepads are optional: without them samples are dropped and the sticks rest.
    explicit SdlHost(SdlOptions options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    void present(const VideoMemory& video) override;
    bool pump(InputSink& sink, bool wait) override;
    void playAudio(const int16_t* samples, size_t count, int rate) override;
    // Samples not yet played, counted at audioRate.
    size_t audioQueued() const override;
    int64_t nowMillis() override;
    void sleepMillis(int ms) override;

    // Whether the program reads the mouse; until it does, a click does not take the
    // pointer away from the desktop.  Without it every click in the window takes it.
    void setMouseWanted(std::function<bool()> wanted) { mouseWanted_ = std::move(wanted); }
    void setProgramHooks(ProgramHooks hooks) { hooks_ = std::move(hooks); }
    CloseKind closeKind() const { return closeKind_; }
    bool mouseCaptureMode() const { return options_.mouseCapture; }
    // The title as it is now.
    std::string title() const;

    // Writes the picture shown now as a PNG into the screenshot folder, and the picture
    // itself beside it; returns the screenshot's path.
    std::string screenshot();

    MonitorLook look() const { return options_.look; }
    bool scanlines() const { return options_.scanlines; }
    // The window's pixels as drawn now (0x00RRGGBB, row by row), with their size.
    std::vector<uint32_t> windowPixels(int& width, int& height);

  private:
    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* scaled_ = nullptr;  // the frame at whole factors, filtered from there
    int scaledWidth_ = 0, scaledHeight_ = 0;
    bool ownFullscreen_ = false;  // fullscreen made by the window itself (no window manager)
    SDL_Rect windowedArea_{};     // where the window was before
    std::string dropReport_;      // the dropped files' words, joined while a drop goes on
    uint64_t titleResetAt_ = 0;   // when a message in the title goes away (0: none)
    SDL_AudioDeviceID audio_ = 0;
    SDL_GameController* pad_ = nullptr;
    Renderer renderer_;
    std::vector<uint32_t> looked_;  // the rendered frame in the monitor look
    VideoMemory shown_;             // what the frame was rendered from
    bool haveFrame_ = false;
    bool blinkShown_ = true;
    KeyboardState keyboard_;
    Typematic typematic_;
    SDL_Scancode repeatingKey_ = SDL_SCANCODE_UNKNOWN;
    int flagsSent_ = -1;
    MickeyCounter mickeys_;  // window pixels to mickeys, fractions kept for later
    int mouseButtons_ = 0;
    bool mouseCaptured_ = false;
    std::function<bool()> mouseWanted_;
    bool stickWaited_ = false;  // one short wait done for a joystick off its centre
    bool quit_ = false;
    ProgramHooks hooks_;
    CloseKind closeKind_ = CloseKind::none;
    bool asking_ = false;      // the close question (or its save) is under way
    PictureTitle titleShown_;  // what the title shows when no message is in it
    bool titleKnown_ = false;
    int savesSeen_ = -1;
    double pointerX_ = -1, pointerY_ = -1;  // the pointer in the window (pointing mode)

    bool closed() {
        quit_ = true;  // every later pump says so too
        return false;
    }
    bool closeRequested(CloseKind unaskedKind);
    bool closePendingInQueue();
    void refreshTitle();
    void aimAt(double x, double y, InputSink& sink);
    // A mouse button went down or up: the buttons held go to the program.  True (a
    // device event was delivered).
    bool buttonChanged(const SDL_Event& e, InputSink& sink);
    void toggleMouseMode();
    void handleDrop(const char* file);
    bool blinkVisible() const;
    bool blinkMatters(const VideoMemory& video) const;
    void renderFrame(bool blink);
    void draw();
    SDL_Texture* scaledFrame(const Placement& p);
    void showInTitle(const std::string& text);
    bool handle(const SDL_Event& e, InputSink& sink, bool& delivered);
    void handleKey(const SDL_KeyboardEvent& k, InputSink& sink, bool& delivered);
    std::string typedText(const std::string& physical);
    void sendFlags(InputSink& sink);
    void releaseModifiers();
    void handleMouseMotion(const SDL_MouseMotionEvent& m, InputSink& sink);
    void handlePad(const SDL_Event& e, InputSink& sink);
    void openPad(int index);
    bool stickOffCentre() const;
    void toggleFullscreen();
    void changeLook(bool nextLook, bool toggleScanlines);
    void drawScanlines(const Placement& p);
    void setMouseCaptured(bool on);
};

}  // namespace korv
