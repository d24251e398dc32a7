/*
 * Draws a search snippet as a Pango layout and turns clicks and keys into a tap. setSpan stores
 * the text and drops the cached layout and height; GTK then asks for a height, which measureHeight
 * works out through the same makeLayout that drawing uses, so measured and painted text wrap
 * alike. The layout for painting is rebuilt in on_draw for the allocated width. setSelected drives
 * a fade through a frame tick, and the pointer handlers keep two flags that on_draw turns into a
 * tint.
 */
#include "app/widgets/search_result_tile/search_result_tile.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

#include "app/theme/color/argb.h"
#include "app/toolkit/cairo_paths.h"
#include "app/widgets/download_status/theme_color.h"

namespace vv {
namespace {

// The selection colour of text fields: the primary colour at 40 % opacity.
constexpr double kSelectionOpacity = 0.4;
constexpr double kHoverOpacity = 0.08;
constexpr double kPressedOpacity = 0.12;

}  // namespace

SearchResultTile::SearchResultTile() {
  set_name("search-result-tile");
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
             Gdk::LEAVE_NOTIFY_MASK | Gdk::KEY_PRESS_MASK);
  get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
}

SearchResultTile::~SearchResultTile() {
  // The fade callback captures this object, so a running one is removed here.
  if (fadeTick_ != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(fadeTick_);
}

Glib::RefPtr<Pango::Layout> SearchResultTile::makeLayout(
    const Glib::RefPtr<Pango::Context>& context, const std::string& markup,
    const Pango::FontDescription& font, double width) {
  auto layout = Pango::Layout::create(context);
  layout->set_font_description(font);
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  // Pango takes the width in 1/1024 pixel: 200 wide gives 194 * 1024 = 198656. A width under 6 is
  // held at 0, since a negative one would mean no wrapping.
  layout->set_width(std::max(0, static_cast<int>(std::floor((width - 2 * kInset) * PANGO_SCALE))));
  layout->set_markup(markup);
  return layout;
}

double SearchResultTile::measureHeight(const Glib::RefPtr<Pango::Context>& context,
                                       const std::string& markup,
                                       const Pango::FontDescription& font, double width) {
  int w = 0, h = 0;
  makeLayout(context, markup, font, width)->get_pixel_size(w, h);
  return h + 2 * kInset;
}

void SearchResultTile::setSpan(const std::string& markup, const Pango::FontDescription& font) {
  if (markup == markup_ && font == font_ && layout_) return;
  markup_ = markup;
  font_ = font;
  layout_.reset();
  // No real width is -1, so the next request measures again.
  heightForWidth_ = {-1, 0};
  // The accessible name is the plain text, without the highlight's markup.
  char* plain = nullptr;
  // Markup that does not parse leaves plain null, which gives an empty name; g_free accepts null.
  pango_parse_markup(markup.c_str(), -1, 0, nullptr, &plain, nullptr, nullptr);
  get_accessible()->set_name(plain != nullptr ? plain : "");
  g_free(plain);
  queue_resize();
}

void SearchResultTile::relayout() {
  const int width = get_allocated_width();
  if (layout_ && layoutWidth_ == width) return;
  layout_ = makeLayout(get_pango_context(), markup_, font_, width);
  layoutWidth_ = width;
}

void SearchResultTile::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  // Dropping is enough here; the next draw lays the text out for the new width.
  if (allocation.get_width() != layoutWidth_) layout_.reset();
}

Gtk::SizeRequestMode SearchResultTile::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void SearchResultTile::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                            int& natural) const {
  // Containers ask on every allocation; the text is laid out again only for a new width or span.
  if (width != heightForWidth_.first) {
    auto* self = const_cast<SearchResultTile*>(this);
    heightForWidth_ = {width, static_cast<int>(std::ceil(
                                  measureHeight(self->get_pango_context(), markup_, font_, width)))};
  }
  minimum = natural = heightForWidth_.second;
}

void SearchResultTile::setSelected(bool selected, bool animate) {
  // A call with animate false is skipped just when the fade has also reached its end, so a tile
  // reused in mid-fade still jumps to its final look.
  if (selected == selected_ && (animate || selection_ == (selected ? 1.0 : 0.0))) return;
  selected_ = selected;
  if (fadeTick_ != 0) {
    remove_tick_callback(fadeTick_);
    fadeTick_ = 0;
  }
  if (!animate || !get_mapped()) {
    selection_ = selected ? 1.0 : 0.0;
    queue_draw();
    return;
  }
  // The fade starts from the present value: deselecting at 0.5 gives 0.25 after 100 ms and 0 after
  // 200 ms, with no jump.
  fadeFrom_ = selection_;
  fadeStartUs_ = g_get_monotonic_time();
  fadeTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    const double t =
        std::min(1.0, (g_get_monotonic_time() - fadeStartUs_) / (kSelectionFadeMs * 1000.0));
    const double target = selected_ ? 1.0 : 0.0;
    selection_ = fadeFrom_ + (target - fadeFrom_) * t;
    queue_draw();
    if (t >= 1.0) {
      // Returning false removes the callback, so the id is cleared lest a later call remove it
      // twice.
      fadeTick_ = 0;
      return false;
    }
    return true;
  });
}

bool SearchResultTile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  roundedRectanglePath(cr, Rect{0, 0, width, height}, kCornerRadius);
  cr->clip();
  if (selection_ > 0) {
    // Opacity follows the fade: 0.4 * 0.5 = 0.2 halfway.
    setSourceColor(cr, withOpacity(styleColor(*this, "primary"), kSelectionOpacity * selection_));
    cr->paint();
  }
  if (hovered_ || pressed_) {
    setSourceColor(cr, withOpacity(styleColor(*this, "on_surface"),
                                   pressed_ ? kPressedOpacity : kHoverOpacity));
    cr->paint();
  }
  relayout();
  auto context = get_style_context();
  const Gdk::RGBA text = context->get_color(context->get_state());
  cr->set_source_rgba(text.get_red(), text.get_green(), text.get_blue(), text.get_alpha());
  cr->move_to(kInset, kInset);
  layout_->show_in_cairo_context(cr);
  if (has_visible_focus()) {
    // The clip to rounded corners would cut the focus ring, which is drawn to the full rectangle.
    cr->reset_clip();
    context->render_focus(cr, 0, 0, width, height);
  }
  return true;
}

bool SearchResultTile::on_button_press_event(GdkEventButton* event) {
  // GTK reports a double click with extra press events of another type; those are left alone.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
  pressed_ = true;
  queue_draw();
  return true;
}

bool SearchResultTile::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !pressed_) return false;
  pressed_ = false;
  queue_draw();
  // The release reaches this widget even when the pointer was dragged off it, so the position
  // decides whether it counts as a tap.
  if (event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() &&
      event->y < get_allocated_height()) {
    tap();
  }
  return true;
}

bool SearchResultTile::on_enter_notify_event(GdkEventCrossing*) {
  hovered_ = true;
  queue_draw();
  return false;
}

bool SearchResultTile::on_leave_notify_event(GdkEventCrossing*) {
  hovered_ = false;
  queue_draw();
  return false;
}

bool SearchResultTile::on_key_press_event(GdkEventKey* event) {
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
      tap();
      return true;
    default:
      return Gtk::DrawingArea::on_key_press_event(event);
  }
}

void SearchResultTile::tap() {
  // The callback may re-bind this tile; keep a copy while it runs.
  if (auto onTap = onTap_) onTap();
}

}  // namespace vv
