/*
 * Drives a program on an X server of its own: it finds the program's window by process id, gives
 * it the keyboard focus, and sends it synthetic keys and a close request over one Xlib connection.
 * The constructor opens that connection only when the server runs, so available() must be true
 * before the other calls. Keys go to whichever window has the focus, so focusWindowOf comes before
 * tap and type.
 */
#include "private_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace vv::test {

namespace {

std::optional<unsigned long> cardinalProperty(Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<unsigned long> value;
  // Xlib returns format-32 items as C longs, eight bytes each on 64-bit Linux, so the cast must
  // not be to a 32-bit type.
  if (data && count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
  // Xlib can allocate a buffer even when no item matched, so it is freed whether or not a value
  // was taken.
  if (data) XFree(data);
  return value;
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
  if (server_.running()) display_ = XOpenDisplay(server_.name().c_str());
}

PrivateDisplay::~PrivateDisplay() {
  if (display_) XCloseDisplay(display_);
}

unsigned long PrivateDisplay::focusWindowOf(pid_t pid) {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes)) continue;
        // Focusing a window that is not viewable is an X error, and override-redirect windows are
        // typically menus and tooltips.
        if (attributes.map_state != IsViewable || attributes.override_redirect) continue;
        // A window without the property yields an empty optional, which equals no pid.
        if (cardinalProperty(display_, children[i], pidAtom) == static_cast<unsigned long>(pid))
          found = children[i];
      }
      if (children) XFree(children);
    }
    if (found) {
      XSetInputFocus(display_, found, RevertToParent, CurrentTime);
      XSync(display_, False);
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

void PrivateDisplay::tap(unsigned long key, std::initializer_list<unsigned long> modifiers) {
  auto press = [this](unsigned long symbol, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), down ? True : False,
                      CurrentTime);
  };
  for (auto modifier : modifiers) press(modifier, true);
  press(key, true);
  press(key, false);
  // Modifiers go up in reverse order, so Alt+Shift+S releases S, Shift, Alt.
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) press(*it, false);
  XSync(display_, False);
}

void PrivateDisplay::type(const std::string& text) {
  // Latin-1 letters and the space are their own key symbols.
  for (char c : text) tap(static_cast<unsigned char>(c));
}

void PrivateDisplay::closeAsWindowManager(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace vv::test
