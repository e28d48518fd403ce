#pragma once
// Whether the desktop has a window manager (which fullscreen needs).  Apart from the
// window host, since Xlib's names clash with the program's own.
#include <SDL.h>

namespace korv {

// On X11: whether a window manager says so on the root window (_NET_SUPPORTING_WM_CHECK,
// as every current one does).  Elsewhere one is taken to run.
bool windowManagerRuns(SDL_Window* window);

}  // namespace korv
