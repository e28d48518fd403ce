#include "devices/mouse.h"

#include <algorithm>

namespace korv {

namespace {

// The driver's default arrow: screen mask, then cursor mask (bit 15 the leftmost pixel).
constexpr MouseCursorShape defaultArrow{
    0, 0, {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF,
           0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
           0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000}};

// Whole pixels in `mickeys` at `per8` mickeys per 8 pixels; the rest stays in `remainder`.
int pixelsFrom(int mickeys, int per8, int& remainder) {
    remainder += mickeys * 8;
    int pixels = remainder / per8;
    remainder -= pixels * per8;
    return pixels;
}

}  // namespace

Mouse::Mouse(const VideoMemory& video, bool installed)
    : video_(video), installed_(installed), shape_(defaultArrow) {}

void Mouse::mouseCall(int16_t& function, int16_t& p2, int16_t& p3, int16_t& p4,
                      std::span<const int16_t> block) {
    if (!installed_) {
        // The vector check of function 0; other calls reach no driver and change nothing.
        if (function == 0 && !driverSeen_) {
            function = 0;
            p2 = -1;
        }
        return;
    }
    driverSeen_ = true;
    if (function == 3 || function == 5 || function == 6 || function == 11) read_ = true;
    switch (function) {
        case 0:
            reset(function, p2);
            break;
        case 1:
            cursorCounter_ = std::min(0, cursorCounter_ + 1);
            exclusion_ = false;
            break;
        case 2:
            --cursorCounter_;
            break;
        case 3:
            p2 = static_cast<int16_t>(buttons_);
            p3 = static_cast<int16_t>(reportedX());
            p4 = static_cast<int16_t>(reportedY());
            break;
        case 4:
            x_ = p3;
            y_ = p4;
            clampPosition();
            break;
        case 7:
            minX_ = std::min<int>(p3, p4);  // the driver exchanges a reversed pair
            maxX_ = std::max<int>(p3, p4);
            clampPosition();
            break;
        case 8:
            minY_ = std::min<int>(p3, p4);
            maxY_ = std::max<int>(p3, p4);
            clampPosition();
            break;
        case 9:
            shape_.hotX = p2;
            shape_.hotY = p3;
            std::copy_n(block.begin(), std::min<size_t>(block.size(), 32), shape_.masks.begin());
            break;
        case 11:
            p3 = motionX_;
            p4 = motionY_;
            motionX_ = motionY_ = 0;
            break;
        case 12:
            eventMask_ = static_cast<uint16_t>(p3);
            events_ = 0;
            break;
        case 15:
            // Zero or negative ratios would divide by nothing; the driver keeps the old ones.
            if (p3 > 0 && p4 > 0) {
                mickeysPer8X_ = p3;
                mickeysPer8Y_ = p4;
            }
            break;
        case 16:
            if (block.size() >= 4) {
                exclusion_ = true;
                exLeft_ = block[0];
                exTop_ = block[1];
                exRight_ = block[2];
                exBottom_ = block[3];
            }
            break;
        default:
            break;
    }
}

void Mouse::reset(int16_t& function, int16_t& p2) {
    function = -1;  // FFFFh: a driver is installed
    p2 = 2;         // two buttons
    cursorCounter_ = -1;
    minX_ = 0;
    maxX_ = 639;
    minY_ = 0;
    maxY_ = 199;
    x_ = 320;
    y_ = 100;
    shape_ = defaultArrow;
    eventMask_ = events_ = 0;
    mickeysPer8X_ = 8;
    mickeysPer8Y_ = 16;
    remainderX_ = remainderY_ = 0;
    motionX_ = motionY_ = 0;
    exclusion_ = false;
}

void Mouse::mouseMoved(int dxMickeys, int dyMickeys) {
    if (dxMickeys == 0 && dyMickeys == 0) return;
    motionX_ = static_cast<int16_t>(motionX_ + dxMickeys);
    motionY_ = static_cast<int16_t>(motionY_ + dyMickeys);
    x_ += pixelsFrom(dxMickeys, mickeysPer8X_, remainderX_);
    y_ += pixelsFrom(dyMickeys, mickeysPer8Y_, remainderY_);
    clampPosition();
    events_ |= eventMove;
}

void Mouse::mouseButtons(int buttons) {
    buttons &= 7;
    static constexpr int press[3] = {eventLeftPress, eventRightPress, eventMiddlePress};
    for (int b = 0; b < 3; ++b) {
        bool was = buttons_ & (1 << b), now = buttons & (1 << b);
        if (now && !was) events_ |= press[b];
        if (was && !now) events_ |= press[b] << 1;  // the release bit follows the press bit
    }
    buttons_ = buttons;
}

bool Mouse::cursorVisible() const {
    bool excluded =
        exclusion_ && x_ >= exLeft_ && x_ <= exRight_ && y_ >= exTop_ && y_ <= exBottom_;
    return cursorCounter_ == 0 && !excluded;
}

int Mouse::takeEvents() {
    int e = events_ & eventMask_;
    events_ = 0;
    return e;
}

void Mouse::clampPosition() {
    x_ = std::clamp(x_, minX_, maxX_);
    y_ = std::clamp(y_, minY_, maxY_);
}

// The 640 x 200 virtual screen in the 320-pixel mode counts in steps of 2, in text mode
// in character cells of 8.
int Mouse::reportedX() const {
    if (video_.screen() == 1) return x_ & ~1;
    if (video_.screen() == 0) return x_ & ~7;
    return x_;
}
int Mouse::reportedY() const {
    return video_.screen() == 0 ? (y_ & ~7) : y_;
}

}  // namespace korv
