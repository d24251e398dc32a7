#pragma once
// The window manager plug-in's implementation over the GTK window that holds the engine view.

#include <gtk/gtk.h>

#include "plugins/api/window_manager.h"
#include "plugins/window_manager/window_geometry_tracker.h"

namespace vv {

class GtkWindowManager final : public WindowManager {
 public:
  // `view` is held weakly; the window is its toplevel at the time of each call. Operations fail
  // (queries) or do nothing (commands) once there is no window.
  explicit GtkWindowManager(GtkWidget* view);
  ~GtkWindowManager() override;
  GtkWindowManager(const GtkWindowManager&) = delete;
  GtkWindowManager& operator=(const GtkWindowManager&) = delete;

  Future<Unit> ensureInitialized() override;
  Future<Unit> waitUntilReadyToShow(WindowOptions options) override;
  Future<Unit> setTitle(const std::string& title) override;
  Future<Unit> setMinimumSize(Size size) override;
  Future<Unit> setSize(Size size) override;
  Future<Unit> setPosition(Point position) override;
  Future<Unit> setBounds(Rect bounds) override;
  Future<Rect> getBounds() override;
  Future<Point> getPosition() override;
  Future<Size> getSize() override;
  Future<std::optional<Rect>> getNormalBounds() override;
  Future<Unit> maximize() override;
  Future<Unit> unmaximize() override;
  Future<bool> isMaximized() override;
  Future<bool> isFullScreen() override;
  Future<bool> isVisible() override;
  Future<bool> isFocused() override;
  Future<Unit> show() override;
  Future<Unit> focus() override;
  Future<Unit> close() override;
  sigc::connection addListener(sigc::slot<void(WindowEvent)> listener) override;

 private:
  GtkWindow* window() const;
  void watch(GtkWindow* window);
  void unwatch();
  void report(const std::vector<WindowEvent>& events);
  static gboolean onConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean onWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);

  GtkWidget* view_;               // weak
  GtkWindow* watched_ = nullptr;  // weak
  gulong handlers_[3] = {0, 0, 0};
  WindowGeometryTracker tracker_;
  sigc::signal<void(WindowEvent)> events_;
};

}  // namespace vv
