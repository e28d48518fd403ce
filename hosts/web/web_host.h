#pragma once
// The browser host: shows the rendered picture on the page's canvas and turns the page's
// key events into the emulated PC's keys.  The program's main loop blocks waiting for a
// key; here that wait gives the browser its turn (the build's asynchronous unwinding), and
// a key or mouse event from the page ends it at once.  Sound goes to the page's Web Audio.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/host.h"
#include "common/monitor_look.h"
#include "common/pointer_aim.h"
#include "common/scaling.h"
#include "keyboard/keyboard_state.h"
#include "keyboard/typematic.h"
#include "render/renderer.h"
#include "video/video_memory.h"

namespace korv {

// One key event as the page saw it: the key's position (a USB HID usage id), the
// character the page's layout types with it (0 when none, or not plain ASCII), the
// modifier and lock states the event reports, and its time (milliseconds, page clock).
struct WebKey {
    bool down = false;
    int usage = 0;
    char typed = 0;
    bool ctrl = false, alt = false, shift = false, meta = false;
    bool numLock = false, capsLock = false, scrollLock = false;
    double time = 0;
};

// One event of the page for the program: a key, pointer motion (canvas pixels, with the
// canvas's size then) or the mouse buttons now held.
struct WebEvent {
    enum class Kind { key, motion, buttons, pointAt };
    Kind kind = Kind::key;
    WebKey key;
    double dx = 0, dy = 0;  // motion; for pointAt the position on the canvas
    int canvasWidth = 0, canvasHeight = 0;
    int buttons = 0;
};

class WebHost : public Host {
  public:
    WebHost();

    void present(const VideoMemory& video) override;
    bool pump(InputSink& sink, bool wait) override;
    // Samples go to the page's Web Audio (dropped while the page may not play sound).
    void playAudio(const int16_t* samples, size_t count, int rate) override;
    size_t audioQueued() const override;
    void stopAudio() override;
    int64_t nowMillis() override;
    void sleepMillis(int ms) override;

    // From the page's event handlers (they run while the program waits).
    void queueKey(const WebKey& key);
    // The locked pointer moved by (dx, dy) pixels of a canvas of that many pixels.
    void queueMotion(double dx, double dy, int canvasWidth, int canvasHeight);
    // The mouse buttons now held: bits 1 left, 2 right, 4 middle.
    void queueButtons(int buttons);
    // The pointer at (x, y) of a canvas of that many pixels: the cursor goes to the pixel
    // under it (hosts/common/pointer_aim), while `aim` says where the cursor is.
    void queuePointAt(double x, double y, int canvasWidth, int canvasHeight);
    void setAim(std::function<std::optional<CursorAim>()> aim) { aim_ = std::move(aim); }
    // The page lost the keyboard: held keys are let go (their releases go elsewhere).
    void focusLost();
    // Host keys ("Ctrl+W", as the key test names them) that give another key's BIOS text.
    void setRemap(std::map<std::string, std::string> remap) { remap_ = std::move(remap); }
    void setLook(MonitorLook look, bool scanlines);
    // Told when Shift+F11 (the next monitor look) or Shift+F12 (scanlines) changed them.
    void onLookChanged(std::function<void(MonitorLook, bool)> f) { lookChanged_ = std::move(f); }
    MonitorLook look() const { return look_; }
    bool scanlines() const { return scanlines_; }

    // Where the frame goes on a canvas of that many device pixels.
    Placement placement(int canvasWidth, int canvasHeight) const;
    int frameWidth() const { return renderer_.width(); }
    int frameHeight() const { return renderer_.height(); }

    // For the page's tests: whether the program is waiting for a key with nothing left to
    // hand it, and how many times it started such a wait.
    bool idle() const { return waiting_ && queue_.empty(); }
    uint32_t waits() const { return waits_; }
    // Key texts handed to the program (repeats included).
    uint32_t keysDelivered() const { return keysDelivered_; }

  private:
    Renderer renderer_;
    std::vector<uint32_t> looked_;
    std::vector<uint8_t> rgba_;  // the frame as the canvas takes it
    VideoMemory shown_;
    bool haveFrame_ = false;
    bool blinkShown_ = true;
    MonitorLook look_ = MonitorLook::rgbi;
    bool scanlines_ = false;
    std::function<void(MonitorLook, bool)> lookChanged_;
    std::function<std::optional<CursorAim>()> aim_;

    std::deque<WebEvent> queue_;
    MickeyCounter mickeys_;
    int audioRate_ = 0;  // the rate of the samples last played
    KeyboardState keyboard_;
    Typematic typematic_;
    int repeatingKey_ = 0;
    int flagsSent_ = -1;
    std::map<std::string, std::string> remap_;
    bool waiting_ = false;
    uint32_t waits_ = 0;
    uint32_t keysDelivered_ = 0;
    double lastYield_ = 0;

    bool blinkVisible() const;
    static bool blinkMatters(const VideoMemory& v);
    void renderFrame(bool blink);
    void handle(const WebKey& k, InputSink& sink, bool& delivered);
    void deliverQueued(InputSink& sink, bool& delivered);
    void sendFlags(InputSink& sink);
    void deliver(InputSink& sink, const std::string& text);
};

}  // namespace korv
