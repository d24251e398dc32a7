#include "app/widgets/magnifying_glass/magnifying_glass.h"

#include <gdkmm/cursor.h>
#include <gtkmm/editable.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include <cmath>

#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/theme_color.h"
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"
#include "base/curves.h"

namespace vv {
namespace {

using namespace magnifying_glass;

constexpr double kPi = M_PI;
constexpr char32_t kLessIcon = 0xE15B;  // remove
constexpr char32_t kMoreIcon = 0xE145;  // add

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

const char* cursorName(ResizeCursor cursor) {
  switch (cursor) {
    case ResizeCursor::leftRight:
      return "ew-resize";
    case ResizeCursor::upLeftDownRight:
      return "nwse-resize";
    case ResizeCursor::upDown:
      return "ns-resize";
    case ResizeCursor::upRightDownLeft:
      return "nesw-resize";
  }
  return "default";
}

}  // namespace

MagnifyingGlassContent magnifyingGlassBackdrop(Gtk::Widget& content, Gtk::Widget& glass) {
  return [&content, &glass](const Cairo::RefPtr<Cairo::Context>& cr, const Rect&,
                            const MagnifyingGlassLayout& layout, const Rect&,
                            double magnification) {
    setSourceColor(cr, styleColor(glass, "surface"));
    cr->paint();
    int x = 0, y = 0;
    if (!content.translate_coordinates(glass, 0, 0, x, y)) return;
    // The content drawn again, enlarged about the tip, which lands on the lens centre.
    cr->translate(layout.center.x, layout.center.y);
    cr->scale(magnification, magnification);
    cr->translate(x - layout.tip.x, y - layout.tip.y);
    gtk_widget_draw(content.gobj(), cr->cobj());
  };
}

MagnifyingGlass::MagnifyingGlass(int placementKey, Rect area, MagnifyingGlassContent content,
                                 std::function<void()> onClose)
    : placementKey_(placementKey),
      area_(area),
      content_(std::move(content)),
      onClose_(std::move(onClose)),
      pill_(Gtk::ORIENTATION_HORIZONTAL, 0),
      lessIcon_(kLessIcon, 18),
      moreIcon_(kMoreIcon, 18) {
  set_name("magnifying-glass");
  set_has_window(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
             Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::LEAVE_NOTIFY_MASK |
             Gdk::TOUCHPAD_GESTURE_MASK);

  pill_.get_style_context()->add_class("magnifier-pill");
  for (auto [button, icon, name] : {std::tuple{&less_, &lessIcon_, "magnifier-less"},
                                    std::tuple{&more_, &moreIcon_, "magnifier-more"}}) {
    button->set_name(name);
    button->set_relief(Gtk::RELIEF_NONE);
    button->get_style_context()->add_class("icon");
    button->get_style_context()->add_class("compact");
    button->set_focus_on_click(false);
    button->add(*icon);
  }
  label_.set_name("magnifier-magnification");
  label_.get_style_context()->add_class("magnifier-magnification");
  pill_.pack_start(less_, Gtk::PACK_SHRINK);
  pill_.pack_start(label_, Gtk::PACK_SHRINK);
  pill_.pack_start(more_, Gtk::PACK_SHRINK);
  pill_.show_all();
  put(pill_, 0, 0);
  less_.signal_clicked().connect([this] { _stepMagnification(false); });
  more_.signal_clicked().connect([this] { _stepMagnification(true); });
  lessTip_ = std::make_unique<AutoDismissTooltip>(less_, "Less Magnification");
  moreTip_ = std::make_unique<AutoDismissTooltip>(more_, "More Magnification");

  // A touchpad or touch screen pinch steps through the magnifications.
  pinch_ = Gtk::GestureZoom::create(*this);
  pinch_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  pinch_->signal_begin().connect([this](GdkEventSequence*) {
    dragKind_ = DragKind::pinch;
    startMagnification_ = magnification();
  });
  pinch_->signal_scale_changed().connect([this](double scale) {
    if (std::abs(scale - 1) > 0.05) _setMagnification(nearestMagnification(startMagnification_ * scale));
  });
  pinch_->signal_end().connect([this](GdkEventSequence*) { dragKind_.reset(); });

  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    // As an overlay's layer, the layer's own window lets everything through: only the glass's
    // window, shaped to the lens and the pill, takes the pointer.
    if (auto* overlay = dynamic_cast<Gtk::Overlay*>(get_parent())) {
      overlay->set_overlay_pass_through(*this, true);
    }
    keyConnection_.disconnect();
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      keyConnection_ = window->signal_key_press_event().connect(
          [this](GdkEventKey* event) { return onKey(event); }, false);
    }
  });
  _layout();
}

MagnifyingGlass::~MagnifyingGlass() {
  keyConnection_.disconnect();
  if (settleTick_ != 0) remove_tick_callback(settleTick_);
}

double MagnifyingGlass::magnification() const {
  return MagnifyingGlassSession::instance().magnification();
}

void MagnifyingGlass::setArea(const Rect& area) {
  if (area == area_) return;
  area_ = area;
  if (tip_) tip_ = clampIntoArea(*tip_, area_);
  _layout();
}

Point MagnifyingGlass::_initialTip() const {
  std::optional<Point> remembered = MagnifyingGlassSession::instance().tip(placementKey_);
  const Point tip = remembered ? Point{area_.left() + remembered->x, area_.top() + remembered->y}
                               : area_.center();
  return clampIntoArea(tip, area_);
}

void MagnifyingGlass::_setTip(Point tip) {
  tip_ = tip;
  MagnifyingGlassSession::instance().setTip(placementKey_,
                                            {tip.x - area_.left(), tip.y - area_.top()});
  _layout();
}

double MagnifyingGlass::lensReach() const {
  // The disc, the arrow and the shadow round them.
  return layout_.radius + kFrameInflation;
}

Gdk::Rectangle MagnifyingGlass::lensBounds() const {
  const double reach = lensReach() + 1;  // the centre is painted on whole pixels
  const int left = static_cast<int>(std::floor(layout_.center.x - reach));
  const int top = static_cast<int>(std::floor(layout_.center.y - reach));
  const int size = static_cast<int>(std::ceil(2 * reach)) + 2;
  return Gdk::Rectangle(left, top, size, size);
}

void MagnifyingGlass::queueLensDraw() {
  // Only where the lens was and is: the page beneath repaints that much, not the whole window.
  // The pill is a child of its own and repaints where it moves.
  const Gdk::Rectangle bounds = lensBounds();
  queue_draw_area(bounds.get_x(), bounds.get_y(), bounds.get_width(), bounds.get_height());
}

void MagnifyingGlass::_layout() {
  if (!tip_) tip_ = _initialTip();
  queueLensDraw();  // where it was
  const double diameter = MagnifyingGlassSession::instance().effectiveDiameter();
  const Size screen = screen_;
  std::optional<double> angle;
  if (heldAngle_) {
    angle = *heldAngle_;
    if (settleTick_ != 0) {
      const double natural =
          MagnifyingGlassLayout::compute(*tip_, screen, diameter, 0).angle();
      angle = settlingLensAngle(natural, *heldAngle_, settleProgress_);
    }
  }
  layout_ = MagnifyingGlassLayout::compute(*tip_, screen, diameter, 0, angle);
  updatePill();
  updateInputShape();
  if (prepare_) {
    const double m = magnification();
    prepare_(area_, layout_, layout_.sourceRect(m), m);
  }
  queueLensDraw();
}

void MagnifyingGlass::_stepMagnification(bool up) {
  if (auto step = steppedMagnification(up, magnification())) _setMagnification(*step);
}

void MagnifyingGlass::_setMagnification(double value) {
  if (value == magnification()) return;
  MagnifyingGlassSession::instance().setMagnification(value);
  _layout();
}

void MagnifyingGlass::updatePill() {
  const double m = magnification();
  label_.set_text(magnificationLabel(m));
  less_.set_sensitive(steppedMagnification(false, m).has_value());
  more_.set_sensitive(steppedMagnification(true, m).has_value());
  int minimum = 0, natural = 0, minimumHeight = 0, naturalHeight = 0;
  pill_.get_preferred_width(minimum, natural);
  pill_.get_preferred_height(minimumHeight, naturalHeight);
  const Point origin = magnificationPillOrigin(
      layout_, {static_cast<double>(natural), static_cast<double>(naturalHeight)});
  move(pill_, static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)));
}

void MagnifyingGlass::updateInputShape() {
  // The disc of the gesture area, row by row, and the pill: nothing else takes the pointer.
  auto region = Cairo::Region::create();
  const double b = layout_.radius + kRim + kGrabMargin;
  for (int dy = static_cast<int>(-b); dy <= static_cast<int>(b); ++dy) {
    const double half = std::sqrt(std::max(0.0, b * b - dy * dy));
    region->do_union(Cairo::RectangleInt{static_cast<int>(std::floor(layout_.center.x - half)),
                                         static_cast<int>(std::floor(layout_.center.y)) + dy,
                                         static_cast<int>(std::ceil(2 * half)), 1});
  }
  Gtk::Allocation pill = pill_.get_allocation();
  region->do_union(Cairo::RectangleInt{pill.get_x(), pill.get_y(), pill.get_width(),
                                       pill.get_height()});
  // Through the widget, which keeps the shape over its window's later updates.
  input_shape_combine_region(region);
}

void MagnifyingGlass::on_realize() {
  Gtk::Fixed::on_realize();
  updateInputShape();
  updateCursor();
}

void MagnifyingGlass::on_map() {
  Gtk::Fixed::on_map();
  updateInputShape();
}

void MagnifyingGlass::on_size_allocate(Gtk::Allocation& allocation) {
  const Size screen{static_cast<double>(std::max(1, allocation.get_width())),
                    static_cast<double>(std::max(1, allocation.get_height()))};
  if (screen != screen_) {
    // Laid out before the children are placed, so that the pill moves in this same pass.
    screen_ = screen;
    _layout();
  }
  Gtk::Fixed::on_size_allocate(allocation);
  updateInputShape();  // with the pill where it is now
}

bool MagnifyingGlass::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double m = magnification();
  // On whole pixels, so that the frame's picture lies exactly round the lens.
  const Point c{std::round(layout_.center.x), std::round(layout_.center.y)};
  cr->save();
  cr->arc(c.x, c.y, layout_.radius, 0, 2 * kPi);
  cr->clip();
  if (content_) content_(cr, area_, layout_, layout_.sourceRect(m), m);
  cr->restore();
  paintFrame(cr, c);
  return Gtk::Fixed::on_draw(cr);  // the pill
}

void MagnifyingGlass::on_unrealize() {
  frame_ = {};  // a picture of this window's server
  Gtk::Fixed::on_unrealize();
}

void MagnifyingGlass::paintFrame(const Cairo::RefPtr<Cairo::Context>& cr, Point c) {
  const bool dark = showsDarkTheme(*this);
  const Argb halo = styleColor(*this, "surface_container_high");
  const Argb frame = dark ? 0xE6FFFFFFu : 0xE6000000u;
  // The rim, the arrow and their shadow are drawn once for a size, a direction, a scheme and a
  // device scale, into a picture beside the window's own: the blurred shadow is by far the
  // dearest part of a frame, and a moving lens changes none of them.
  const int reach = static_cast<int>(std::ceil(lensReach()));
  const FramePicture wanted{{}, layout_.radius, layout_.arrowAngle(), halo, frame,
                            get_scale_factor()};
  if (!frame_.surface || frame_.radius != wanted.radius || frame_.angle != wanted.angle ||
      frame_.halo != halo || frame_.frame != frame || frame_.scale != wanted.scale) {
    frame_ = wanted;
    const int size = 2 * reach + 1;
    if (auto window = get_window()) {
      frame_.surface = window->create_similar_surface(Cairo::CONTENT_COLOR_ALPHA, size, size);
    } else {
      frame_.surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, size, size);
    }
    drawFrame(Cairo::Context::create(frame_.surface), {static_cast<double>(reach),
                                                       static_cast<double>(reach)},
              halo, frame);
  }
  cr->save();
  cr->set_source(frame_.surface, c.x - reach, c.y - reach);
  cr->paint();
  cr->restore();

  // The cross-hair while the lens is being moved.
  if (dragKind_ == DragKind::move) {
    Argb inverse = styleColor(*this, "inverse_primary");
    for (int pass = 0; pass < 2; ++pass) {
      cr->begin_new_path();
      for (Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
        cr->move_to(c.x + d.x * 3, c.y + d.y * 3);
        cr->line_to(c.x + d.x * 15, c.y + d.y * 15);
      }
      cr->set_line_cap(pass == 0 ? Cairo::LINE_CAP_SQUARE : Cairo::LINE_CAP_BUTT);
      cr->set_line_width(pass == 0 ? 4 : 2);
      setSourceColor(cr, pass == 0 ? frame : inverse);
      cr->stroke();
    }
  }
}

void MagnifyingGlass::drawFrame(const Cairo::RefPtr<Cairo::Context>& cr, Point c, Argb halo,
                                Argb frame) {
  const double r = layout_.radius;
  const double a = layout_.arrowAngle();
  const Point u{std::cos(a), std::sin(a)};
  const Point n{-u.y, u.x};
  auto silhouette = [&](double dy) {
    cr->begin_new_path();
    cr->move_to(c.x + u.x * (r + kRim + kArrowGap), c.y + u.y * (r + kRim + kArrowGap) + dy);
    cr->line_to(c.x + u.x * (r + 3) + n.x * 16, c.y + u.y * (r + 3) + n.y * 16 + dy);
    cr->line_to(c.x + u.x * (r + 3) - n.x * 16, c.y + u.y * (r + 3) - n.y * 16 + dy);
    cr->close_path();
    cr->begin_new_sub_path();
    cr->arc(c.x, c.y + dy, r + 4, 0, 2 * kPi);
    cr->close_path();
  };

  // Shadow and halo, outside the silhouette only.
  cr->save();
  cr->push_group();
  for (int step = 6; step >= 1; --step) {  // a blur of sigma 6, in rings
    cr->save();
    cr->translate(0, 3);
    cr->begin_new_path();
    cr->set_line_width(step * 2.0);
    silhouette(0);
    cr->set_source_rgba(0, 0, 0, 64.0 / 255.0 / 6);
    cr->fill_preserve();
    cr->stroke();
    cr->restore();
  }
  silhouette(0);
  cr->set_line_width(3);
  setSourceColor(cr, halo);
  cr->stroke();
  silhouette(0);
  cr->set_operator(Cairo::OPERATOR_CLEAR);
  cr->fill();
  cr->pop_group_to_source();
  cr->paint();
  cr->restore();

  // The frame: the silhouette less the lens.
  cr->save();
  cr->push_group();
  silhouette(0);
  setSourceColor(cr, frame);
  cr->fill();
  cr->arc(c.x, c.y, r, 0, 2 * kPi);
  cr->set_operator(Cairo::OPERATOR_CLEAR);
  cr->fill();
  cr->pop_group_to_source();
  cr->paint();
  cr->restore();
}

void MagnifyingGlass::updateCursor() {
  auto window = get_window();
  if (!window) return;
  const char* name = hoverCursor_ ? cursorName(*hoverCursor_)
                     : dragKind_ == DragKind::move ? "grabbing"
                                                   : "grab";
  window->set_cursor(Gdk::Cursor::create(get_display(), name));
}

bool MagnifyingGlass::on_button_press_event(GdkEventButton* event) {
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
  const Point p{event->x, event->y};
  if (distance(p, layout_.center) > layout_.radius + kRim + kGrabMargin) return false;
  startMagnification_ = magnification();
  if (layout_.isOnEdge(p, false)) {
    dragKind_ = DragKind::resize;
    grabOffset_ = distance(p, layout_.center) - layout_.radius;
    if (settleTick_ != 0) {
      remove_tick_callback(settleTick_);
      settleTick_ = 0;
    }
    heldAngle_ = layout_.angle();
  } else {
    dragKind_ = DragKind::move;
    moveStartFocalPoint_ = p;
    moveStartTip_ = layout_.tip;
  }
  updateCursor();
  queueLensDraw();  // the cross-hair
  return true;
}

bool MagnifyingGlass::on_motion_notify_event(GdkEventMotion* event) {
  const Point p{event->x, event->y};
  if (dragKind_ == DragKind::move) {
    _setTip(clampIntoArea({moveStartTip_.x + p.x - moveStartFocalPoint_.x,
                           moveStartTip_.y + p.y - moveStartFocalPoint_.y},
                          area_));
    return true;
  }
  if (dragKind_ == DragKind::resize) {
    const double radius = resizedLensRadius(p, layout_.tip, heldAngle_, grabOffset_);
    MagnifyingGlassSession::instance().setDiameter(2 * radius);
    _layout();
    return true;
  }
  std::optional<ResizeCursor> cursor;
  if (layout_.isOnEdge(p, false)) cursor = layout_.resizeCursorAt(p);
  if (cursor != hoverCursor_) {
    hoverCursor_ = cursor;
    updateCursor();
  }
  return false;
}

bool MagnifyingGlass::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !dragKind_) return false;
  const bool resized = dragKind_ == DragKind::resize;
  dragKind_.reset();
  if (resized) startSettle();
  updateCursor();
  queueLensDraw();  // the cross-hair
  return true;
}

bool MagnifyingGlass::on_leave_notify_event(GdkEventCrossing*) {
  if (hoverCursor_) {
    hoverCursor_.reset();
    updateCursor();
  }
  return false;
}

namespace {

// The deepest shown widget with a window of its own under `point` (in `root`'s coordinates),
// as the X server would pick the window for the event: the topmost of overlapping children (the
// last one) wins, and overlay children that let the pointer through are passed over.
Gtk::Widget* windowedWidgetAt(Gtk::Widget& root, Point point, Gtk::Widget* found) {
  if (root.get_has_window()) found = &root;
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (container == nullptr) return found;
  auto* overlay = dynamic_cast<Gtk::Overlay*>(&root);
  const std::vector<Gtk::Widget*> children = container->get_children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Gtk::Widget& child = **it;
    if (!child.get_mapped()) continue;
    if (overlay != nullptr && &child != overlay->get_child() &&
        overlay->get_overlay_pass_through(child)) {
      continue;
    }
    int x = 0, y = 0;
    if (!root.translate_coordinates(child, static_cast<int>(point.x), static_cast<int>(point.y),
                                    x, y)) {
      continue;
    }
    if (x < 0 || y < 0 || x >= child.get_allocated_width() || y >= child.get_allocated_height()) {
      continue;
    }
    return windowedWidgetAt(child, {static_cast<double>(x), static_cast<double>(y)}, found);
  }
  return found;
}

}  // namespace

bool MagnifyingGlass::passWheelBelow(GdkEventScroll* event) {
  // The page below the glass: the overlay's own child.
  auto* overlay = dynamic_cast<Gtk::Overlay*>(get_parent());
  Gtk::Widget* below = overlay != nullptr ? overlay->get_child() : nullptr;
  if (below == nullptr || !below->get_mapped()) return false;
  int x = 0, y = 0;
  if (!translate_coordinates(*below, static_cast<int>(event->x), static_cast<int>(event->y), x,
                             y)) {
    return false;
  }
  Gtk::Widget* target =
      windowedWidgetAt(*below, {static_cast<double>(x), static_cast<double>(y)}, nullptr);
  if (target == nullptr) return false;
  Glib::RefPtr<Gdk::Window> window = target->get_window();
  if (!window) return false;
  // The same event, as if the glass were not there: delivered to the window under the pointer.
  GdkEvent* copy = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
  g_object_unref(copy->scroll.window);
  copy->scroll.window = GDK_WINDOW(g_object_ref(window->gobj()));
  int originX = 0, originY = 0;
  window->get_origin(originX, originY);
  copy->scroll.x = event->x_root - originX;
  copy->scroll.y = event->y_root - originY;
  gtk_main_do_event(copy);
  gdk_event_free(copy);
  return true;
}

bool MagnifyingGlass::on_scroll_event(GdkEventScroll* event) {
  // Alt and the wheel change the magnification; the bare wheel scrolls the page below the lens.
  if (!(event->state & GDK_MOD1_MASK)) return passWheelBelow(event);
  double dy = 0;
  if (event->direction == GDK_SCROLL_SMOOTH) {
    dy = event->delta_y;
  } else if (event->direction == GDK_SCROLL_UP) {
    dy = -1;
  } else if (event->direction == GDK_SCROLL_DOWN) {
    dy = 1;
  }
  if (dy < 0) _stepMagnification(true);
  if (dy > 0) _stepMagnification(false);
  return true;
}

void MagnifyingGlass::startSettle() {
  if (settleTick_ != 0) remove_tick_callback(settleTick_);
  settleProgress_ = 0;
  settleStartUs_ = g_get_monotonic_time();
  settleTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    settleProgress_ = std::min(1.0, (g_get_monotonic_time() - settleStartUs_) /
                                        (kSettleMilliseconds * 1000.0));
    if (settleProgress_ >= 1) {
      settleTick_ = 0;
      heldAngle_.reset();
      _layout();
      return false;
    }
    _layout();
    return true;
  });
}

bool MagnifyingGlass::onKey(GdkEventKey* event) {
  if (event->keyval != GDK_KEY_Escape || !get_mapped()) return false;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // A text field keeps its Escape.
  if (window != nullptr && dynamic_cast<Gtk::Editable*>(window->get_focus()) != nullptr) {
    return false;
  }
  // So does a dialog or popover open above the glass: Escape puts that away first.
  if (RouteOverlay* routes = RouteOverlay::maybeOf(*this);
      routes != nullptr && &routes->currentRoute() != RouteOverlay::routeOf(*this)) {
    return false;
  }
  // Closing may delete this glass: the callback runs from a copy, and nothing of the glass is
  // touched afterwards.
  if (std::function<void()> close = onClose_) close();
  return true;
}

}  // namespace vv
