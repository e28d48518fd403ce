/*
 * Joins the host to the emulated components. Input calls from the host go to the keyboard buffer,
 * mouse and game port, while key reads show the picture when due, pump the host and take the
 * oldest buffered key. The pump also refreshes the BIOS tick count, throws HostQuit when the host
 * wants to stop, and beeps for dropped keys.
 */
#include "machine/machine.h"

#include "console/clock_text.h"
#include "machine/clock.h"

namespace korv {

Machine::Machine(Host& host) : host_(host) {
    dos.attachPrinter(&lpt1_);
    ticks();
}

Machine::~Machine() {
    // Every file is closed (an output file saved, one on LPT1 flushed to the printer)
    // while the disk and the printer are still there; what fails here has nobody to be
    // reported to, and its old file stays.
    try {
        files.closeAll();
    } catch (...) {
    }
    // Reached even when closeAll threw: the catch keeps the exception from leaving the destructor,
    // which would end the process.
    files.abandonAll();
}

void Machine::keyPressed(const std::string& biosText) {
    if (!keyboard.push(biosText)) keyDropped_ = true;
}

void Machine::keyFlagsChanged(uint8_t flags) {
    keyboard.setFlags(flags);
}

void Machine::mouseMoved(int dxMickeys, int dyMickeys) {
    mouse.mouseMoved(dxMickeys, dyMickeys);
}

void Machine::mouseButtons(int buttons) {
    mouse.mouseButtons(buttons);
}

void Machine::stickMoved(int axis, int value) {
    gamePort.stickMoved(axis, value);
}

void Machine::triggerChanged(int button, bool down) {
    gamePort.triggerChanged(button, down);
}

void Machine::printScreen() {
    korv::printScreen(video, printer, printScreenStatus);
}

void Machine::pump(bool wait) {
    bool goOn = host_.pump(*this, wait);
    ticks();
    if (!goOn) throw HostQuit{};
    // However many keys were dropped since the last beep, they give one beep.
    if (keyDropped_) {
        keyDropped_ = false;
        sound.beep();
    }
}

std::string Machine::inkey() {
    if (!presented_ || host_.nowMillis() - lastPresent_ >= pollFrameMillis) present();
    pump(false);
    return keyboard.pop();
}

std::string Machine::waitKey() {
    present();
    while (keyboard.empty()) pump(true);
    return keyboard.pop();
}

std::string Machine::waitKey(const std::function<std::string()>& poll) {
    for (;;) {
        // The poll runs before the buffer is looked at, so its key wins and a buffered key stays
        // queued for the next read.
        std::string key = poll();
        if (!key.empty()) return key;
        if (!keyboard.empty()) return keyboard.pop();
        present();
        pump(true);
    }
}

void Machine::present() {
    host_.present(video);
    lastPresent_ = host_.nowMillis();
    presented_ = true;
}

void Machine::setMode(int screen) {
    video.setMode(screen);
    graphics.reset();
}

std::string Machine::timeText() {
    return korv::timeText(host_.nowMillis());
}

std::string Machine::dateText() {
    return korv::dateText(host_.nowMillis());
}

uint32_t Machine::ticks() {
    uint32_t t = biosTicks(host_.nowMillis());
    // Low word first: the day's last count, 1800AFh, is stored as 00AFh, then 0018h.
    video.bios.setWord(BiosData::tickCounter, t & 0xFFFF);
    video.bios.setWord(BiosData::tickCounter + 2, t >> 16);
    return t;
}

}  // namespace korv
