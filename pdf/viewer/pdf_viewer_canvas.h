#pragma once
// The drawing surface of the viewer: forwards drawing, size changes, focus and input to its owner.
// It takes the keyboard focus (a click on it gives it the keyboard).

#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturezoom.h>

#include <functional>

namespace vv {

class PdfViewerCanvas : public Gtk::DrawingArea {
 public:
  struct Handlers {
    std::function<void(const Cairo::RefPtr<Cairo::Context>&)> draw;
    std::function<void()> resized;
    std::function<bool(GdkEventButton*)> press, release;
    std::function<bool(GdkEventMotion*)> motion;
    std::function<bool(GdkEventScroll*)> scroll;
    std::function<bool(GdkEventKey*)> key, keyRelease;
    std::function<void()> leave, unmapped;
    // The keyboard came or went.
    std::function<void()> focusChanged;
    std::function<void()> pinchBegin;
    std::function<void(double scale, double x, double y)> pinch;
  };

  explicit PdfViewerCanvas(Handlers handlers);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_focus_in_event(GdkEventFocus* event) override;
  bool on_focus_out_event(GdkEventFocus* event) override;
  void on_unmap() override;

 private:
  Handlers handlers_;
  Glib::RefPtr<Gtk::GestureZoom> pinch_;
};

}  // namespace vv
