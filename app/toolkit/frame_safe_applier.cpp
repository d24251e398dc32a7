/*
 * Holds changes back while the widget's frame clock is between its before-paint and after-paint
 * signals, and runs them in order afterwards. Those signals flip inFrame_, by which apply either
 * queues a change or runs it. The clock is watched from realize to unrealize, which also drops the
 * queue.
 */
#include "app/toolkit/frame_safe_applier.h"

#include <gtk/gtk.h>

namespace vv {

FrameSafeApplier::FrameSafeApplier(Gtk::Widget& widget) : widget_(widget) {
  connections_.push_back(widget_.signal_realize().connect([this] { watch(); }));
  connections_.push_back(widget_.signal_unrealize().connect([this] {
    unwatch();
    pending_.clear();
  }));
  if (widget_.get_realized()) watch();
}

FrameSafeApplier::~FrameSafeApplier() {
  for (auto& connection : connections_) connection.disconnect();
  unwatch();
}

void FrameSafeApplier::apply(std::function<void()> change) {
  if (!gtk_widget_is_toplevel(gtk_widget_get_toplevel(widget_.gobj()))) return;
  if (inFrame_) {
    pending_.push_back(std::move(change));
    return;
  }
  change();
}

void FrameSafeApplier::watch() {
  // Lets go of any earlier clock first, so that handlers are never connected twice.
  unwatch();
  clock_ = gtk_widget_get_frame_clock(widget_.gobj());
  if (clock_ == nullptr) return;
  g_object_ref(clock_);
  beforeId_ = g_signal_connect(clock_, "before-paint", G_CALLBACK(&FrameSafeApplier::onBeforePaint), this);
  afterId_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&FrameSafeApplier::onAfterPaint), this);
}

void FrameSafeApplier::unwatch() {
  if (clock_ == nullptr) return;
  g_signal_handler_disconnect(clock_, beforeId_);
  g_signal_handler_disconnect(clock_, afterId_);
  g_object_unref(clock_);
  clock_ = nullptr;
  inFrame_ = false;
}

void FrameSafeApplier::flush() {
  // Moved out first, so that a change that unrealizes the widget, and so clears pending_, doesn't
  // destroy the list being run.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& change : pending) change();
}

void FrameSafeApplier::onBeforePaint(GdkFrameClock*, gpointer self) {
  static_cast<FrameSafeApplier*>(self)->inFrame_ = true;
}

void FrameSafeApplier::onAfterPaint(GdkFrameClock*, gpointer self) {
  auto* applier = static_cast<FrameSafeApplier*>(self);
  // Cleared before the flush, so that a change which calls apply again runs at once.
  applier->inFrame_ = false;
  applier->flush();
}

}  // namespace vv
