/*
 * Looks up one property on the X11 root window over SDL's own display connection, and answers true
 * without a lookup wherever X11 is not in use.
 */
#include "sdl/window_manager.h"

#ifdef KORV_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace korv {

bool windowManagerRuns(SDL_Window* window) {
#ifdef KORV_HAVE_X11
    SDL_SysWMinfo info;
    // SDL checks this version before filling info; left unset, the call can fail and give true.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // True creates no atom, so None means no client has ever used the name.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int r = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                     XA_WINDOW, &type, &format, &count, &after, &data);
    // Success also comes back for an absent property, with count 0.
    const bool found = r == Success && data && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace korv
