#pragma once
// The one seam between the emulated PC and the machine it runs on.  A host (a window,
// or the headless key-script runner) implements Host; the platform talks to nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

namespace korv {

class VideoMemory;

// What a host delivers into the emulated PC.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // One BIOS key text (1 character, or NUL + scan code) into the keyboard buffer.
    virtual void keyPressed(const std::string& biosText) = 0;
    // The BIOS keyboard flag byte (0040:0017) as the modifier and lock keys are now.
    virtual void keyFlagsChanged(uint8_t flags) = 0;
    // Relative mouse motion in mickeys (right and down positive) and the button bits
    // (bit 0 left, bit 1 right, bit 2 middle).
    virtual void mouseMoved(int dxMickeys, int dyMickeys) = 0;
    virtual void mouseButtons(int buttons) = 0;
    // Game port: axis 0..3 (A-x, A-y, B-x, B-y) with a value 1..254 (128 centre),
    // button 0..3 (A1, A2, B1, B2).
    virtual void stickMoved(int axis, int value) = 0;
    virtual void triggerChanged(int button, bool down) = 0;
    // The Print Screen key: the BIOS calls its print-screen service instead of storing a key.
    virtual void printScreenPressed() {}
};

class Host {
  public:
    virtual ~Host() = default;
    // Show the current picture (the host renders it with the platform's renderer).
    virtual void present(const VideoMemory& video) = 0;
    // Deliver pending input into `sink`.  With wait, block until at least one event
    // arrives (a key-script host types its next key here).  Returns false when the user
    // or the script wants the program to end.
    virtual bool pump(InputSink& sink, bool wait) = 0;
    // Queue signed 16-bit mono samples for playback at `rate` Hz; a silent host drops them.
    virtual void playAudio(const int16_t* samples, size_t count, int rate) = 0;
    // Samples queued and not yet played (so music in the foreground can wait for them).
    virtual size_t audioQueued() const = 0;
    // Drop the samples queued and not yet played (SOUND with duration 0 stops the music).
    virtual void stopAudio() {}
    // Local wall-clock time in milliseconds since 1970-01-01 00:00 local time.
    virtual int64_t nowMillis() = 0;
    // Let time pass (a deterministic host just advances its clock).
    virtual void sleepMillis(int ms) = 0;
};

// Thrown by the platform when the host asked the program to end (window closed, key
// script ran out).  The program catches it to save its backup and leave.
struct HostQuit {};

}  // namespace korv
