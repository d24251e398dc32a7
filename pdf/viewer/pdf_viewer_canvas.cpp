/*
 * Passes what GTK reports to the canvas on to the owner's handlers, any of which may be empty.
 * Button, motion and scroll events return the handler's answer, or false without one, so GTK can
 * offer an unclaimed event to the parent widgets. Keys fall back to the base class instead, while
 * size, focus and unmap run the base class first and then tell the owner.
 */
#include "pdf/viewer/pdf_viewer_canvas.h"

namespace vv {

// A type of its own, so that the host can give the canvas an accessible that reads the pages.
PdfViewerCanvas::PdfViewerCanvas(Handlers handlers)
    : Glib::ObjectBase("VvPdfViewerCanvas"), handlers_(std::move(handlers)) {
  set_can_focus(true);
  // A GDK window receives only the events in its mask, so a handler for an event left out here
  // would stay silent. Smooth scrolling and touchpad gestures need bits of their own.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
             Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::KEY_PRESS_MASK |
             Gdk::KEY_RELEASE_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::FOCUS_CHANGE_MASK |
             Gdk::TOUCHPAD_GESTURE_MASK);
  pinch_ = Gtk::GestureZoom::create(*this);
  pinch_->signal_begin().connect([this](GdkEventSequence*) {
    if (handlers_.pinchBegin) handlers_.pinchBegin();
  });
  pinch_->signal_scale_changed().connect([this](double scale) {
    double x = 0, y = 0;
    pinch_->get_bounding_box_center(x, y);
    if (handlers_.pinch) handlers_.pinch(scale, x, y);
  });
}

bool PdfViewerCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (handlers_.draw) handlers_.draw(cr);
  return true;
}

void PdfViewerCanvas::on_size_allocate(Gtk::Allocation& allocation) {
  // The base class stores the new allocation first, so the resized handler can read the new size
  // from the widget.
  Gtk::DrawingArea::on_size_allocate(allocation);
  if (handlers_.resized) handlers_.resized();
}

bool PdfViewerCanvas::on_button_press_event(GdkEventButton* event) {
  return handlers_.press && handlers_.press(event);
}

bool PdfViewerCanvas::on_button_release_event(GdkEventButton* event) {
  return handlers_.release && handlers_.release(event);
}

bool PdfViewerCanvas::on_motion_notify_event(GdkEventMotion* event) {
  return handlers_.motion && handlers_.motion(event);
}

bool PdfViewerCanvas::on_scroll_event(GdkEventScroll* event) {
  return handlers_.scroll && handlers_.scroll(event);
}

bool PdfViewerCanvas::on_key_press_event(GdkEventKey* event) {
  // A claimed key stops here; otherwise the base class still gets its turn.
  if (handlers_.key && handlers_.key(event)) return true;
  return Gtk::DrawingArea::on_key_press_event(event);
}

bool PdfViewerCanvas::on_key_release_event(GdkEventKey* event) {
  if (handlers_.keyRelease && handlers_.keyRelease(event)) return true;
  return Gtk::DrawingArea::on_key_release_event(event);
}

bool PdfViewerCanvas::on_focus_in_event(GdkEventFocus* event) {
  const bool handled = Gtk::DrawingArea::on_focus_in_event(event);
  if (handlers_.focusChanged) handlers_.focusChanged();
  return handled;
}

bool PdfViewerCanvas::on_focus_out_event(GdkEventFocus* event) {
  const bool handled = Gtk::DrawingArea::on_focus_out_event(event);
  if (handlers_.focusChanged) handlers_.focusChanged();
  return handled;
}

bool PdfViewerCanvas::on_leave_notify_event(GdkEventCrossing*) {
  if (handlers_.leave) handlers_.leave();
  // False lets other handlers see the pointer leave as well.
  return false;
}

void PdfViewerCanvas::on_unmap() {
  Gtk::DrawingArea::on_unmap();
  if (handlers_.unmapped) handlers_.unmapped();
}

}  // namespace vv
