#pragma once
// The emulated PC in one object: the composition root that owns one of every platform
// component, wires them to each other and to the host, and is what the program talks
// to.  Input from the host arrives through InputSink; every key the program reads goes
// through KeySource.
#include <cstdint>
#include <functional>
#include <string>

#include "base/host.h"
#include "base/key_source.h"
#include "base/runtime_error.h"
#include "console/console.h"
#include "devices/game_port.h"
#include "devices/mouse.h"
#include "devices/print_screen.h"
#include "devices/printer.h"
#include "dos/dos.h"
#include "files/files.h"
#include "graphics/graphics.h"
#include "keyboard/keyboard_buffer.h"
#include "machine/printer_stream.h"
#include "machine/randomiser.h"
#include "sound/sound.h"
#include "video/video_memory.h"

namespace korv {

class Machine : public InputSink, public KeySource {
    Host& host_;  // first: the components below are built over it

  public:
    // Host time between two frames shown while the program only polls for keys.
    static constexpr int pollFrameMillis = 20;

    explicit Machine(Host& host);
    // Closes the files before anything they write to goes (see the members below).
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Host& host() { return host_; }

    // The components, in the order they are built; they are destroyed in the reverse
    // order, after ~Machine has closed every file.  The devices a file can write to (the
    // printer and the stream over it, `lpt1_`) are declared before `files`, so even the
    // files' own destructor finds them whole.
    ErrorContext errors;
    VideoMemory video;
    KeyboardBuffer keyboard{video.bios};
    Graphics graphics{video, errors};
    Console console{video, *this, errors};
    Sound sound{host_, errors};
    Printer printer{errors};

  private:
    PrinterStream lpt1_{printer};  // "LPT1:" of the file services

  public:
    Dos dos{errors};
    Files files{dos, errors};
    Mouse mouse{video, false};  // a host with a mouse installs the driver
    GamePort gamePort{errors};
    uint8_t printScreenStatus = printScreenIdle;  // 0050:0000
    std::string commandTail;                      // the text after the program's name
    Randomiser random;

    // InputSink: what the host delivers.
    void keyPressed(const std::string& biosText) override;
    void keyFlagsChanged(uint8_t flags) override;
    void mouseMoved(int dxMickeys, int dyMickeys) override;
    void mouseButtons(int buttons) override;
    void stickMoved(int axis, int value) override;
    void triggerChanged(int button, bool down) override;
    void printScreenPressed() override { printScreen(); }

    // KeySource.  inkey lets the host deliver what is pending without waiting (and shows
    // the picture now and then, so it stays live while the program polls); waitKey shows
    // the picture and lets the host wait until a key is there.  Both throw HostQuit when
    // the host wants the program to end.
    std::string inkey() override;
    std::string waitKey() override;
    // A wait that keeps polling: before every wait for the host, `poll` runs (the
    // program's pointing devices and running clock) and may end the wait with a key text
    // of its own; the picture is shown before each wait, so what the poll drew is seen.
    std::string waitKey(const std::function<std::string()>& poll);

    // Shows the current picture now.
    void present();

    // SCREEN 0, 1 or 2: the video mode with its register defaults, and every service
    // that keeps per-mode state starts afresh.
    void setMode(int screen);

    // TIME$, DATE$ and the BIOS tick count (also kept in 0040:006C) from the host's clock.
    std::string timeText();
    std::string dateText();
    uint32_t ticks();

    // INT 5: the screen as characters to the printer (Print Screen key, the service).
    void printScreen();

  private:
    int64_t lastPresent_ = 0;
    bool presented_ = false;
    bool keyDropped_ = false;  // the buffer was full: beep once the host is done delivering

    void pump(bool wait);
};

}  // namespace korv
