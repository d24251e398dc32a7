/*
 * Draws a rail button by hand and reports its size from the same geometry it paints with. The
 * extension value drives it: setExtension stores it and queues a resize, after which the size
 * requests and on_draw both call currentLayout, which measures the label and passes it to
 * railToggleLayout. Nothing is cached between these calls, so requested size and painted positions
 * agree as long as both keep using that one function.
 */
#include "app/widgets/rail_toggle/navigation_rail_toggle_button.h"

#include <atkmm/object.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

#include "app/theme/gtk/icon_font.h"
#include "app/theme/text_theme.h"
#include "app/widgets/icon/material_icon_painter.h"

namespace vv {
namespace {

constexpr double kHoverOpacity = 0.04;
constexpr double kPressOpacity = 0.12;
constexpr double kFocusOpacity = 0.10;

Argb argbOf(const Gdk::RGBA& rgba) {
  // Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and then 128. Alpha ends
  // up in the top byte, followed by red, green and blue.
  auto channel = [](double value) { return static_cast<Argb>(std::lround(value * 255.0)); };
  return (channel(rgba.get_alpha()) << 24) | (channel(rgba.get_red()) << 16) |
         (channel(rgba.get_green()) << 8) | channel(rgba.get_blue());
}

void stadium(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& r) {
  const double radius = r.height / 2;
  // Starts a fresh sub-path, so no stray line joins an earlier current point to the first arc. The
  // two half circles are linked by the straight edges that cairo adds between them.
  cr->begin_new_sub_path();
  cr->arc(r.x + r.width - radius, r.y + radius, radius, -M_PI / 2, M_PI / 2);
  cr->arc(r.x + radius, r.y + radius, radius, M_PI / 2, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

NavigationRailToggleButton::NavigationRailToggleButton(char32_t icon, std::string label,
                                                       std::string tooltip,
                                                       std::function<void()> onPressed)
    : icon_(icon), label_(std::move(label)), tooltipText_(std::move(tooltip)) {
  ensureIconFontRegistered();
  get_style_context()->add_class(std::string(textRoleCssClass(TextRole::labelMedium)));
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  // The label is painted, not held in a child widget, so the accessible name has to be set by
  // hand.
  get_accessible()->set_name(label_);
  tooltip_ = std::make_unique<AutoDismissTooltip>(*this, tooltipText_);
  // Hover and press are drawn by this widget.
  signal_state_flags_changed().connect([this](Gtk::StateFlags) { queue_draw(); });
  signal_clicked().connect([onPressed = std::move(onPressed)] {
    if (onPressed) onPressed();
  });
}

NavigationRailToggleButton::~NavigationRailToggleButton() = default;

void NavigationRailToggleButton::setExtension(double extension) {
  extension = std::clamp(extension, 0.0, 1.0);
  // Skips the resize when the clamped value is unchanged, for example when 1.2 arrives while the
  // button is already at 1.
  if (extension == extension_) return;
  extension_ = extension;
  // The test for zero is exact: 0.01 already destroys the tooltip, and coming back to 0 builds a
  // new one from tooltipText_. A pointer obtained from tooltip() must therefore not be kept across
  // this call.
  if (extension_ == 0 && !tooltip_) {
    tooltip_ = std::make_unique<AutoDismissTooltip>(*this, tooltipText_);
  } else if (extension_ > 0) {
    tooltip_.reset();
  }
  // The requested width follows the extension, so a redraw alone would leave the button at its old
  // size.
  queue_resize();
}

Glib::RefPtr<Pango::Layout> NavigationRailToggleButton::labelLayout() const {
  // create_pango_layout is not const, while the size requests that need this layout are; the cast
  // changes none of this class's fields.
  auto layout = const_cast<NavigationRailToggleButton*>(this)->create_pango_layout(label_);
  Pango::AttrList attributes;
  // Pango takes letter spacing in its own units, hence PANGO_SCALE. The spacing widens the text,
  // so measuring and drawing both have to go through this method.
  auto spacing = Pango::Attribute::create_attr_letter_spacing(
      int(textStyleSpec(TextRole::labelMedium).letterSpacing * PANGO_SCALE));
  attributes.insert(spacing);
  layout->set_attributes(attributes);
  return layout;
}

RailToggleLayout NavigationRailToggleButton::currentLayout() const {
  int labelWidth = 0, labelHeight = 0;
  labelLayout()->get_pixel_size(labelWidth, labelHeight);
  return railToggleLayout(extension_, labelWidth, labelHeight,
                          get_direction() == Gtk::TEXT_DIR_RTL);
}

Gdk::RGBA NavigationRailToggleButton::namedColor(const char* name) const {
  Gdk::RGBA color;
  auto context = get_style_context();
  // A theme that does not define the name gets the widget's ordinary text colour for its current
  // state.
  if (!context->lookup_color(name, color)) color = context->get_color(context->get_state());
  return color;
}

bool NavigationRailToggleButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const RailToggleLayout layout = currentLayout();
  // Centre the row vertically in whatever height the rail gives.
  const double dy = std::max(0.0, (get_allocated_height() - layout.height) / 2);
  cr->translate(0, dy);

  // One reaction is chosen, not a sum: press wins over hover, and hover over focus. A button
  // pressed under the pointer gets 0.12, not 0.16.
  const Gtk::StateFlags state = get_state_flags();
  double reaction = 0;
  if ((state & Gtk::STATE_FLAG_ACTIVE) != Gtk::StateFlags(0)) {
    reaction = kPressOpacity;
  } else if ((state & Gtk::STATE_FLAG_PRELIGHT) != Gtk::StateFlags(0)) {
    reaction = kHoverOpacity;
  } else if (has_visible_focus()) {
    reaction = kFocusOpacity;
  }
  if (reaction > 0) {
    const Gdk::RGBA primary = namedColor("primary");
    // A primary colour that is already translucent keeps its own alpha; the reaction's opacity
    // applies only to an opaque one.
    cr->set_source_rgba(primary.get_red(), primary.get_green(), primary.get_blue(),
                        primary.get_alpha() < 1 ? primary.get_alpha() : reaction);
    stadium(cr, layout.highlight);
    cr->fill();
  }

  const bool sensitive = is_sensitive();
  MaterialIconStyle iconStyle;
  iconStyle.size = 24;
  const auto glyph = createMaterialIconLayout(get_pango_context(), icon_, iconStyle);
  Gdk::RGBA iconColor = namedColor(sensitive ? "on_surface_variant" : "disabled_content");
  paintMaterialIcon(cr, glyph, iconStyle, layout.icon.x, layout.icon.y, layout.icon.width,
                    layout.icon.height, argbOf(iconColor));

  if (extension_ > 0 && layout.label.width > 0) {
    const Gdk::RGBA text = namedColor(sensitive ? "on_surface" : "disabled_content");
    cr->save();
    // The layout holds the whole label while the rectangle is only its visible part, so without
    // the clip the text would spill past the width reached so far.
    cr->rectangle(layout.label.x, layout.label.y, layout.label.width, layout.label.height);
    cr->clip();
    cr->set_source_rgba(text.get_red(), text.get_green(), text.get_blue(),
                        text.get_alpha() * layout.labelOpacity);
    cr->move_to(layout.label.x, layout.label.y);
    labelLayout()->show_in_cairo_context(cr);
    cr->restore();
  }
  // The base class's drawing is not called, so the button paints no theme background or frame
  // beneath this.
  return true;
}

void NavigationRailToggleButton::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // Minimum and natural are equal, so the button asks for exactly the animated width. Rounding up
  // keeps a fractional width such as 168.4 from losing its last pixel.
  minimum = natural = int(std::ceil(currentLayout().width));
}

void NavigationRailToggleButton::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = int(std::ceil(currentLayout().height));
}

void NavigationRailToggleButton::get_preferred_width_for_height_vfunc(int, int& minimum,
                                                                      int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void NavigationRailToggleButton::get_preferred_height_for_width_vfunc(int, int& minimum,
                                                                      int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}


}  // namespace vv
