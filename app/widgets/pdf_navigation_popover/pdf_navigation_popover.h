#pragma once
// The speech-bubble popover: a modal route of the root overlay (route_overlay.h) whose content sits
// in a rounded rectangle with an arrow pointing at an anchor widget, drawn with a background and a
// thin border. It opens on the requested side of the anchor, flips to the other side when there is
// no room and slides along the anchor's edge to stay in the window (the geometry is in
// pdf_navigation_popover_geometry.h), follows the anchor while it moves, and grows from the arrow's
// tip while fading in (and back out when it closes) over 200 ms.
//
// Escape and a click outside close it; the focus moves into it and back afterwards. While it is
// open the web-view click barrier is raised, so that a click on a native web view closes it too.
//
//   auto* body = Gtk::make_managed<MyBody>();
//   const auto colors = pdfNavigationPopoverColors(anchor);
//   auto route = showPdfNavigationPopover(anchor, *body, colors.background, colors.border,
//                                         PdfNavigationPopoverDirection::bottom);
//
// UI thread only.

#include <gtkmm/eventbox.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/services/web_view/web_view_click_barrier.h"
#include "app/theme/color/argb.h"
#include "app/toolkit/route.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_geometry.h"

namespace vv {

inline constexpr std::chrono::milliseconds kPdfNavigationPopoverTransition{200};

// The bubble around one content widget. Placed by its route; draws the outline, clips the content
// to it, and scales everything about the arrow's tip.
class PdfNavigationPopoverBubble : public Gtk::EventBox {
 public:
  PdfNavigationPopoverBubble(Gtk::Widget& anchor, Gtk::Widget& content, Argb background,
                             std::optional<Argb> borderColor,
                             std::optional<PdfNavigationPopoverDirection> requested);
  ~PdfNavigationPopoverBubble() override;

  // The bubble's rectangle in `area` (the route layer, i.e. the window): reads the anchor's
  // position, chooses the side and the offset. The route's placement.
  Rect placeIn(const Rect& area, Size natural);

  PdfNavigationPopoverDirection effectiveDirection() const { return effective_; }
  // The anchor in the route layer's coordinates, as last read (empty before).
  const Rect& anchorRect() const { return anchorRect_; }
  // Where the bubble was last placed in the route layer. (Its allocation is relative to its own
  // window in the layer, so it does not tell.)
  const Rect& placedRect() const { return placed_; }
  Size contentSize() const;
  // The arrow and the point the bubble grows from, in the bubble's coordinates.
  PdfNavigationPopoverArrow arrow() const;

  // 0..1: the bubble's size about the arrow's tip; 0 draws nothing.
  void setScale(double scale);
  double scale() const { return scale_; }
  void setColors(Argb background, std::optional<Argb> borderColor);
  Argb background() const { return _color; }
  std::optional<Argb> borderColor() const { return borderColor_; }

  // The entry transition (grow and fade in); the exit one calls `finished` at its end. While
  // exiting the bubble takes no input.
  void startEntry();
  void startExit(std::function<void()> finished);
  bool isAnimating() const { return tickId_ != 0; }
  // Whether the bubble still checks its anchor's position each frame.
  bool isFollowingAnchor() const { return followFrames_ > 0; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum,
                                            int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum,
                                            int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  // The anchor's rectangle in the route layer's coordinates, when it is on screen.
  void _configureRect();
  // Checks the anchor again for two still frames after anything may have moved it.
  void startFollowing();
  void _scheduleFollowFrame();
  void setAnimationValue(double value);
  void stopTicking();
  void outline(const Cairo::RefPtr<Cairo::Context>& cr) const;

  Gtk::Widget& anchor_;
  Gtk::Widget& content_;
  Argb _color;
  std::optional<Argb> borderColor_;
  std::optional<PdfNavigationPopoverDirection> requested_;
  PdfNavigationPopoverDirection effective_ = PdfNavigationPopoverDirection::bottom;
  Rect anchorRect_;
  Rect placed_;  // the bubble in the layer, as last placed
  Size layerSize_;
  double scale_ = 1.0;
  int followFrames_ = 0;
  guint followTick_ = 0;
  // The running transition.
  guint tickId_ = 0;
  bool exiting_ = false;
  gint64 transitionStart_ = 0;
  double transitionFrom_ = 0;
  std::function<void()> exitFinished_;
  sigc::connection anchorConnection_;
};

// The colours callers give the bubble for the theme shown at `widget`: background the high
// surface container, border black at 40 % in a light theme and white at 40 % in a dark one.
struct PdfNavigationPopoverColors {
  Argb background;
  Argb border;
};
PdfNavigationPopoverColors pdfNavigationPopoverColors(const Gtk::Widget& widget);
// The border alone, for a bubble drawn in a light or a dark theme.
Argb pdfNavigationPopoverBorder(bool darkTheme);

// Opens `body` (a managed widget; the route owns it) in a bubble at `anchor`. Null when `anchor`
// is not inside a root overlay. The route's signalClosed fires once it is closed by Escape, a
// click outside, a click on a web view, or route->close() from the body.
std::shared_ptr<Route> showPdfNavigationPopover(
    Gtk::Widget& anchor, Gtk::Widget& body, Argb background, std::optional<Argb> borderColor,
    std::optional<PdfNavigationPopoverDirection> direction,
    WebViewClickBarrier& barrier = WebViewClickBarrier::instance());

// The bubble of the popover route that contains `widget`, or null.
PdfNavigationPopoverBubble* pdfNavigationPopoverBubbleOf(const Gtk::Widget& widget);

}  // namespace vv
