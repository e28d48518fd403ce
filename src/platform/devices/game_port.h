#pragma once
// The game port as STICK and STRIG read it: two joysticks of two axes and two buttons.
#include <array>

#include "base/runtime_error.h"

namespace korv {

class GamePort {
  public:
    explicit GamePort(ErrorContext& errors) : errors_(errors) {}

    // From the host: axis 0..3 (A-x, A-y, B-x, B-y) at 1..254 with 128 the centre;
    // button 0..3 (A1, A2, B1, B2).  Until the host reports an axis it reads 0, the
    // reading of a port with no joystick.
    void stickMoved(int axis, int value);
    void triggerChanged(int button, bool down);
    // The joystick is gone: its axes read 0 again and its buttons are up.
    void joystickRemoved(int stick);

    // STICK(n): n = 0 samples all four axes and returns A-x; 1..3 return A-y, B-x and
    // B-y as the last STICK(0) sampled them.  Other n: error 5.
    int stick(int n);
    // STRIG(n), -1 or 0: even n = the button was pressed since the last STRIG(n), odd n =
    // it is down now; 0/1 A1, 2/3 B1, 4/5 A2, 6/7 B2.  Other n: error 5.
    int strig(int n);

    // A host axis value on the scale of the readings: about 1..190, centre 96.
    static int reading(int hostValue);

  private:
    ErrorContext& errors_;
    std::array<int, 4> axes_{};     // host values, 0 = no joystick
    std::array<int, 4> latched_{};  // readings as the last STICK(0) took them
    std::array<bool, 4> down_{};
    std::array<bool, 4> pressedSince_{};
};

}  // namespace korv
