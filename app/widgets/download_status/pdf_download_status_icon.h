#pragma once
// PdfDownloadStatusIcon: a book's icon in the resources menu, decorated with its download state.
// While the book has no verified copy and a download or update check runs, a stadium-shaped
// progress ring is drawn around the icon (determinate with a known size, else a quarter of the
// outline running round once per 1500 ms); after a failure a small dot in the error colour; the
// plain icon otherwise, and always once a verified copy exists.
//
// The running-round animation is driven by the frame clock only while it is needed; it is
// re-evaluated on every new snapshot. Screen readers find the state on the decoration: a progress
// bar with its value while a download runs, "Download failed" after a failure. UI thread only.

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>
#include <sigc++/sigc++.h>

#include <cstdint>
#include <optional>

#include "app/services/pdf_download/pdf_download_snapshot.h"
#include "app/widgets/download_status/stadium_progress_painter.h"

namespace vv {

class PdfDownloadService;

enum class PdfDownloadStatusDecoration { plain, progress, errorBadge };

// The drawing area over the icon, a type of its own so that it can tell screen readers the state.
class PdfDownloadDecorationArea : public Gtk::DrawingArea {
 public:
  PdfDownloadDecorationArea();
};

class PdfDownloadStatusIcon : public Gtk::Overlay {
 public:
  static constexpr int kAnimationPeriodMs = 1500;
  static constexpr int kBadgeDiameter = 8;

  // Decorates `icon` (shown by this widget; managed by the caller or by this widget once added).
  // With a `service`, follows its snapshots (the service must outlive the icon).
  explicit PdfDownloadStatusIcon(Gtk::Widget& icon, PdfDownloadService* service = nullptr);
  ~PdfDownloadStatusIcon() override;

  void setSnapshot(const PdfDownloadSnapshot& snapshot);
  const PdfDownloadSnapshot& snapshot() const { return snapshot_; }

  PdfDownloadStatusDecoration decoration() const;
  // Whether the indeterminate animation is running (a frame-clock callback is installed).
  bool isAnimating() const { return tickId_ != 0; }
  // The painter of the next frame (meaningful while decorated with progress).
  StadiumProgressPainter painter() const;

 protected:
  void on_map() override;
  void on_unmap() override;
  void on_style_updated() override;

 private:
  bool isActive() const;
  void updateAnimation();
  void stopAnimation();
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr);

  Gtk::Widget& icon_;
  void tellScreenReaders();

  PdfDownloadDecorationArea decorationArea_;
  PdfDownloadSnapshot snapshot_;
  double phase_ = 0;
  std::optional<int64_t> animationOrigin_;  // frame time (µs) of phase 0
  guint tickId_ = 0;
  StadiumProgressPainter lastPainted_;
  sigc::connection serviceConnection_;
};

}  // namespace vv
