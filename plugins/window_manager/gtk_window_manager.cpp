/*
 * Carries out window commands and queries on whichever GTK window currently holds the view,
 * looking it up again on each call. Commands hand their request to GTK and return a completed
 * future, which does not mean the desktop has acted on it yet. Actual changes come back as GTK
 * signals once ensureInitialized has connected them: configure and state signals pass through the
 * geometry tracker, which decides what events they amount to, while a delete request is emitted to
 * the listeners directly.
 */
#include "plugins/window_manager/gtk_window_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vv {

namespace {

std::runtime_error noWindow() {
  return std::runtime_error("the application window is gone");
}

template <class T>
Future<T> failNoWindow() {
  return Future<T>::failed(std::make_exception_ptr(noWindow()));
}

bool finite(double v) {
  return std::isfinite(v);
}

WindowStateFlags flagsOf(GdkWindowState state) {
  return {(state & GDK_WINDOW_STATE_MAXIMIZED) != 0, (state & GDK_WINDOW_STATE_FULLSCREEN) != 0};
}

// Before the window is realised there is no GdkWindow to ask, so the maximised flag comes from
// GTK's own record and full screen counts as false.
WindowStateFlags currentFlags(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk) return {static_cast<bool>(gtk_window_is_maximized(window)), false};
  return flagsOf(gdk_window_get_state(gdk));
}

Rect currentBounds(GtkWindow* window) {
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window, &x, &y);
  gtk_window_get_size(window, &width, &height);
  return {double(x), double(y), double(width), double(height)};
}

// The work area of the monitor the window is on (or the primary one before it is shown).
GdkRectangle workAreaFor(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
  // Reached when the window is not realised yet or GDK finds no monitor for it. Some desktops name
  // no primary monitor, hence the further step to the first one; with no monitor at all the area
  // stays zero.
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// The largest window extent along a work-area side; unlimited when no monitor reports one.
int fitting(int workAreaExtent) {
  // The result is at least 1, which keeps the upper bound of the std::clamp calls from falling
  // below their lower bound of 0 or 1. An extent of 0 means "unknown" and must not shrink the
  // window to nothing.
  return workAreaExtent > 0 ? workAreaExtent : std::numeric_limits<int>::max();
}

// The idle source holds its own reference, so the pointer stays valid even if the window is
// destroyed elsewhere before the source runs. Returning G_SOURCE_REMOVE makes it run once, and
// g_object_unref then drops the reference.
void destroyLater(GtkWindow* window) {
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer data) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(data));
        return G_SOURCE_REMOVE;
      },
      g_object_ref(window), g_object_unref);
}

}  // namespace

GtkWindowManager::GtkWindowManager(GtkWidget* view) : view_(view) {
  // GObject writes null into view_ when the view goes away. It keeps the address of this member,
  // so the object must not be copied or moved, and the destructor has to unregister the address.
  if (view_) g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

GtkWindowManager::~GtkWindowManager() {
  unwatch();
  if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

// For a view that is in no window, gtk_widget_get_toplevel returns the topmost ancestor or the
// view itself, so the result is checked before the cast. Null tells callers that there is no
// window.
GtkWindow* GtkWindowManager::window() const {
  if (!view_) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(view_);
  return gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Watches one window at a time: the same window again is a no-op, which keeps handlers from being
// connected twice, and a different one replaces the former. The handlers receive a raw `this`, so
// the destructor must call unwatch.
void GtkWindowManager::watch(GtkWindow* window) {
  if (window == watched_) return;
  unwatch();
  watched_ = window;
  g_object_add_weak_pointer(G_OBJECT(watched_), reinterpret_cast<gpointer*>(&watched_));
  handlers_[0] = g_signal_connect(window, "configure-event", G_CALLBACK(onConfigure), this);
  handlers_[1] = g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), this);
  handlers_[2] = g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
}

// If the window has already gone, its weak pointer has made watched_ null and its handlers went
// with it, so nothing is left to disconnect. Otherwise the weak pointer is removed last, while
// watched_ still holds the window.
void GtkWindowManager::unwatch() {
  if (!watched_) return;
  for (gulong& handler : handlers_) {
    if (handler) g_signal_handler_disconnect(watched_, handler);
    handler = 0;
  }
  g_object_remove_weak_pointer(G_OBJECT(watched_), reinterpret_cast<gpointer*>(&watched_));
  watched_ = nullptr;
}

// The tracker has already stored the new state when this runs, so a listener that asks for
// getNormalBounds gets the updated answer.
void GtkWindowManager::report(const std::vector<WindowEvent>& events) {
  for (WindowEvent event : events) events_.emit(event);
}

gboolean GtkWindowManager::onConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
  auto* self = static_cast<GtkWindowManager*>(data);
  GtkWindow* window = GTK_WINDOW(widget);
  // The flags are read together with the bounds, because the tracker uses them to decide whether
  // these bounds count as normal. FALSE lets GTK go on with its own handling.
  self->report(self->tracker_.onConfigure(currentBounds(window), currentFlags(window)));
  return FALSE;
}

gboolean GtkWindowManager::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<GtkWindowManager*>(data);
  self->report(self->tracker_.onStateChanged(flagsOf(event->new_window_state)));
  return FALSE;
}

gboolean GtkWindowManager::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<GtkWindowManager*>(data)->events_.emit(WindowEvent::close);
  return FALSE;  // whether the window closes is the exit-request hook's decision
}

Future<Unit> GtkWindowManager::ensureInitialized() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  watch(w);
  return readyUnit();
}

Future<Unit> GtkWindowManager::waitUntilReadyToShow(WindowOptions options) {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  gtk_window_unfullscreen(w);
  gtk_window_deiconify(w);
  int width = 0, height = 0;
  // The current size is the fallback for centring when no usable size is given.
  gtk_window_get_size(w, &width, &height);
  const GdkRectangle area = workAreaFor(w);
  if (options.size && finite(options.size->width) && finite(options.size->height)) {
    // The initial size fits the screen, also where scaling leaves few logical pixels.
    width = std::clamp(int(std::lround(options.size->width)), 1, fitting(area.width));
    // Examples for a 1600 × 1000 work area: 1024 × 768 is kept, while 2000 × 1200 becomes 1600 ×
    // 1000.
    height = std::clamp(int(std::lround(options.size->height)), 1, fitting(area.height));
    gtk_window_resize(w, width, height);
  }
  if (options.center) {
    // Uses the size just requested rather than asking GTK again, as the resize may not have taken
    // effect yet. In a 1600 × 1000 area at the origin, a 1024 × 768 window goes to (288, 116).
    gtk_window_move(w, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  }
  return readyUnit();
}

Future<Unit> GtkWindowManager::setTitle(const std::string& title) {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  gtk_window_set_title(w, title.c_str());
  return readyUnit();
}

Future<Unit> GtkWindowManager::setMinimumSize(Size size) {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  if (!finite(size.width) || !finite(size.height))
    return Future<Unit>::failed(std::make_exception_ptr(std::invalid_argument("minimum size")));
  // Never larger than the screen the window is on: on a small or highly scaled screen the window
  // would otherwise reach past its edges.
  const GdkRectangle area = workAreaFor(w);
  // With 512 × 512 requested on a work area 480 high, the minimum becomes 512 × 480. A negative
  // request becomes 0.
  GdkGeometry geometry{};
  geometry.min_width = std::clamp(int(std::lround(size.width)), 0, fitting(area.width));
  geometry.min_height = std::clamp(int(std::lround(size.height)), 0, fitting(area.height));
  gtk_window_set_geometry_hints(w, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  return readyUnit();
}

Future<Unit> GtkWindowManager::setSize(Size size) {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  if (!finite(size.width) || !finite(size.height))
    return Future<Unit>::failed(std::make_exception_ptr(std::invalid_argument("window size")));
  // GTK requires a positive size, so zero and negative values become 1. Unlike the initial size,
  // this one is not limited to the work area.
  gtk_window_resize(w, std::max(1, int(std::lround(size.width))),
                    std::max(1, int(std::lround(size.height))));
  return readyUnit();
}

Future<Unit> GtkWindowManager::setPosition(Point position) {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  if (!finite(position.x) || !finite(position.y))
    return Future<Unit>::failed(std::make_exception_ptr(std::invalid_argument("window position")));
  gtk_window_move(w, int(std::lround(position.x)), int(std::lround(position.y)));
  return readyUnit();
}

// Position and size are checked separately and in this order, so a valid position has already been
// requested by the time setSize rejects a non-finite width or height.
Future<Unit> GtkWindowManager::setBounds(Rect bounds) {
  return setPosition({bounds.x, bounds.y}).chain([this, bounds](const Unit&) {
    return setSize({bounds.width, bounds.height});
  });
}

Future<Rect> GtkWindowManager::getBounds() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Rect>();
  return Future<Rect>::ready(currentBounds(w));
}

Future<Point> GtkWindowManager::getPosition() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Point>();
  Rect b = currentBounds(w);
  return Future<Point>::ready({b.x, b.y});
}

Future<Size> GtkWindowManager::getSize() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Size>();
  Rect b = currentBounds(w);
  return Future<Size>::ready({b.width, b.height});
}

Future<std::optional<Rect>> GtkWindowManager::getNormalBounds() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<std::optional<Rect>>();
  // For the watched window the tracker alone answers, and it has no bounds until a configure event
  // arrives in the normal state.
  if (watched_ == w) return Future<std::optional<Rect>>::ready(tracker_.normalBounds());
  // Not watched (not initialised yet): the current bounds are normal unless maximised.
  WindowStateFlags flags = currentFlags(w);
  if (flags.maximized || flags.fullScreen) return Future<std::optional<Rect>>::ready(std::nullopt);
  return Future<std::optional<Rect>>::ready(currentBounds(w));
}

Future<Unit> GtkWindowManager::maximize() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  // Only a request: listeners hear of `maximized` when the state change comes back through the
  // tracker.
  gtk_window_maximize(w);
  return readyUnit();
}

Future<Unit> GtkWindowManager::unmaximize() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  gtk_window_unmaximize(w);
  return readyUnit();
}

Future<bool> GtkWindowManager::isMaximized() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<bool>();
  return Future<bool>::ready(gtk_window_is_maximized(w));
}

Future<bool> GtkWindowManager::isFullScreen() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<bool>();
  // GTK 3 has no getter for full screen on GtkWindow, so the flag is taken from the GdkWindow
  // state.
  return Future<bool>::ready(currentFlags(w).fullScreen);
}

Future<bool> GtkWindowManager::isVisible() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<bool>();
  // Tells whether the widget has been shown, not whether the user can see it: a window covered by
  // others still counts as visible.
  return Future<bool>::ready(gtk_widget_get_visible(GTK_WIDGET(w)));
}

Future<bool> GtkWindowManager::isFocused() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<bool>();
  return Future<bool>::ready(gtk_window_is_active(w));
}

Future<Unit> GtkWindowManager::show() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  gtk_widget_show(GTK_WIDGET(w));
  return readyUnit();
}

Future<Unit> GtkWindowManager::focus() {
  GtkWindow* w = window();
  if (!w) return failNoWindow<Unit>();
  // Presenting also shows a hidden window and restores a minimised one, besides asking for the
  // focus.
  gtk_window_present(w);
  return readyUnit();
}

Future<Unit> GtkWindowManager::close() {
  GtkWindow* w = window();
  // A missing window counts as success here, whereas the other commands fail without one.
  if (!w) return readyUnit();  // already closed
  // Later, not inside the caller's own stack of window callbacks.
  destroyLater(w);
  return readyUnit();
}

sigc::connection GtkWindowManager::addListener(sigc::slot<void(WindowEvent)> listener) {
  return events_.connect(listener);
}

}  // namespace vv
