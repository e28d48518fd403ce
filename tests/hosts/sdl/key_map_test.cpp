// The shared key table is keyed by USB HID usage ids; SDL's scan codes are those ids and
// its key names are the ones the remap file uses, so the window host needs no table of
// its own.
#include "common/key_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(SdlKeyMap, ScanCodesAreUsageIds) {
    EXPECT_EQ(physicalKey(SDL_SCANCODE_A).unshifted, 'a');
    EXPECT_EQ(physicalKey(SDL_SCANCODE_0).unshifted, '0');
    EXPECT_EQ(physicalKey(SDL_SCANCODE_KP_7).key, PcKey::Home);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_HOME).key, PcKey::GreyHome);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_NONUSBACKSLASH).unshifted, '\\');
    EXPECT_EQ(physicalKey(SDL_SCANCODE_RALT).modifier, ModifierKey::RightAlt);
    EXPECT_EQ(physicalKey(SDL_SCANCODE_NUMLOCKCLEAR).kind, PhysicalKey::Kind::lock);
    EXPECT_EQ(usage::f11, SDL_SCANCODE_F11);
    EXPECT_EQ(usage::f12, SDL_SCANCODE_F12);
}

TEST(SdlKeyMap, NamesAreSdlNames) {
    for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
        const std::string name = usageName(code);
        if (!name.empty()) {
            EXPECT_EQ(name, SDL_GetScancodeName(static_cast<SDL_Scancode>(code))) << code;
        }
    }
}

}  // namespace
}  // namespace korv
