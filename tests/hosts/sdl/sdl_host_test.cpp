#include "sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korv {
namespace {

// Records what the host delivers, one line per call.
struct RecordingSink : InputSink {
    std::vector<std::string> calls;
    void keyPressed(const std::string& t) override {
        std::string line = "key";
        for (unsigned char c : t) line += " " + std::to_string(c);
        calls.push_back(line);
    }
    void keyFlagsChanged(uint8_t f) override { calls.push_back("flags " + std::to_string(f)); }
    void mouseMoved(int dx, int dy) override {
        calls.push_back("mouse " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void mouseButtons(int b) override { calls.push_back("buttons " + std::to_string(b)); }
    void stickMoved(int a, int v) override {
        calls.push_back("stick " + std::to_string(a) + " " + std::to_string(v));
    }
    void triggerChanged(int b, bool d) override {
        calls.push_back("trigger " + std::to_string(b) + " " + std::to_string(d));
    }
};

void pushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
}

// The host runs on SDL's dummy drivers: a window and sound device without a display.
class SdlHostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("korv-sdl-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        SdlOptions options;
        options.scale = 1;
        options.aspectCorrection = false;  // rows 2 window pixels: whole mickeys below
        options.screenshotDir = dir.string();
        host = std::make_unique<SdlHost>(options);
        host->pump(sink, false);  // the flag byte at start, and devices already there
        sink.calls.clear();
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(dir);
    }
    std::vector<std::string> pumped() {
        sink.calls.clear();
        EXPECT_TRUE(host->pump(sink, false));
        return sink.calls;
    }
    std::filesystem::path dir;
    RecordingSink sink;
    std::unique_ptr<SdlHost> host;
};

using Calls = std::vector<std::string>;

TEST_F(SdlHostTest, ShiftedLetterAndTheFlagByte) {
    pushKey(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_A, true, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_A, false, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(pumped(), (Calls{"flags 2", "key 65", "flags 0"}));
}

TEST_F(SdlHostTest, AltLetterGivesTheScanCodeAndLocksComeFromTheHost) {
    pushKey(SDL_SCANCODE_RALT, true, KMOD_RALT | KMOD_NUM);
    pushKey(SDL_SCANCODE_W, true, KMOD_RALT | KMOD_NUM);
    pushKey(SDL_SCANCODE_RALT, false, KMOD_NUM);
    pushKey(SDL_SCANCODE_KP_8, true, KMOD_NUM);  // Num Lock on: the digit
    pushKey(SDL_SCANCODE_UP, true, KMOD_NUM);    // the grey key: still the cursor code
    EXPECT_EQ(pumped(), (Calls{"flags 40", "key 0 17", "flags 32", "key 56", "key 0 72"}));
}

TEST_F(SdlHostTest, TypedTextFollowsTheHostLayout) {
    // The key in the US "q" position types "a" on a French layout.
    pushKey(SDL_SCANCODE_Q, true);
    pushText("a");
    pushKey(SDL_SCANCODE_Q, false);
    // Not plain ASCII: the US character of the key's position instead.
    pushKey(SDL_SCANCODE_2, true);
    pushText("\xC3\xA9");  // é
    // With Ctrl the key's position counts, whatever the layout types.
    pushKey(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    pushKey(SDL_SCANCODE_Q, true, KMOD_LCTRL);
    pushText("a");
    EXPECT_EQ(pumped(), (Calls{"key 97", "key 50", "flags 4", "key 17"}));
}

TEST_F(SdlHostTest, HostRepeatsAreIgnoredAndWindowKeysDeliverNothing) {
    pushKey(SDL_SCANCODE_B, true, KMOD_NONE, true);
    pushKey(SDL_SCANCODE_F11, true);
    pushKey(SDL_SCANCODE_F11, false);
    pushKey(SDL_SCANCODE_F11, true);  // and back to the window
    EXPECT_EQ(pumped(), Calls{});
}

TEST_F(SdlHostTest, HeldKeyRepeatsAtTheTypematicRate) {
    Uint64 pressed = SDL_GetTicks64();
    pushKey(SDL_SCANCODE_X, true);
    EXPECT_EQ(pumped(), Calls{"key 120"});
    SDL_Delay(700);
    Calls repeats = pumped();
    // 500 ms delay, then one every 1000 / 10.9 = 91.7 ms: 3 by 700 ms, more if the
    // machine was slow to wake us.
    auto held = static_cast<double>(SDL_GetTicks64() - pressed);
    EXPECT_GE(repeats.size(), 3u);
    EXPECT_LE(repeats.size(), static_cast<size_t>((held - 500) / 91.7) + 1);
    for (const std::string& r : repeats) EXPECT_EQ(r, "key 120");
    pushKey(SDL_SCANCODE_X, false);
    pumped();
    SDL_Delay(200);
    EXPECT_EQ(pumped(), Calls{});
}

TEST_F(SdlHostTest, MouseAfterTheCapturingClick) {
    SdlOptions options;
    options.scale = 1;
    options.aspectCorrection = false;
    options.mouseCapture = true;
    host.reset();
    host = std::make_unique<SdlHost>(options);
    host->pump(sink, false);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    EXPECT_EQ(pumped(), Calls{});  // takes the mouse, delivers nothing
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // The window is 704 x 464, the frame at 1 x 2: a window pixel is one hdot across
    // (a mickey) and half a row down (16 mickeys per 8 rows: again a mickey).
    move.motion.xrel = 7;
    move.motion.yrel = 3;
    SDL_PushEvent(&move);
    SDL_PushEvent(&click);
    click.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&click);
    click.type = SDL_MOUSEBUTTONUP;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    EXPECT_EQ(pumped(), (Calls{"mouse 7 3", "buttons 1", "buttons 3", "buttons 2"}));
}

TEST_F(SdlHostTest, GamepadAsTheGamePort) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32768;
    SDL_PushEvent(&e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    e.caxis.value = 32767;
    SDL_PushEvent(&e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = 0;
    SDL_PushEvent(&e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    SDL_PushEvent(&b);
    EXPECT_EQ(pumped(), (Calls{"stick 0 1", "stick 3 254", "stick 1 128", "trigger 3 1"}));
}

TEST_F(SdlHostTest, ClosingTheWindowEndsThePump) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(host->pump(sink, true));
    EXPECT_FALSE(host->pump(sink, false));
}

TEST_F(SdlHostTest, WaitingPumpReturnsOnceAKeyArrives) {
    pushKey(SDL_SCANCODE_SPACE, true);
    EXPECT_TRUE(host->pump(sink, true));
    EXPECT_EQ(sink.calls, Calls{"key 32"});
}

// A PNG's width and height (IHDR, big-endian, at bytes 16 and 20).
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream png(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    if (!png) return {0, 0};
    return {(head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19],
            (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23]};
}

// The screenshot is the picture area without the border, 4:3 at the window's whole
// factor: the 704-pixel-wide window shows the 640 active hdots one to a pixel, so the
// 320-pixel mode comes out at 2 (640 x 480) and the 640-pixel mode at 1 (640 x 480).
TEST_F(SdlHostTest, ScreenshotIsThePictureAreaIn43AtAWholeFactor) {
    EXPECT_EQ(host->screenshot(), "");  // nothing shown yet
    VideoMemory v;
    v.setMode(1);
    host->present(v);
    EXPECT_EQ(pngSize(host->screenshot()), (std::pair<int, int>{640, 480}));
    v.setMode(2);
    host->present(v);
    EXPECT_EQ(pngSize(host->screenshot()), (std::pair<int, int>{640, 480}));
    // A window twice as wide: the 320-pixel mode at 4.
    SdlOptions options;
    options.scale = 2;
    options.screenshotDir = dir.string();
    host.reset();
    host = std::make_unique<SdlHost>(options);
    v.setMode(1);
    host->present(v);
    EXPECT_EQ(pngSize(host->screenshot()), (std::pair<int, int>{1280, 960}));
}

TEST_F(SdlHostTest, AudioQueueCountsSamplesAtTheOutputRate) {
    std::vector<int16_t> second(22050, 1000);  // one second at half the output rate
    host->playAudio(second.data(), second.size(), 22050);
    // Resampled to 44100 samples (without resampling there could be no more than 22050);
    // the dummy device plays them in real time, so a few may be gone already.
    EXPECT_GT(host->audioQueued(), 30000u);
    EXPECT_LE(host->audioQueued(), 44100u);
}

TEST_F(SdlHostTest, ScreenshotsNeverOverwriteAndThePictureGoesBeside) {
    std::vector<std::string> pictures;
    SdlOptions options;
    options.scale = 1;
    options.screenshotDir = (dir / "Pictures").string();  // made when missing
    options.writePicture = [&](const VideoMemory&, const std::string& path) {
        pictures.push_back(path);
    };
    host.reset();
    host = std::make_unique<SdlHost>(options);
    VideoMemory v;
    v.setMode(1);
    host->present(v);
    const std::string first = host->screenshot(), second = host->screenshot();
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], first.substr(0, first.size() - 4) + "-picture.png");
}

TEST_F(SdlHostTest, ShiftF11CyclesTheLookAndShiftF12TheScanlines) {
    std::vector<std::string> changes;
    SdlOptions options;
    options.scale = 1;
    options.aspectCorrection = false;
    options.screenshotDir = dir.string();
    options.look = MonitorLook::amber;
    options.onLookChanged = [&](MonitorLook l, bool lines) {
        changes.push_back(std::string(monitorLookName(l)) + (lines ? " lines" : ""));
    };
    host.reset();
    host = std::make_unique<SdlHost>(options);
    host->pump(sink, false);
    pushKey(SDL_SCANCODE_F11, true, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_F11, false, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_F12, true, KMOD_RSHIFT);
    pushKey(SDL_SCANCODE_F12, false, KMOD_RSHIFT);
    pushKey(SDL_SCANCODE_F11, true, KMOD_LSHIFT);
    EXPECT_EQ(pumped(), Calls{});  // the program sees none of them
    EXPECT_EQ(changes, (std::vector<std::string>{"composite", "composite lines", "rgbi lines"}));
    EXPECT_EQ(host->look(), MonitorLook::rgbi);
    EXPECT_TRUE(host->scanlines());
}

// The window at scale 1 without aspect correction: frame rows two window rows tall, so
// with scanlines the second of each pair is at half brightness.
TEST_F(SdlHostTest, LooksAndScanlinesInTheWindowLeaveVideoMemoryAlone) {
    VideoMemory v;  // 80-column text: a white full block at the top left
    v.textChar(0, 0) = 0xDB;
    v.textAttr(0, 0) = 0x0F;
    const VideoMemory before = v;
    host->present(v);
    int w = 0, h = 0;
    std::vector<uint32_t> px = host->windowPixels(w, h);
    ASSERT_EQ(w, 704);
    ASSERT_EQ(h, 464);
    const size_t block = 32 + 2 * static_cast<size_t>(w) * 16;  // hdot 32, frame row 16
    EXPECT_EQ(px[block], 0xFFFFFFu);
    EXPECT_EQ(px[block + static_cast<size_t>(w)], 0xFFFFFFu);

    pushKey(SDL_SCANCODE_F11, true, KMOD_LSHIFT);  // dark yellow
    pushKey(SDL_SCANCODE_F11, true, KMOD_LSHIFT);  // green
    pushKey(SDL_SCANCODE_F12, true, KMOD_LSHIFT);  // scanlines
    pumped();
    px = host->windowPixels(w, h);
    EXPECT_EQ(px[block], 0x33FF33u);
    // Black at half opacity over it: 33 FF 33 near 19 7F 19 (the blend rounds its own way).
    const uint32_t dim = px[block + static_cast<size_t>(w)];
    EXPECT_NEAR(static_cast<int>((dim >> 8) & 0xFF), 0x7F, 1);
    EXPECT_NEAR(static_cast<int>((dim >> 16) & 0xFF), 0x19, 1);
    EXPECT_EQ(px[block + 2 * static_cast<size_t>(w)], 0x33FF33u);
    EXPECT_TRUE(v.bytes == before.bytes && v.modeControl == before.modeControl);

    // The screenshot is the look too, with the scanlines: the 640 x 200 text picture as
    // 640 x 480.
    const std::string path = host->screenshot();
    std::ifstream png(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(png);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 480);
}

void pushWindowClose() {
    // As SDL reports a window manager's close of the only window: the window's close,
    // then a quit.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
}

// The close question: what each answer does, and the closes that cannot be asked about.
struct CloseCase {
    const char* name;
    bool unsaved;
    CloseAnswer answer;
    CloseSave saveResult;
    bool goesOn;     // the pump carries on (the user stays where they were)
    CloseKind kind;  // how the window closed
    int asked, saves, messages;
};

class SdlCloseTest : public SdlHostTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SdlCloseTest, AnswersOfTheCloseQuestion) {
    const CloseCase& c = GetParam();
    int asked = 0, saves = 0, messages = 0;
    SdlOptions options;
    options.scale = 1;
    options.screenshotDir = dir.string();
    options.askClose = [&] {
        ++asked;
        return c.answer;
    };
    options.showMessage = [&](const std::string&, const std::string& text) {
        ++messages;
        EXPECT_NE(text.find("disk full"), std::string::npos);
    };
    host.reset();
    host = std::make_unique<SdlHost>(options);
    ProgramHooks hooks;
    hooks.unsaved = [&] { return c.unsaved; };
    hooks.save = [&](std::string& error) {
        ++saves;
        if (c.saveResult == CloseSave::failed) error = "disk full (error 61)";
        return c.saveResult;
    };
    host->setProgramHooks(hooks);
    pushWindowClose();
    EXPECT_EQ(host->pump(sink, false), c.goesOn) << c.name;
    EXPECT_EQ(host->closeKind(), c.kind) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(saves, c.saves) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    if (c.goesOn) {
        // The quit that came with the close was this close: the window stays, and a key
        // still comes through.
        pushKey(SDL_SCANCODE_SPACE, true);
        sink.calls.clear();
        EXPECT_TRUE(host->pump(sink, false)) << c.name;
        EXPECT_EQ(sink.calls, Calls{"key 32"}) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SdlCloseTest,
    ::testing::Values(CloseCase{"nothing unsaved", false, CloseAnswer::cancel, CloseSave::saved,
                                false, CloseKind::clean, 0, 0, 0},
                      CloseCase{"cancel", true, CloseAnswer::cancel, CloseSave::saved, true,
                                CloseKind::none, 1, 0, 0},
                      CloseCase{"don't save", true, CloseAnswer::discard, CloseSave::saved, false,
                                CloseKind::discarded, 1, 0, 0},
                      CloseCase{"save", true, CloseAnswer::save, CloseSave::saved, false,
                                CloseKind::saved, 1, 1, 0},
                      CloseCase{"save cancelled at the prompt", true, CloseAnswer::save,
                                CloseSave::cancelled, true, CloseKind::none, 1, 1, 0},
                      CloseCase{"save failed", true, CloseAnswer::save, CloseSave::failed, true,
                                CloseKind::none, 1, 1, 1}));

TEST_F(SdlHostTest, ASignalOrASecondCloseCannotBeAskedAbout) {
    ProgramHooks hooks;
    hooks.unsaved = [] { return true; };
    host->setProgramHooks(hooks);
    // A quit without the window's close (SIGTERM, Ctrl+C) is never asked about.
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(host->pump(sink, false));
    EXPECT_EQ(host->closeKind(), CloseKind::unasked);

    // A close that arrives while the question is up.
    SdlOptions options;
    options.scale = 1;
    options.screenshotDir = dir.string();
    options.askClose = [] {
        pushWindowClose();
        return CloseAnswer::cancel;
    };
    host.reset();
    host = std::make_unique<SdlHost>(options);
    host->setProgramHooks(hooks);
    pushWindowClose();
    EXPECT_FALSE(host->pump(sink, false));
    EXPECT_EQ(host->closeKind(), CloseKind::unasked);
}

TEST_F(SdlHostTest, TheTitleNamesThePictureAndSaysWhatASaveWrote) {
    PictureTitle picture{"B:\\FIRST.PIC", true};
    int saves = 0;
    ProgramHooks hooks;
    hooks.title = [&] { return picture; };
    hooks.saves = [&] { return saves; };
    hooks.savedMessage = [] { return std::string("saved B:FIRST.PIC (~/pics/B/FIRST.PIC)"); };
    host->setProgramHooks(hooks);
    pumped();
    EXPECT_EQ(host->title(), "*FIRST.PIC \u2014 KORVANTELIX");
    picture.unsaved = false;
    saves = 1;
    pumped();
    EXPECT_EQ(host->title(), "saved B:FIRST.PIC (~/pics/B/FIRST.PIC) \u2014 KORVANTELIX");
}

TEST_F(SdlHostTest, DroppedFilesAreReportedInTheTitle) {
    std::vector<std::string> dropped;
    ProgramHooks hooks;
    hooks.dropped = [&](const std::string& path) {
        dropped.push_back(path);
        return path + " is B:X.PIC (F8 o opens it)";
    };
    host->setProgramHooks(hooks);
    SDL_Event begin{};
    begin.type = SDL_DROPBEGIN;
    SDL_PushEvent(&begin);
    for (const char* f : {"/tmp/a.png", "/tmp/b.pic"}) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(f);
        SDL_PushEvent(&e);
    }
    EXPECT_EQ(pumped(), Calls{});
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/a.png", "/tmp/b.pic"}));
    EXPECT_EQ(host->title(),
              "/tmp/a.png is B:X.PIC (F8 o opens it); /tmp/b.pic is B:X.PIC (F8 o opens it) "
              "\u2014 KORVANTELIX");
}

// The window at scale 1 without aspect correction: the frame one window pixel an hdot
// across and two down, the picture's top left at (32, 32).  The pointer over a pixel
// moves the cursor there: the pixel distance times the divisor, less the motion the
// driver still holds.
TEST_F(SdlHostTest, ThePointerAimsTheCursorAtThePixelUnderIt) {
    CursorAim aim;
    aim.cursorX = 150;
    aim.cursorY = 100;
    aim.divisor = 5;
    aim.pendingX = 10;
    aim.pictureWidth = 320;
    bool follows = true;
    ProgramHooks hooks;
    hooks.aim = [&]() -> std::optional<CursorAim> {
        if (!follows) return std::nullopt;
        return aim;
    };
    host->setProgramHooks(hooks);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 32 + 2 * 160 + 1;  // pixel 160 (two hdots a pixel)
    move.motion.y = 32 + 2 * 50 + 1;   // row 50
    SDL_PushEvent(&move);
    // (160 - 150) x 5 - 10 across, (50 - 100) x 5 down.
    EXPECT_EQ(pumped(), (Calls{"mouse 40 -250"}));
    // A click puts the cursor there first, then the button acts.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 32 + 2 * 319;
    click.button.y = 32 + 2 * 199;
    SDL_PushEvent(&click);
    click.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&click);
    EXPECT_EQ(pumped(), (Calls{"mouse 835 495", "buttons 1", "buttons 0"}));
    // Where the cursor does not follow the mouse, the pointer moves nothing; the buttons
    // still act.
    follows = false;
    SDL_PushEvent(&move);
    click.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&click);
    EXPECT_EQ(pumped(), (Calls{"buttons 1"}));
}

}  // namespace
}  // namespace korv
