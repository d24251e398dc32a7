/*
 * Paints a progress line and runs a frame tick only while the unknown-amount sweep is on screen.
 * Changes of progress and of mapping all go through updateSweep, which starts or stops the tick to
 * match the state. Drawing takes the segment's place from the elapsed time, so a late frame does
 * not slow the sweep.
 */
#include "app/widgets/linear_progress/linear_progress_strip.h"

#include <algorithm>
#include <cmath>

#include "app/theme/color/argb.h"
#include "app/widgets/download_status/theme_color.h"

namespace vv {

LinearProgressStrip::LinearProgressStrip() {
  set_name("linear-progress-strip");
  set_size_request(-1, kHeight);
  get_accessible()->set_role(Atk::ROLE_PROGRESS_BAR);
}

LinearProgressStrip::~LinearProgressStrip() {
  // The tick callback captures this, so it must not outlive the strip.
  if (sweepTick_ != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(sweepTick_);
}

void LinearProgressStrip::showProgress(std::optional<double> fraction) {
  if (fraction) fraction = std::clamp(*fraction, 0.0, 1.0);
  // Two empty fractions compare equal, so repeated reports of an unknown amount cause no extra
  // work.
  if (active_ && fraction_ == fraction) return;
  active_ = true;
  fraction_ = fraction;
  updateSweep();
  queue_draw();
}

void LinearProgressStrip::showNothing() {
  if (!active_) return;
  active_ = false;
  fraction_.reset();
  updateSweep();
  queue_draw();
}

void LinearProgressStrip::on_map() {
  Gtk::DrawingArea::on_map();
  updateSweep();
}

void LinearProgressStrip::on_unmap() {
  // The base class goes first, so that get_mapped already gives the new state in updateSweep.
  Gtk::DrawingArea::on_unmap();
  updateSweep();
}

void LinearProgressStrip::updateSweep() {
  // The sweep animates only while it can be seen.
  const bool sweeping = active_ && !fraction_ && get_mapped();
  // A tick id of 0 means that none runs. Returning when nothing changes keeps the start time, so a
  // running sweep does not jump back.
  if (sweeping == (sweepTick_ != 0)) return;
  if (!sweeping) {
    remove_tick_callback(sweepTick_);
    sweepTick_ = 0;
    return;
  }
  sweepStartUs_ = g_get_monotonic_time();
  sweepTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    queue_draw();
    return true;
  });
}

bool LinearProgressStrip::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!active_) return true;
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  setSourceColor(cr, styleColor(*this, "secondary_container"));
  cr->rectangle(0, 0, width, height);
  cr->fill();
  setSourceColor(cr, styleColor(*this, "primary"));
  if (fraction_) {
    cr->rectangle(0, 0, width * *fraction_, height);
  } else {
    // A segment 40 % of the track long entering on the left and leaving on the right.
    const double t =
        std::fmod((g_get_monotonic_time() - sweepStartUs_) / (kSweepMs * 1000.0), 1.0);
    const double segment = width * 0.4;
    // On a track of 100 the segment is 40 long and starts at -40 for t = 0, at 30 for t = 0.5 and
    // near 100 as t nears 1.
    const double start = -segment + t * (width + segment);
    // Cut to the track at both ends: a start of -10 draws from 0 to 30.
    cr->rectangle(std::max(0.0, start), 0, std::min(width, start + segment) - std::max(0.0, start),
                  height);
  }
  cr->fill();
  return true;
}

}  // namespace vv
