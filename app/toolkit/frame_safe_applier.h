#pragma once
// Applies state changes outside the toolkit's frame: a change requested while GTK lays out or
// paints a frame of the widget's window runs right after that frame, one requested at any other
// time runs at once. Changes for a widget that is not in a window are dropped, and so are queued
// ones when the widget leaves its window first. UI thread only.

#include <gtkmm/widget.h>
#include <sigc++/sigc++.h>

#include <functional>
#include <vector>

typedef struct _GdkFrameClock GdkFrameClock;

namespace vv {

class FrameSafeApplier : public sigc::trackable {
 public:
  explicit FrameSafeApplier(Gtk::Widget& widget);
  ~FrameSafeApplier();
  FrameSafeApplier(const FrameSafeApplier&) = delete;
  FrameSafeApplier& operator=(const FrameSafeApplier&) = delete;

  void apply(std::function<void()> change);
  bool inFrame() const { return inFrame_; }

 private:
  void watch();
  void unwatch();
  void flush();
  static void onBeforePaint(GdkFrameClock* clock, gpointer self);
  static void onAfterPaint(GdkFrameClock* clock, gpointer self);

  Gtk::Widget& widget_;
  GdkFrameClock* clock_ = nullptr;
  gulong beforeId_ = 0;
  gulong afterId_ = 0;
  bool inFrame_ = false;
  std::vector<std::function<void()>> pending_;
  std::vector<sigc::connection> connections_;
};

}  // namespace vv
