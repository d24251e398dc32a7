#pragma once
// Real input for view tests: the pointer moves, buttons, the wheel and keys are sent to the X
// server through XTest at screen coordinates, so that every window and widget between the
// toplevel and the target sees them exactly as it would see a person's hand.
//
// A test program that includes this header runs on an X server of its own: before `main`, it
// starts a private Xvfb and points DISPLAY at it, because test programs run side by side and a
// pointer or keyboard shared between them would make one test's input land in another's window.
// Without Xvfb on the machine it stays on the display it was given.
//
//   x::click(button);                       // middle of the widget
//   x::drag(viewer, {100, 300}, {100, 100});
//   x::flick(viewer, {100, 300}, {100, 100});  // let go while moving
//   x::wheel(viewer, {200, 200}, 3);        // three notches down
//   x::key(GDK_KEY_Tab, {GDK_KEY_Shift_L});
//
// Link the test with `vv_test_x_input`. UI thread only.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

// Xlib's macros would rename words of the including test (testing::Bool, an enum's None).
#undef Bool
#undef Status
#undef True
#undef False
#undef None

// After the lines above, which keep Xlib's macros out of these.
#include "support/gtk_harness.h"
#include "support/private_x_server.h"

namespace vv::test::x {

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

namespace detail {

// Before main: this program's own X server (see the top of this file).
inline const bool privateServer = usePrivateXServer();

inline Display* display() {
  GdkDisplay* gdk = gdk_display_get_default();
  return gdk && GDK_IS_X11_DISPLAY(gdk) ? gdk_x11_display_get_xdisplay(gdk) : nullptr;
}

// Lets the server act on what was sent and GTK handle every event that resulted.
inline void settle() {
  if (Display* d = display()) XSync(d, 0);
  for (int i = 0; i < 3; ++i) {
    runPending();
    g_usleep(2000);
  }
  runPending();
}

inline unsigned keycodeOf(unsigned keyval) {
  Display* d = display();
  if (!d) return 0;
  KeyCode code = XKeysymToKeycode(d, keyval);
  if (code != 0) return code;
  // A key the layout lacks: borrow a spare keycode for it, as xdotool does.
  int min = 0, max = 0, perCode = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* map = XGetKeyboardMapping(d, min, max - min + 1, &perCode);
  int spare = 0;
  for (int k = max; k >= min && spare == 0; --k) {
    bool empty = true;
    for (int j = 0; j < perCode; ++j) empty = empty && map[(k - min) * perCode + j] == 0;
    if (empty) spare = k;
  }
  XFree(map);
  if (spare == 0) return 0;
  KeySym syms[2] = {keyval, keyval};
  XChangeKeyboardMapping(d, spare, 2, syms, 1);
  XSync(d, 0);
  return spare;
}

inline ScreenPoint toScreen(GtkWidget* widget, double x, double y) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  int tx = 0, ty = 0;
  gtk_widget_translate_coordinates(widget, toplevel, static_cast<int>(std::lround(x)),
                                   static_cast<int>(std::lround(y)), &tx, &ty);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &ox, &oy);
  return {static_cast<double>(ox + tx), static_cast<double>(oy + ty)};
}

}  // namespace detail

// The far corner of the screen, where no test window lies.
inline ScreenPoint screenCorner() {
  Display* d = detail::display();
  if (!d) return {};
  Screen* screen = DefaultScreenOfDisplay(d);
  return {static_cast<double>(WidthOfScreen(screen) - 1),
          static_cast<double>(HeightOfScreen(screen) - 1)};
}

// False when no X server could be opened for GTK (the test then skips, or fails under CI).
inline bool available() {
  return detail::display() != nullptr;
}

// The widget's point (its own coordinates; the middle when negative) on the screen.
inline ScreenPoint onScreen(GtkWidget* widget, double x = -1, double y = -1) {
  if (x < 0) x = gtk_widget_get_allocated_width(widget) / 2.0;
  if (y < 0) y = gtk_widget_get_allocated_height(widget) / 2.0;
  return detail::toScreen(widget, x, y);
}
template <typename W>
ScreenPoint onScreen(W& widget, double x = -1, double y = -1) {
  return onScreen(GTK_WIDGET(widget.gobj()), x, y);
}

// Gives the window the X keyboard focus (there is no window manager to do it) and waits for GTK
// to know.
inline void focusWindow(GtkWindow* window) {
  Display* d = detail::display();
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!d || !gdk) return;
  XRaiseWindow(d, gdk_x11_window_get_xid(gdk));
  XSetInputFocus(d, gdk_x11_window_get_xid(gdk), RevertToParent, CurrentTime);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!gtk_window_has_toplevel_focus(window) && std::chrono::steady_clock::now() < until) {
    detail::settle();
  }
}
template <typename W>
void focusWindow(W& window) {
  focusWindow(GTK_WINDOW(window.gobj()));
}

inline void moveTo(ScreenPoint p) {
  if (Display* d = detail::display()) {
    XTestFakeMotionEvent(d, -1, static_cast<int>(std::lround(p.x)),
                         static_cast<int>(std::lround(p.y)), CurrentTime);
  }
  detail::settle();
}

inline void buttonDown(unsigned button = 1) {
  if (Display* d = detail::display()) XTestFakeButtonEvent(d, button, 1, CurrentTime);
  detail::settle();
}

inline void buttonUp(unsigned button = 1) {
  if (Display* d = detail::display()) XTestFakeButtonEvent(d, button, 0, CurrentTime);
  detail::settle();
}

inline void keyDown(unsigned keyval) {
  if (Display* d = detail::display()) {
    XTestFakeKeyEvent(d, detail::keycodeOf(keyval), 1, CurrentTime);
  }
  detail::settle();
}

inline void keyUp(unsigned keyval) {
  if (Display* d = detail::display()) {
    XTestFakeKeyEvent(d, detail::keycodeOf(keyval), 0, CurrentTime);
  }
  detail::settle();
}

// Holds modifier keys (GDK_KEY_Control_L, GDK_KEY_Shift_L, …) for the life of the object.
class Held {
 public:
  explicit Held(std::initializer_list<unsigned> keys) : keys_(keys) {
    for (unsigned k : keys_) keyDown(k);
  }
  ~Held() {
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) keyUp(*it);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  // A copy: the braced list's own array ends with the statement that made the object.
  std::vector<unsigned> keys_;
};

// Holds a key down for `duration` while the program runs, so that the server's autorepeat sends
// further presses (as when a person keeps a key down); the repeat starts after 150 ms here.
inline void holdKey(unsigned keyval, std::chrono::milliseconds duration) {
  if (Display* d = detail::display()) XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 150, 30);
  keyDown(keyval);
  const auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until) {
    runPending();
    g_usleep(2000);
  }
  keyUp(keyval);
}

// A key press and release with `modifiers` held around it.
inline void key(unsigned keyval, std::initializer_list<unsigned> modifiers = {}) {
  Held held(modifiers);
  keyDown(keyval);
  keyUp(keyval);
}

// Whether typing `keyval` takes Shift on this keyboard (">" on the "." key, capitals).
inline bool needsShift(unsigned keyval) {
  Display* d = detail::display();
  if (!d) return false;
  const KeyCode code = XKeysymToKeycode(d, keyval);
  if (code == 0) return false;
  return XkbKeycodeToKeysym(d, code, 0, 0) != keyval && XkbKeycodeToKeysym(d, code, 0, 1) == keyval;
}

// Types plain text (letters, digits, space and the layout's punctuation), with Shift where the
// layout needs it.
inline void type(const std::string& text) {
  for (unsigned char c : text) {
    const unsigned keyval = gdk_unicode_to_keyval(c);
    if (needsShift(keyval)) {
      key(keyval, {GDK_KEY_Shift_L});
    } else {
      key(keyval);
    }
  }
}

inline void clickAt(ScreenPoint p, unsigned button = 1, int count = 1) {
  moveTo(p);
  for (int i = 0; i < count; ++i) {
    buttonDown(button);
    buttonUp(button);
  }
}

// A click in `widget` (its own coordinates; the middle by default).
template <typename W>
void click(W& widget, double x = -1, double y = -1, unsigned button = 1) {
  clickAt(onScreen(widget, x, y), button);
}

// Presses at `from`, moves in `steps` even steps to `to`, `pause` apart, and releases there.
inline void dragScreen(ScreenPoint from, ScreenPoint to, int steps = 12,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(8),
                       unsigned button = 1, bool release = true) {
  moveTo(from);
  buttonDown(button);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    g_usleep(static_cast<gulong>(pause.count()) * 1000);
  }
  if (release) buttonUp(button);
}

// A flick: a quick drag let go while still moving, as a hand throws the content. The moves go
// out 4 ms apart without waiting for the program to handle each, as a pointer reports them however
// busy the program is, and the release follows the last move at once.
inline void flickScreen(ScreenPoint from, ScreenPoint to, int steps = 6, unsigned button = 1) {
  moveTo(from);
  buttonDown(button);
  if (Display* d = detail::display()) {
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      XTestFakeMotionEvent(d, -1, static_cast<int>(std::lround(from.x + (to.x - from.x) * t)),
                           static_cast<int>(std::lround(from.y + (to.y - from.y) * t)),
                           CurrentTime);
      XFlush(d);
      if (i < steps) g_usleep(4000);
    }
    XTestFakeButtonEvent(d, button, 0, CurrentTime);
  }
  detail::settle();
}

template <typename W>
void flick(W& widget, ScreenPoint from, ScreenPoint to, int steps = 6, unsigned button = 1) {
  flickScreen(onScreen(widget, from.x, from.y), onScreen(widget, to.x, to.y), steps, button);
}

// A drag in `widget`'s coordinates.
template <typename W>
void drag(W& widget, ScreenPoint from, ScreenPoint to, int steps = 12,
          std::chrono::milliseconds pause = std::chrono::milliseconds(8), unsigned button = 1,
          bool release = true) {
  dragScreen(onScreen(widget, from.x, from.y), onScreen(widget, to.x, to.y), steps, pause, button,
             release);
}

// Wheel notches at a point of `widget`: positive turns down (or right), negative up (or left).
template <typename W>
void wheel(W& widget, ScreenPoint at, int notches, bool horizontal = false) {
  moveTo(onScreen(widget, at.x, at.y));
  const unsigned button = horizontal ? (notches > 0 ? 7 : 6) : (notches > 0 ? 5 : 4);
  for (int i = 0; i < std::abs(notches); ++i) {
    buttonDown(button);
    buttonUp(button);
  }
}

}  // namespace vv::test::x
