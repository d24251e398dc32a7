#pragma once
// The magnifying glass: a round lens that hangs from a pointer over the content area and shows,
// enlarged, what lies under the pointer's tip. It fills the window as a layer but takes input only
// within its lens (and the rim around it) and its pill, so everything else reaches the page below.
// Drag the lens to move the tip; drag the rim to resize it (it keeps its direction and swings back
// afterwards); the pill's buttons, Alt with the wheel, or a pinch change the magnification; Escape
// puts it away (unless a text field has the focus). Tips, magnification and diameter are
// remembered for the run (MagnifyingGlassSession). UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/gesturezoom.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/theme/color/argb.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"
#include "app/widgets/magnifying_glass/magnifying_glass_layout.h"

namespace vv {

// Paints what the lens shows, in the glass's coordinates, already clipped to the lens: `area` is
// the content area, `source` the part of it under the lens at `magnification`.
using MagnifyingGlassContent =
    std::function<void(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
                       const MagnifyingGlassLayout& layout, const Rect& source,
                       double magnification)>;
// Told of every new lens position, size or magnification as it happens, before the paint that
// shows it: content that must fetch what it shows starts here rather than in the next frame.
using MagnifyingGlassPrepare =
    std::function<void(const Rect& area, const MagnifyingGlassLayout& layout, const Rect& source,
                       double magnification)>;

// The generic content: `content` itself drawn again, enlarged about the tip. `glass` is the
// glass that shows it (for the coordinates between the two).
MagnifyingGlassContent magnifyingGlassBackdrop(Gtk::Widget& content, Gtk::Widget& glass);

class MagnifyingGlass : public Gtk::Fixed {
 public:
  enum class DragKind { move, resize, pinch };

  // `area` is the content area in the glass's coordinates; `onClose` puts the glass away.
  MagnifyingGlass(int placementKey, Rect area, MagnifyingGlassContent content,
                  std::function<void()> onClose);
  ~MagnifyingGlass() override;

  int placementKey() const { return placementKey_; }
  void setContent(MagnifyingGlassContent content) {
    content_ = std::move(content);
    queue_draw();
  }
  void setPrepare(MagnifyingGlassPrepare prepare) { prepare_ = std::move(prepare); }
  // A new content area (the window or the area was resized): the tip is kept inside it.
  void setArea(const Rect& area);
  const Rect& area() const { return area_; }
  const MagnifyingGlassLayout& layout() const { return layout_; }
  std::optional<DragKind> dragKind() const { return dragKind_; }
  double magnification() const;
  // What the glass runs when the pill's buttons are pressed.
  void _stepMagnification(bool up);
  void _setMagnification(double magnification);

  Gtk::Button& lessButton() { return less_; }
  Gtk::Button& moreButton() { return more_; }
  const Gtk::Label& magnificationText() const { return label_; }
  Gtk::Widget& pill() { return pill_; }

 protected:
  void on_realize() override;
  void on_map() override;
  void on_unrealize() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;
  // Hands a wheel event to the widget of the page under the pointer.
  bool passWheelBelow(GdkEventScroll* event);

 private:
  Point _initialTip() const;
  void _setTip(Point tip);
  void _layout();
  // What the lens paints (the disc, the arrow and their shadow): how far from the centre, where,
  // and asking for its repaint.
  double lensReach() const;
  Gdk::Rectangle lensBounds() const;
  void queueLensDraw();
  // The frame round the lens centred at `c`: its picture, then the cross-hair while moving.
  void paintFrame(const Cairo::RefPtr<Cairo::Context>& cr, Point c);
  // Draws the rim, the arrow and their shadow centred at `c`.
  void drawFrame(const Cairo::RefPtr<Cairo::Context>& cr, Point c, Argb halo, Argb frame);
  void updateInputShape();
  void updateCursor();
  void updatePill();
  void startSettle();
  bool onKey(GdkEventKey* event);

  int placementKey_;
  Rect area_;
  MagnifyingGlassContent content_;
  MagnifyingGlassPrepare prepare_;
  std::function<void()> onClose_;

  std::optional<Point> tip_;
  Size screen_{1, 1};  // the glass's size: the whole window
  MagnifyingGlassLayout layout_;
  // The frame's picture and what it was drawn for.
  struct FramePicture {
    Cairo::RefPtr<Cairo::Surface> surface;
    double radius = 0;
    double angle = 0;
    Argb halo = 0;
    Argb frame = 0;
    int scale = 1;
  };
  FramePicture frame_;
  std::optional<DragKind> dragKind_;
  std::optional<ResizeCursor> hoverCursor_;
  double startMagnification_ = 2;
  Point moveStartFocalPoint_;
  Point moveStartTip_;
  double grabOffset_ = 0;
  std::optional<double> heldAngle_;
  // The swing back after a resize: progress 0 to 1, running while the tick callback lives.
  double settleProgress_ = 1;
  gint64 settleStartUs_ = 0;
  guint settleTick_ = 0;

  Glib::RefPtr<Gtk::GestureZoom> pinch_;
  Gtk::Box pill_;
  Gtk::Button less_;
  Gtk::Button more_;
  MaterialIcon lessIcon_;
  MaterialIcon moreIcon_;
  Gtk::Label label_;
  std::unique_ptr<AutoDismissTooltip> lessTip_;
  std::unique_ptr<AutoDismissTooltip> moreTip_;
  sigc::connection keyConnection_;
};

}  // namespace vv
