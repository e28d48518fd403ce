#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "common/key_map.h"

// The page's side (index.html's script): drawing, waiting, the page's own keys.
EM_JS(void, korv_show_frame, (const uint8_t* rgba, int width, int height, int scanlines), {
    Module.korvPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                              scanlines != 0);
});
// Gives the browser its turn for up to `ms` milliseconds; a key event ends it early.
EM_JS(void, korv_wait_input, (int ms), {
    return Asyncify.handleSleep(function(wakeUp) { Module.korvPage.waitForInput(ms, wakeUp); });
});
EM_JS(void, korv_page_key, (int which), { Module.korvPage.ownKey(which); });
// Sound: whether the page took the samples (it has a running audio context), the seconds
// it still has to play, and dropping them.
EM_JS(int, korv_play_audio, (const int16_t* samples, int count, int rate), {
    return Module.korvPage.playAudio(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(double, korv_audio_left, (), { return Module.korvPage.audioLeft(); });
EM_JS(void, korv_stop_audio, (), { Module.korvPage.stopAudio(); });

namespace korv {

namespace {

// The CGA blinks text at a 32nd of its 60 Hz frame rate: 16 frames shown, 16 hidden.
constexpr int64_t blinkHalfPeriodMillis = 267;
constexpr int longestWaitMillis = 500;
// A program that only polls (a long command looking for Esc) still lets the page run
// this often, so keys arrive and the page stays responsive.
constexpr double pollYieldMillis = 50;

int64_t ticks() {
    return static_cast<int64_t>(emscripten_get_now());
}

}  // namespace

WebHost::WebHost() : rgba_(static_cast<size_t>(renderer_.width()) * renderer_.height() * 4, 0xFF) {}

// --- picture -----------------------------------------------------------------------

bool WebHost::blinkVisible() const {
    return (ticks() / blinkHalfPeriodMillis) % 2 == 0;
}

bool WebHost::blinkMatters(const VideoMemory& v) {
    return !(v.modeControl & 0x02) && (v.modeControl & 0x20);  // text with blinking on
}

void WebHost::present(const VideoMemory& video) {
    const bool blink = blinkVisible();
    const bool same = haveFrame_ && video.modeControl == shown_.modeControl &&
                      video.colourSelect == shown_.colourSelect && video.crtc == shown_.crtc &&
                      video.bytes == shown_.bytes && (blink == blinkShown_ || !blinkMatters(video));
    if (same) return;
    shown_ = video;
    renderFrame(blink);
}

void WebHost::renderFrame(bool blink) {
    const std::vector<uint32_t>& frame = renderer_.render(shown_, blink);
    const uint32_t* pixels = frame.data();
    if (look_ != MonitorLook::rgbi) {
        applyMonitorLook(look_, shown_, frame.data(), renderer_.width(), renderer_.height(),
                         looked_);
        pixels = looked_.data();
    }
    // 0x00RRGGBB to the canvas's bytes R, G, B, A.
    const size_t n = frame.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = pixels[i];
        rgba_[i * 4] = static_cast<uint8_t>(c >> 16);
        rgba_[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
        rgba_[i * 4 + 2] = static_cast<uint8_t>(c);
    }
    blinkShown_ = blink;
    haveFrame_ = true;
    korv_show_frame(rgba_.data(), renderer_.width(), renderer_.height(), scanlines_);
}

void WebHost::setLook(MonitorLook look, bool scanlines) {
    look_ = look;
    scanlines_ = scanlines;
    if (haveFrame_) renderFrame(blinkShown_);
}

Placement WebHost::placement(int canvasWidth, int canvasHeight) const {
    return placeFrame(renderer_.width(), renderer_.height(), canvasWidth, canvasHeight, true);
}

// --- input -------------------------------------------------------------------------

void WebHost::queueKey(const WebKey& key) {
    WebEvent e;
    e.key = key;
    queue_.push_back(e);
}

namespace {

// A pointer event: a motion (dx, dy) or a place on the canvas (x, y), with the canvas's
// size then.
WebEvent pointerEvent(WebEvent::Kind kind, double a, double b, int canvasWidth, int canvasHeight) {
    WebEvent e;
    e.kind = kind;
    e.dx = a;
    e.dy = b;
    e.canvasWidth = canvasWidth;
    e.canvasHeight = canvasHeight;
    return e;
}

}  // namespace

void WebHost::queueMotion(double dx, double dy, int canvasWidth, int canvasHeight) {
    queue_.push_back(pointerEvent(WebEvent::Kind::motion, dx, dy, canvasWidth, canvasHeight));
}

void WebHost::queuePointAt(double x, double y, int canvasWidth, int canvasHeight) {
    queue_.push_back(pointerEvent(WebEvent::Kind::pointAt, x, y, canvasWidth, canvasHeight));
}

void WebHost::queueButtons(int buttons) {
    WebEvent e;
    e.kind = WebEvent::Kind::buttons;
    e.buttons = buttons & 7;
    queue_.push_back(e);
}

void WebHost::focusLost() {
    WebKey up;
    up.time = emscripten_get_now();
    for (const char* code :
         {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight"}) {
        up.usage = usageOfCode(code);
        queueKey(up);
    }
    typematic_.release();
    repeatingKey_ = 0;
}

bool WebHost::pump(InputSink& sink, bool wait) {
    bool delivered = false;
    const int64_t second = nowMillis() / 1000;
    if (flagsSent_ < 0) sendFlags(sink);
    for (;;) {
        deliverQueued(sink, delivered);
        int64_t now = ticks();
        if (typematic_.nextDue() >= 0 && typematic_.nextDue() <= now) {
            // A repeat is due: first let the browser hand over a release that is already
            // waiting (it ran the program instead), so a key let go is not repeated.
            korv_wait_input(0);
            lastYield_ = emscripten_get_now();
            deliverQueued(sink, delivered);
            now = ticks();
        }
        const int repeats = typematic_.due(now);
        for (int i = 0; i < repeats; ++i) deliver(sink, typematic_.text());
        delivered = delivered || repeats > 0;
        if (haveFrame_ && blinkMatters(shown_) && blinkVisible() != blinkShown_)
            renderFrame(!blinkShown_);
        if (delivered) return true;
        if (!wait && !typematic_.repeatWorthWaiting(now)) {
            if (emscripten_get_now() - lastYield_ >= pollYieldMillis) {
                korv_wait_input(0);
                lastYield_ = emscripten_get_now();
                deliverQueued(sink, delivered);
            }
            return true;
        }
        // A waiting program is woken when the clock's second changes (a shown time runs on).
        const int64_t wall = nowMillis();
        if (wall / 1000 != second) return true;
        int64_t timeout = std::min<int64_t>(longestWaitMillis, 1000 - wall % 1000);
        if (typematic_.nextDue() >= 0) timeout = std::min(timeout, typematic_.nextDue() - now);
        if (haveFrame_ && blinkMatters(shown_))
            timeout = std::min(timeout, blinkHalfPeriodMillis - now % blinkHalfPeriodMillis);
        waiting_ = true;
        if (wait) ++waits_;
        korv_wait_input(static_cast<int>(std::max<int64_t>(timeout, 1)));
        waiting_ = false;
        lastYield_ = emscripten_get_now();
    }
}

void WebHost::deliverQueued(InputSink& sink, bool& delivered) {
    while (!queue_.empty()) {
        const WebEvent e = queue_.front();
        queue_.pop_front();
        switch (e.kind) {
            case WebEvent::Kind::key:
                handle(e.key, sink, delivered);
                break;
            case WebEvent::Kind::motion: {
                int dx = 0, dy = 0;
                if (mickeys_.add(e.dx, e.dy, renderer_.width(), renderer_.height(),
                                 placement(e.canvasWidth, e.canvasHeight), dx, dy)) {
                    sink.mouseMoved(dx, dy);
                    delivered = true;
                }
                break;
            }
            case WebEvent::Kind::buttons:
                sink.mouseButtons(e.buttons);
                delivered = true;
                break;
            case WebEvent::Kind::pointAt: {
                // Aimed when delivered, so the driver's pending motion is counted.
                const std::optional<CursorAim> aim = aim_ ? aim_() : std::nullopt;
                if (!aim) break;
                const FrameGeometry frame{renderer_.width(), renderer_.height(),
                                          Renderer::borderWidth, Renderer::borderHeight};
                int px = 0, py = 0, dx = 0, dy = 0;
                pixelUnderPointer(e.dx, e.dy, placement(e.canvasWidth, e.canvasHeight), frame,
                                  aim->pictureWidth, px, py);
                if (mickeysToPixel(px, py, *aim, dx, dy)) {
                    sink.mouseMoved(dx, dy);
                    delivered = true;
                }
                break;
            }
        }
    }
    if (flagsSent_ != keyboard_.flags()) {
        sendFlags(sink);
        delivered = true;
    }
}

void WebHost::handle(const WebKey& k, InputSink& sink, bool& delivered) {
    const auto at = static_cast<int64_t>(k.time);
    // The PC keyboard had no F11 or F12: with Shift they change the monitor look and the
    // scanlines; alone the page takes them (fullscreen, a screenshot).
    if (k.down && (k.usage == usage::f11 || k.usage == usage::f12)) {
        if (k.shift) {
            if (k.usage == usage::f11)
                look_ = nextMonitorLook(look_);
            else
                scanlines_ = !scanlines_;
            if (haveFrame_) renderFrame(blinkShown_);
            if (lookChanged_) lookChanged_(look_, scanlines_);
        } else {
            korv_page_key(k.usage == usage::f11 ? 11 : 12);
        }
        return;
    }
    keyboard_.setLocks(k.numLock, k.capsLock, k.scrollLock);
    const PhysicalKey p = physicalKey(k.usage);
    if (k.down && p.kind != PhysicalKey::Kind::modifier && !remap_.empty()) {
        const std::string host =
            withModifierNames(usageName(k.usage), k.ctrl, k.alt, k.shift, k.meta);
        if (auto r = remap_.find(host); r != remap_.end()) {
            typematic_.press(r->second, at);
            repeatingKey_ = k.usage;
            deliver(sink, r->second);
            delivered = true;
            return;
        }
    }
    std::string text;
    if (p.kind == PhysicalKey::Kind::modifier) {
        text = keyboard_.modifier(p.modifier, k.down);
    } else if (p.kind == PhysicalKey::Kind::key && k.down) {
        text = keyboard_.keyDown(p.key, p.unshifted);
        const KeyModifiers m = keyboard_.modifiers();
        if (callsPrintScreen(p.key, m)) sink.printScreenPressed();
        // A character key without Ctrl or Alt types what the page's layout says.
        if (p.key == PcKey::Char && !m.ctrl && !m.alt && k.typed) text = std::string(1, k.typed);
    }
    // The key pressed last repeats, even when it gives nothing (a modifier stops it).
    if (k.down) {
        typematic_.press(p.kind == PhysicalKey::Kind::key ? text : "", at);
        repeatingKey_ = k.usage;
    } else if (k.usage == repeatingKey_) {
        // Repeats that fell due while the key was still down count, then it stops.
        const int repeats = typematic_.due(at);
        for (int i = 0; i < repeats; ++i) deliver(sink, typematic_.text());
        delivered = delivered || repeats > 0;
        typematic_.release();
        repeatingKey_ = 0;
    }
    if (!text.empty()) {
        deliver(sink, text);
        delivered = true;
    }
}

void WebHost::deliver(InputSink& sink, const std::string& text) {
    ++keysDelivered_;
    sink.keyPressed(text);
}

void WebHost::sendFlags(InputSink& sink) {
    flagsSent_ = keyboard_.flags();
    sink.keyFlagsChanged(static_cast<uint8_t>(flagsSent_));
}

// --- sound -------------------------------------------------------------------------

void WebHost::playAudio(const int16_t* samples, size_t count, int rate) {
    if (count == 0 || rate <= 0) return;
    if (korv_play_audio(samples, static_cast<int>(count), rate)) audioRate_ = rate;
}

// What the page still has to play, in samples at the rate they came at.
size_t WebHost::audioQueued() const {
    if (audioRate_ == 0) return 0;
    const double left = korv_audio_left();
    return left > 0 ? static_cast<size_t>(left * audioRate_ + 0.5) : 0;
}

void WebHost::stopAudio() {
    korv_stop_audio();
}

// --- time --------------------------------------------------------------------------

int64_t WebHost::nowMillis() {
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return ms + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

void WebHost::sleepMillis(int ms) {
    if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms));
    lastYield_ = emscripten_get_now();
}

}  // namespace korv
