// Apart from the window's code, since Xlib's macros (None, True, Status) would
// clash with names there.
#include "platform/sdl/window_manager.h"

#include <SDL_syswm.h>

#ifdef WAVEDEMO_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace {

#ifdef WAVEDEMO_X11
bool x11_info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

XErrorHandler handler_before = nullptr;

// SDL wakes its own wait for events by sending a message to the window over a
// second connection to the X server. The server may take that message after the
// window's destruction over the first connection, and answers BadWindow, which
// Xlib's default handler would turn into exit status 1 as SDL closes the display.
// Such a message has nobody left to read it; every other error goes on as before.
int tolerant_handler(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return handler_before ? handler_before(display, error) : 0;
}
#endif

}  // namespace

SDL_Rect window_box(SDL_Window* window) {
  SDL_Rect box{};
  SDL_GetWindowPosition(window, &box.x, &box.y);
  SDL_GetWindowSize(window, &box.w, &box.h);
#ifdef WAVEDEMO_X11
  SDL_SysWMinfo info;
  if (!x11_info(window, info)) return box;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  Window child;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) &&
      XTranslateCoordinates(display, info.info.x11.window, attributes.root, 0, 0, &box.x, &box.y, &child))
    box.w = attributes.width, box.h = attributes.height;
#endif
  return box;
}

bool window_manager_present(SDL_Window* window) {
#ifdef WAVEDEMO_X11
  SDL_SysWMinfo info;
  if (!x11_info(window, info)) return true;
  // A running window manager names its check window on the root window.
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &left, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return named;
#else
  (void)window;
  return true;
#endif
}

void tolerate_messages_to_destroyed_windows() {
#ifdef WAVEDEMO_X11
  // SDL saves the handler it finds when its video starts and puts it back when
  // that stops, before it closes its connections; set later, this one would be
  // gone by the time the error arrives.
  static const bool installed = [] {
    handler_before = XSetErrorHandler(tolerant_handler);
    return true;
  }();
  (void)installed;
#endif
}
