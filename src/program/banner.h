#pragma once
// The program's banner: shown on text row 1 at start-up and on the closing screen; its
// first 11 characters, the product name, also sign the settings stored in a picture.
namespace korv {

inline constexpr const char* titleBanner = "KORVANTELIX   Version 3.75";

}  // namespace korv
