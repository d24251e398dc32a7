#pragma once
// A thin progress line: the part done in the primary colour on a faint track, or, while the
// amount is unknown, a segment sweeping across the track. It can also stand empty, keeping its
// height so that what is below does not move when progress begins or ends. UI thread only.

#include <gtkmm/drawingarea.h>

#include <optional>

namespace vv {

class LinearProgressStrip : public Gtk::DrawingArea {
 public:
  static constexpr int kHeight = 4;
  // One sweep of the unknown-amount segment.
  static constexpr int kSweepMs = 1500;

  LinearProgressStrip();
  ~LinearProgressStrip() override;

  // Shows progress: a fraction from 0 to 1, or none for an unknown amount.
  void showProgress(std::optional<double> fraction);
  // An empty strip.
  void showNothing();

  bool showsProgress() const { return active_; }
  std::optional<double> fraction() const { return fraction_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_unmap() override;
  void on_map() override;

 private:
  void updateSweep();

  bool active_ = false;
  std::optional<double> fraction_;
  guint sweepTick_ = 0;
  gint64 sweepStartUs_ = 0;
};

}  // namespace vv
