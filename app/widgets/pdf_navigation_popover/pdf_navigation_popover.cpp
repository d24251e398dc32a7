/*
 * Shows a widget in a bubble with an arrow that points at an anchor, grows from the arrow's tip
 * and shrinks back on closing. showPdfNavigationPopover creates the bubble, pushes it as a route
 * and starts the entry. The route's placement calls placeIn, which stores the anchor rectangle,
 * the effective direction and the position; allocation, arrow() and drawing then work from these,
 * so placement has to come first. When the anchor or the layer changes, a short run of frame ticks
 * rereads the anchor and asks for a new layout if it moved. Entry and exit share one other tick
 * that drives scale and opacity.
 */
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"

#include <gdkmm/frameclock.h>

#include <algorithm>
#include <cmath>

#include "app/platform/gtk/widget_scope.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/theme_color.h"

namespace vv {
namespace {

using Direction = PdfNavigationPopoverDirection;
using G = PdfNavigationPopoverGeometry;

// The constructor publishes the bubble under this key and pdfNavigationPopoverBubbleOf looks it
// up, so both must use the same one.
constexpr const char* kBubbleKey = "vv-pdf-navigation-popover-bubble";

// No requested direction counts as vertical, in line with the fallback to bottom in
// on_size_allocate.
bool isVertical(std::optional<Direction> d) {
  return !d || *d == Direction::top || *d == Direction::bottom;
}

// The ease-out curve of the fade (a cubic, as decelerating curves go).
double easeOut(double t) {
  // u is the part still to go: at t = 0.5 the result is 1 - 0.125 = 0.875, so the fade runs ahead
  // of the growth.
  const double u = 1 - std::clamp(t, 0.0, 1.0);
  return 1 - u * u * u;
}

}  // namespace

PdfNavigationPopoverBubble::PdfNavigationPopoverBubble(Gtk::Widget& anchor, Gtk::Widget& content,
                                                       Argb background,
                                                       std::optional<Argb> borderColor,
                                                       std::optional<Direction> requested)
    : anchor_(anchor),
      content_(content),
      _color(background),
      borderColor_(borderColor),
      requested_(requested) {
  set_name("pdf-navigation-popover");
  // Without a visible window the bubble paints on its parent's surface, so what lies outside the
  // outline shows through.
  set_visible_window(false);
  set_app_paintable(true);
  add(content);
  content.show();
  publishScope(*this, kBubbleKey, this);
  // The anchor moving (a window resize, a relayout of the title bar) moves the bubble with it.
  anchorConnection_ = anchor_.signal_size_allocate().connect(
      [this](Gtk::Allocation&) { startFollowing(); });
}

// Both ticks and the anchor connection capture this, so they are removed before the object goes.
// The gobj() test covers the case where the underlying widget no longer exists.
PdfNavigationPopoverBubble::~PdfNavigationPopoverBubble() {
  anchorConnection_.disconnect();
  stopTicking();
  if (followTick_ != 0 && gobj() != nullptr) remove_tick_callback(followTick_);
  followTick_ = 0;
}

// The height is asked for at the natural width, so wrapped content is measured as it would be laid
// out. The arrow's strip is not included.
Size PdfNavigationPopoverBubble::contentSize() const {
  int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
  content_.get_preferred_width(minimumWidth, naturalWidth);
  content_.get_preferred_height_for_width(naturalWidth, minimumHeight, naturalHeight);
  return {static_cast<double>(naturalWidth), static_cast<double>(naturalHeight)};
}

// The strip for the arrow is added along the requested axis, not the effective one: the effective
// direction is chosen in placeIn from this very size.
void PdfNavigationPopoverBubble::get_preferred_width_vfunc(int& minimum, int& natural) const {
  content_.get_preferred_width(minimum, natural);
  if (!isVertical(requested_)) {
    minimum += static_cast<int>(G::kArrowHeight);
    natural += static_cast<int>(G::kArrowHeight);
  }
}

void PdfNavigationPopoverBubble::get_preferred_height_vfunc(int& minimum, int& natural) const {
  content_.get_preferred_height(minimum, natural);
  if (isVertical(requested_)) {
    minimum += static_cast<int>(G::kArrowHeight);
    natural += static_cast<int>(G::kArrowHeight);
  }
}

// The given height is ignored, and the width in the counterpart below, so the bubble asks for the
// same size whatever it is offered.
void PdfNavigationPopoverBubble::get_preferred_width_for_height_vfunc(int, int& minimum,
                                                                     int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void PdfNavigationPopoverBubble::get_preferred_height_for_width_vfunc(int, int& minimum,
                                                                     int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

// Stores the anchor's rectangle in the parent layer's coordinates. While the anchor is unmapped or
// cannot be translated, the last rectangle is kept and the bubble does not jump.
void PdfNavigationPopoverBubble::_configureRect() {
  Gtk::Widget* layer = get_parent();
  if (layer == nullptr || !anchor_.get_mapped()) return;  // stays as it was
  int x = 0, y = 0;
  if (!anchor_.translate_coordinates(*layer, 0, 0, x, y)) return;
  anchorRect_ = {static_cast<double>(x), static_cast<double>(y),
                 static_cast<double>(anchor_.get_allocated_width()),
                 static_cast<double>(anchor_.get_allocated_height())};
}

Rect PdfNavigationPopoverBubble::placeIn(const Rect& area, Size natural) {
  _configureRect();
  const Size screen = area.size();
  // A new layer size may come before the anchor gets its own new allocation, so the anchor is
  // watched for some frames more.
  if (!(screen == layerSize_)) {
    layerSize_ = screen;
    startFollowing();
  }
  // The direction is settled first because the offset depends on it; it is kept for allocation,
  // arrow() and outline().
  effective_ = _popoverDirection(anchorRect_, natural, requested_, screen);
  const Point offset = _calculateOffset(anchorRect_, natural, effective_, screen);
  // Whole pixels, as the layer allocates; the arrow then finds the anchor's centre exactly.
  placed_ = {std::round(area.x + offset.x), std::round(area.y + offset.y), natural.width,
             natural.height};
  return placed_;
}

void PdfNavigationPopoverBubble::on_size_allocate(Gtk::Allocation& allocation) {
  // The event box places its input window; the content then goes beside the arrow.
  Gtk::EventBox::on_size_allocate(allocation);
  // The content beside the arrow's strip: below it for bottom, right of it for right.
  const auto layout = popoverBubbleLayout(
      Size{static_cast<double>(allocation.get_width()),
           static_cast<double>(allocation.get_height())},
      requested_.value_or(Direction::bottom), effective_);
  Gtk::Allocation child = allocation;
  if (isVertical(requested_)) {
    // An allocation no taller than the arrow's strip would leave the content zero or negative
    // height; one pixel is the least it gets.
    child.set_height(std::max(1, allocation.get_height() - static_cast<int>(G::kArrowHeight)));
  } else {
    child.set_width(std::max(1, allocation.get_width() - static_cast<int>(G::kArrowHeight)));
  }
  // Without its own window the bubble places its child in the parent's coordinates.
  child.set_x(allocation.get_x() + static_cast<int>(layout.contentOffset.x));
  child.set_y(allocation.get_y() + static_cast<int>(layout.contentOffset.y));
  content_.size_allocate(child);
}

// Computed afresh from the stored anchor and position and the current allocations, so it means
// something only after placeIn and an allocation.
PdfNavigationPopoverArrow PdfNavigationPopoverBubble::arrow() const {
  const Gtk::Allocation own = get_allocation();
  const Gtk::Allocation child = content_.get_allocation();
  return popoverArrow(effective_, anchorRect_, Point{placed_.x, placed_.y},
                      Size{static_cast<double>(child.get_width()),
                           static_cast<double>(child.get_height())},
                      Size{static_cast<double>(own.get_width()),
                           static_cast<double>(own.get_height())});
}

// Only adds the path to the context; on_draw decides whether to clip to it or stroke it. Both
// allocations are in the parent's coordinates, so subtracting gives the content's place within the
// bubble.
void PdfNavigationPopoverBubble::outline(const Cairo::RefPtr<Cairo::Context>& cr) const {
  const Gtk::Allocation own = get_allocation();
  const Gtk::Allocation child = content_.get_allocation();
  PdfNavigationPopoverPath path;
  path.direction = effective_;
  path.arrow = arrow().rect;
  path.content = {static_cast<double>(child.get_x() - own.get_x()),
                  static_cast<double>(child.get_y() - own.get_y()),
                  static_cast<double>(child.get_width()), static_cast<double>(child.get_height())};
  // The current point, which the corner conversion needs as its start.
  Point at;
  for (const auto& command : path.draw()) {
    using Kind = PdfNavigationPopoverPath::Command::Kind;
    switch (command.kind) {
      case Kind::moveTo:
        cr->move_to(command.point.x, command.point.y);
        break;
      case Kind::lineTo:
        cr->line_to(command.point.x, command.point.y);
        break;
      case Kind::cornerTo: {
        // The quadratic corner as the cubic cairo draws.
        const Point c = command.control, p = command.point;
        // Each cubic control point lies two thirds of the way from an end point to the quadratic
        // control. From (0,0) over control (9,0) to (9,9) they are (6,0) and (9,3).
        cr->curve_to(at.x + 2.0 / 3 * (c.x - at.x), at.y + 2.0 / 3 * (c.y - at.y),
                     p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
        break;
      }
      case Kind::close:
        cr->close_path();
        break;
    }
    if (command.kind != Kind::close) at = command.point;
  }
}

bool PdfNavigationPopoverBubble::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Scaling by zero would also give cairo a matrix it cannot invert and put the context in an
  // error state.
  if (scale_ <= 0) return true;  // nothing of the bubble shows
  const Point origin = arrow().scaleOrigin;
  cr->save();
  // Grow from the arrow's tip.
  cr->translate(origin.x, origin.y);
  // Between the two translations the scale leaves the tip where it is: with the tip at x = 50 and
  // scale 0.5, a point at 90 is drawn at 70.
  cr->scale(scale_, scale_);
  cr->translate(-origin.x, -origin.y);
  // The inner save confines the clip to the background and content. If it were still active for
  // the border, the outer half of the stroke would be cut off.
  cr->save();
  outline(cr);
  cr->clip();
  setSourceColor(cr, _color);
  cr->paint();
  propagate_draw(content_, cr);
  cr->restore();
  if (borderColor_) {
    // The outline is traced again because clip() consumed the first path.
    outline(cr);
    setSourceColor(cr, *borderColor_);
    cr->set_line_width(G::kBorderWidth);
    cr->stroke();
  }
  cr->restore();
  return true;
}

void PdfNavigationPopoverBubble::on_map() {
  Gtk::EventBox::on_map();
  startFollowing();
}

void PdfNavigationPopoverBubble::setScale(double scale) {
  scale = std::clamp(scale, 0.0, 1.0);
  if (scale == scale_) return;
  scale_ = scale;
  queue_draw();
}

void PdfNavigationPopoverBubble::setColors(Argb background, std::optional<Argb> borderColor) {
  if (background == _color && borderColor == borderColor_) return;
  _color = background;
  borderColor_ = borderColor;
  queue_draw();
}

// ---- Following the anchor --------------------------------------------------------------------

void PdfNavigationPopoverBubble::startFollowing() {
  // A call during a running countdown only refills it, so there is one follow tick at most.
  const bool idle = followFrames_ < 1;
  followFrames_ = G::kFollowFrames;
  if (!idle || followTick_ != 0) return;
  followTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    _scheduleFollowFrame();
    if (followFrames_ > 0) return true;
    // Returning false removes the callback, so its id is cleared first; otherwise a later start
    // would be refused and the destructor would remove a dead id.
    followTick_ = 0;
    return false;
  });
}

void PdfNavigationPopoverBubble::_scheduleFollowFrame() {
  // Without a parent there is no layer to measure against; a zero count makes the tick end itself.
  if (get_parent() == nullptr) {
    followFrames_ = 0;
    return;
  }
  const Rect before = anchorRect_;
  _configureRect();
  const bool moved = !(before == anchorRect_);
  // The next count depends on whether the anchor moved in this frame. Only a move asks for a new
  // layout, so a resting anchor costs no more than the comparison.
  followFrames_ = nextFollowFrameCount(followFrames_, moved);
  if (moved) queue_resize();
}

// ---- Transitions -----------------------------------------------------------------------------

void PdfNavigationPopoverBubble::setAnimationValue(double value) {
  // Grows with the raw value, fades with the eased one.
  setScale(value);
  set_opacity(easeOut(value));
}

// Entry and exit share this id, so stopping clears whichever of them is running.
void PdfNavigationPopoverBubble::stopTicking() {
  if (tickId_ != 0 && gobj() != nullptr) remove_tick_callback(tickId_);
  tickId_ = 0;
}

void PdfNavigationPopoverBubble::startEntry() {
  stopTicking();
  exiting_ = false;
  transitionFrom_ = 0;
  setAnimationValue(0);
  // Zero means not started: the first tick stores its own frame time, so a delay before the first
  // frame does not shorten the animation.
  transitionStart_ = 0;
  tickId_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (transitionStart_ == 0) transitionStart_ = now;
    // Frame time is in microseconds, and dividing by 1000.0 gives fractional milliseconds. For a
    // transition of 200, a frame 50000 microseconds after the first gives t = 0.25.
    const double t =
        (now - transitionStart_) / 1000.0 / kPdfNavigationPopoverTransition.count();
    setAnimationValue(std::min(1.0, transitionFrom_ + t));
    if (t < 1) return true;
    tickId_ = 0;
    return false;
  });
}

// Shrinks from the scale reached so far, so closing in mid-entry does not jump: from 0.5 it takes
// half the transition time. The finished callback runs once, either at once or from an idle after
// the last tick.
void PdfNavigationPopoverBubble::startExit(std::function<void()> finished) {
  stopTicking();
  exiting_ = true;
  exitFinished_ = std::move(finished);
  // A closed popover takes no clicks: the bubble's own input window lies over its content.
  set_visible_window(false);
  set_above_child(true);
  const double from = scale_;
  // An unmapped bubble gets no frame ticks, so waiting for one could leave the route open for
  // good.
  if (!get_mapped() || from <= 0) {
    setAnimationValue(0);
    // The member is emptied before the call, and nothing is touched afterwards, because the
    // callback may free the bubble.
    if (auto done = std::exchange(exitFinished_, nullptr)) done();
    return;
  }
  transitionStart_ = 0;
  tickId_ = add_tick_callback([this, from](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (transitionStart_ == 0) transitionStart_ = now;
    const double t =
        (now - transitionStart_) / 1000.0 / kPdfNavigationPopoverTransition.count();
    setAnimationValue(std::max(0.0, from - t));
    if (from - t > 0) return true;
    tickId_ = 0;
    // Removing the route frees this bubble: not from inside its own tick.
    if (auto done = std::exchange(exitFinished_, nullptr)) {
      Glib::signal_idle().connect_once(done);
    }
    return false;
  });
}

// ---- Opening ---------------------------------------------------------------------------------

Argb pdfNavigationPopoverBorder(bool darkTheme) {
  return withOpacity(darkTheme ? 0xFFFFFFFFu : 0xFF000000u, 0.4);
}

PdfNavigationPopoverColors pdfNavigationPopoverColors(const Gtk::Widget& widget) {
  return {styleColor(widget, "surface_container_high"),
          pdfNavigationPopoverBorder(showsDarkTheme(widget))};
}

std::shared_ptr<Route> showPdfNavigationPopover(Gtk::Widget& anchor, Gtk::Widget& body,
                                                Argb background, std::optional<Argb> borderColor,
                                                std::optional<Direction> direction,
                                                WebViewClickBarrier& barrier) {
  // Checked before anything else changes: with no overlay around the anchor the caller gets null,
  // open tooltips stay and no bubble is made.
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  if (overlay == nullptr) return nullptr;
  AutoDismissTooltip::dismissAll();

  auto* bubble =
      Gtk::make_managed<PdfNavigationPopoverBubble>(anchor, body, background, borderColor,
                                                    direction);
  // Screen readers call the popover by its content's name, else after the button that opened it.
  const std::string bodyName = body.get_accessible()->get_name();
  bubble->get_accessible()->set_role(Atk::ROLE_DIALOG);
  bubble->get_accessible()->set_name(
      bodyName.empty() ? std::string(anchor.get_accessible()->get_name()) : bodyName);
  RouteOptions options;
  options.barrier = RouteBarrier::transparent;
  options.name = "pdf-navigation-popover";
  // This lambda and the exit one hold the bare bubble pointer, so they are valid only as long as
  // the bubble lives.
  options.placement = [bubble](const Rect& area, Size natural) {
    return bubble->placeIn(area, natural);
  };
  options.exitTransition = [bubble](std::function<void()> finished) {
    bubble->startExit(std::move(finished));
  };

  // A click on a native web view closes the popover while it is the current route.
  auto weakRoute = std::make_shared<std::weak_ptr<Route>>();
  // The barrier is raised before the route exists, so its callback reads a weak slot filled after
  // the push. Until then a click finds nothing to close, and the callback never keeps the route
  // alive.
  auto release = barrier.raise([weakRoute] {
    if (auto route = weakRoute->lock(); route && route->isCurrent()) route->close();
  });
  auto route = overlay->push(*bubble, options);
  *weakRoute = route;
  // Ties the barrier to the route: however the route closes, the release runs, provided raise
  // returned one.
  route->signalClosed().connect([release] {
    if (release) release();
  });
  // Sets scale and opacity to zero right away, so the bubble does not appear at full size before
  // its first tick.
  bubble->startEntry();
  return route;
}

PdfNavigationPopoverBubble* pdfNavigationPopoverBubbleOf(const Gtk::Widget& widget) {
  return findScope<PdfNavigationPopoverBubble>(widget, kBubbleKey);
}

}  // namespace vv
