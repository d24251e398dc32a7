#pragma once
// The notice that a newer version is available: a small tab that slides down from the top edge
// of the title bar, drawn in the colours of the opposite brightness so that it stands out, and
// opens the update dialog when clicked. UpdateAvailableInsertOverlay lays it over the title bar.
// UI thread only.

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <utility>

#include "app/theme/scheme/color_scheme.h"

namespace vv {

class UpdateNoticeController;
class UrlLauncher;

class UpdateAvailableInsert : public Gtk::DrawingArea {
 public:
  static constexpr int kSlideMs = 350;
  static constexpr double kCornerRadius = 8;

  // `launcher` opens the download page (none: only a debug line when Download is chosen).
  UpdateAvailableInsert(UpdateNoticeController& controller, std::shared_ptr<UrlLauncher> launcher);
  ~UpdateAvailableInsert() override;

  // Whether the controller wants the notice shown, and how far it has slid in (0 hidden, 1 in).
  bool shown() const { return shown_; }
  double progress() const { return progress_; }
  // The scheme it is drawn in.
  const ColorScheme& scheme() const { return scheme_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  bool on_button_release_event(GdkEventButton* event) override;
  void on_style_updated() override;

 private:
  void sync();
  Glib::RefPtr<Pango::Layout> textLayout() const;
  void startSlide();

  UpdateNoticeController& controller_;
  std::shared_ptr<UrlLauncher> launcher_;
  ColorScheme scheme_;
  // Built once per theme: sizing runs on every frame of the slide.
  mutable Glib::RefPtr<Pango::Layout> layout_;
  bool shown_ = false;
  double progress_ = 0;
  double slideFrom_ = 0;
  gint64 slideStart_ = 0;
  guint tick_ = 0;
  sigc::connection controllerConnection_;
};

// The title bar with the insert above it, aligned to the top centre below `topPadding`; keeps the
// title bar's size. Without a controller it is the title bar alone.
class UpdateAvailableInsertOverlay : public Gtk::Overlay {
 public:
  UpdateAvailableInsertOverlay(Gtk::Widget& titleBar, UpdateNoticeController* controller,
                               std::shared_ptr<UrlLauncher> launcher, int topPadding = 0);

  UpdateAvailableInsert* insert() { return insert_.get(); }
  // Centres the insert in [start, end) of the overlay's width instead of the whole width; it is
  // narrowed to fit.
  void setHorizontalSpan(std::function<std::pair<int, int>()> span) { span_ = std::move(span); }

 private:
  bool placeInsert(Gtk::Widget* widget, Gdk::Rectangle& allocation);

  std::unique_ptr<UpdateAvailableInsert> insert_;
  int topPadding_;
  std::function<std::pair<int, int>()> span_;
};

}  // namespace vv
