/*
 * Draws the download state over an icon and reports the same state to screen readers. A snapshot
 * from the service goes through setSnapshot, which starts or stops the animation, updates the
 * accessible face and queues a redraw. Both the drawing and the accessible face branch on
 * decoration(), so they agree. The frame clock moves phase_ forward while the ring has no known
 * progress, and painter() turns snapshot and phase into what is drawn.
 */
#include "app/widgets/download_status/pdf_download_status_icon.h"

#include <gdkmm/frameclock.h>

#include <cmath>

#include "app/services/pdf_download/pdf_download_service.h"
#include "app/toolkit/drawn_accessible.h"
#include "app/widgets/download_status/stadium_outline.h"
#include "app/widgets/download_status/theme_color.h"

namespace vv {

PdfDownloadDecorationArea::PdfDownloadDecorationArea()
    : Glib::ObjectBase("VvPdfDownloadDecorationArea") {
  installDrawnAccessible(*this);
}

PdfDownloadStatusIcon::PdfDownloadStatusIcon(Gtk::Widget& icon, PdfDownloadService* service)
    : icon_(icon) {
  get_style_context()->add_class("pdf-download-status-icon");
  // Room for the stadium and its stroke.
  set_size_request(static_cast<int>(StadiumOutline::kWidth + 2 * StadiumProgressPainter::kStrokeWidth),
                   static_cast<int>(StadiumOutline::kHeight + 2 * StadiumProgressPainter::kStrokeWidth));
  icon_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_valign(Gtk::ALIGN_CENTER);
  add(icon_);
  add_overlay(decorationArea_);
  // Lets pointer events through to the icon, which the decoration covers completely.
  set_overlay_pass_through(decorationArea_, true);
  decorationArea_.signal_draw().connect(sigc::mem_fun(*this, &PdfDownloadStatusIcon::draw));
  icon_.show();
  decorationArea_.show();
  if (service != nullptr) {
    serviceConnection_ =
        service->addListener([this, service] { setSnapshot(service->snapshot()); });
    // The starting state is read directly, since the listener serves later changes; the calls
    // below then apply it.
    snapshot_ = service->snapshot();
  }
  updateAnimation();
  tellScreenReaders();
}

PdfDownloadStatusIcon::~PdfDownloadStatusIcon() {
  // The listener captures this, so it must be gone before the members are.
  serviceConnection_.disconnect();
  stopAnimation();
}

void PdfDownloadStatusIcon::setSnapshot(const PdfDownloadSnapshot& snapshot) {
  // Equal snapshots stop here, sparing a redraw and a repeated accessibility update.
  if (snapshot == snapshot_) return;
  snapshot_ = snapshot;
  updateAnimation();
  tellScreenReaders();
  decorationArea_.queue_draw();
}

void PdfDownloadStatusIcon::tellScreenReaders() {
  DrawnAccessibleFace face;
  face.role = ATK_ROLE_IMAGE;
  switch (decoration()) {
    case PdfDownloadStatusDecoration::plain:
      face.name = snapshot_.hasCachedPdf ? "Downloaded" : "Not downloaded";
      break;
    case PdfDownloadStatusDecoration::progress: {
      face.role = ATK_ROLE_PROGRESS_BAR;
      face.name = snapshot_.isDownloading ? "Downloading" : "Checking for updates";
      // The value is set only when the progress is known; an indeterminate ring keeps the progress
      // bar role without one. A progress of 0.456 gives 46 and "46 %".
      if (const auto progress = snapshot_.downloadProgress()) {
        const double percent = std::round(*progress * 100);
        face.value =
            DrawnAccessibleValue{percent, 0, 100, std::to_string(static_cast<int>(percent)) + " %"};
      }
      break;
    }
    case PdfDownloadStatusDecoration::errorBadge:
      face.name = "Download failed";
      face.description = snapshot_.errorMessage.value_or("");
      break;
  }
  setDrawnAccessibleFace(decorationArea_, std::move(face));
}

bool PdfDownloadStatusIcon::isActive() const {
  return !snapshot_.hasCachedPdf && (snapshot_.isDownloading || snapshot_.isCheckingForUpdates);
}

// The order of the tests sets the priority: a cached copy hides everything else, and a running
// download or check hides an earlier failure, so a retry shows the ring instead of the dot.
PdfDownloadStatusDecoration PdfDownloadStatusIcon::decoration() const {
  if (snapshot_.hasCachedPdf) return PdfDownloadStatusDecoration::plain;
  if (isActive()) return PdfDownloadStatusDecoration::progress;
  if (snapshot_.failure) return PdfDownloadStatusDecoration::errorBadge;
  return PdfDownloadStatusDecoration::plain;
}

StadiumProgressPainter PdfDownloadStatusIcon::painter() const {
  StadiumProgressPainter painter;
  painter.progress = snapshot_.downloadProgress();
  painter.phase = phase_;
  painter.color = styleColor(*this, "primary");
  painter.trackColor = withOpacity(painter.color, 0.25);
  return painter;
}

void PdfDownloadStatusIcon::updateAnimation() {
  // Only an indeterminate ring needs ticks; one with known progress is redrawn by setSnapshot when
  // its number changes.
  const bool wanted = isActive() && !snapshot_.downloadProgress().has_value();
  if (!wanted) {
    stopAnimation();
    return;
  }
  // The frame clock only ticks for a mapped widget; on_map starts it then.
  if (tickId_ == 0 && get_mapped()) {
    // The tickId_ test keeps a second callback from being added when another snapshot arrives
    // during the animation.
    tickId_ = add_tick_callback(sigc::mem_fun(*this, &PdfDownloadStatusIcon::onTick));
  }
}

// Keeps phase_ but drops the origin, so that the next first tick computes a new origin from the
// kept phase. Calling it with no callback installed is harmless.
void PdfDownloadStatusIcon::stopAnimation() {
  if (tickId_ != 0) remove_tick_callback(tickId_);
  tickId_ = 0;
  animationOrigin_.reset();
}

bool PdfDownloadStatusIcon::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  constexpr int64_t kPeriodUs = kAnimationPeriodMs * 1000;
  const int64_t now = clock->get_frame_time();
  // Resume from where the ring stopped last time.
  if (!animationOrigin_) animationOrigin_ = now - static_cast<int64_t>(phase_ * kPeriodUs);
  // The remainder wraps the phase into 0 up to but not including 1. With a period of 1,500,000 µs,
  // a frame 1,875,000 µs after the origin gives 375,000 / 1,500,000 = 0.25.
  phase_ = static_cast<double>((now - *animationOrigin_) % kPeriodUs) / kPeriodUs;
  const StadiumProgressPainter next = painter();
  // lastPainted_ is set in draw(), so the comparison is with what was last put on screen.
  if (next.shouldRepaint(lastPainted_)) decorationArea_.queue_draw();
  return true;
}

void PdfDownloadStatusIcon::on_map() {
  Gtk::Overlay::on_map();
  // Must follow the base call, because updateAnimation installs the callback only once the widget
  // counts as mapped.
  updateAnimation();
}

void PdfDownloadStatusIcon::on_unmap() {
  stopAnimation();
  Gtk::Overlay::on_unmap();
}

void PdfDownloadStatusIcon::on_style_updated() {
  Gtk::Overlay::on_style_updated();
  decorationArea_.queue_draw();
}

bool PdfDownloadStatusIcon::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Size size{static_cast<double>(decorationArea_.get_allocated_width()),
                  static_cast<double>(decorationArea_.get_allocated_height())};
  switch (decoration()) {
    case PdfDownloadStatusDecoration::plain:
      break;
    case PdfDownloadStatusDecoration::progress:
      lastPainted_ = painter();
      lastPainted_.paint(cr, size);
      break;
    case PdfDownloadStatusDecoration::errorBadge: {
      // At the icon's top-right corner.
      int x = 0, y = 0;
      // The dot is drawn in the decoration's coordinates, so the icon's origin is converted to
      // them first.
      icon_.translate_coordinates(decorationArea_, 0, 0, x, y);
      const double r = kBadgeDiameter / 2.0;
      // With a radius of 4 the centre lies 2 inside the icon's right and top edges, so the dot
      // sticks out by 2 on both sides.
      const double cx = x + icon_.get_allocated_width() - r / 2;
      const double cy = y + r / 2;
      const Argb error = styleColor(*this, "error");
      cr->set_source_rgba(redOf(error) / 255.0, greenOf(error) / 255.0, blueOf(error) / 255.0,
                          alphaOf(error) / 255.0);
      cr->arc(cx, cy, r, 0, 2 * M_PI);
      cr->fill();
      break;
    }
  }
  return true;
}

}  // namespace vv
