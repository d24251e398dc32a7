/*
 * Stacks a drawing area over a drawer destination and paints a tilted ribbon with two words on it.
 * Each draw takes the geometry from the present size and text direction, so a resize or a change
 * of direction needs no stored state. Shadow, ribbon and text go into one group that is blended at
 * the end.
 */
#include "app/widgets/todo_drawer_destination/todo_drawer_destination.h"

#include <pangomm/layout.h>

#include "app/widgets/todo_drawer_destination/todo_banner_geometry.h"

namespace vv {
namespace {

// The banner's colours are fixed, not from the scheme: a red ribbon with white text.
constexpr double kRibbonRgba[] = {0xB7 / 255.0, 0x1C / 255.0, 0x1C / 255.0, 0xA0 / 255.0};
constexpr double kShadowAlpha = 0.5;
constexpr double kShadowBlur = 6;

}  // namespace

ToDoNavigationDrawerDestination::ToDoNavigationDrawerDestination(IconGlyph icon,
                                                                 IconGlyph selectedIcon,
                                                                 std::string label, bool enabled)
    : destination_(icon, selectedIcon, std::move(label), enabled) {
  set_name("todo-destination");
  add(destination_);
  add_overlay(banner_);
  // Pointer events go through the banner to the destination below it.
  set_overlay_pass_through(banner_, true);
  banner_.signal_draw().connect(sigc::mem_fun(*this, &ToDoNavigationDrawerDestination::drawBanner));
  destination_.show();
  banner_.show();
  // The banner says on screen why the entry takes no clicks; screen readers hear it too.
  std::string why(kBannerText);
  why += ": not available yet";
  destination_.get_accessible()->set_description(why);
}

bool ToDoNavigationDrawerDestination::drawBanner(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Size box{static_cast<double>(banner_.get_allocated_width()),
                 static_cast<double>(banner_.get_allocated_height())};
  const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
  const ToDoBannerGeometry g = todoBannerGeometry(box, rtl);

  // Clipped before the rotation, in the box's own coordinates, because the turned ribbon reaches
  // past the corner.
  cr->rectangle(0, 0, box.width, box.height);
  cr->clip();
  // Grouping lets the parts cover one another first; fading each part by itself would let the
  // ribbon show through the text.
  cr->push_group();
  cr->translate(g.translation.x, g.translation.y);
  cr->rotate(g.rotation);

  // A soft shadow: widening rectangles of falling opacity approximate the blur.
  const Rect& r = g.ribbon;
  const int steps = 6;
  for (int i = steps; i >= 1; --i) {
    const double spread = kShadowBlur * i / steps;
    // Six layers of 0.5 / 7, about 0.07 each, add up to about 0.36 where they all overlap; the
    // outermost is grown by 3 px a side.
    cr->set_source_rgba(0, 0, 0, kShadowAlpha / (steps + 1));
    cr->rectangle(r.x - spread / 2, r.y - spread / 2 + 1, r.width + spread, r.height + spread);
    cr->fill();
  }
  cr->set_source_rgba(kRibbonRgba[0], kRibbonRgba[1], kRibbonRgba[2], kRibbonRgba[3]);
  cr->rectangle(r.x, r.y, r.width, r.height);
  cr->fill();

  // White, heaviest weight, line height 1; the two words 3 px further apart than a space.
  Pango::FontDescription font = banner_.get_style_context()->get_font();
  // An absolute size is in pixels, so the font resolution setting does not scale the text out of
  // the ribbon.
  font.set_absolute_size(ToDoBannerGeometry::kFontSize * PANGO_SCALE);
  font.set_weight(Pango::WEIGHT_HEAVY);
  auto measure = [&](const char* text, int& width, int& height) {
    auto layout = banner_.create_pango_layout(text);
    layout->set_font_description(font);
    layout->get_pixel_size(width, height);
    return layout;
  };
  int toWidth = 0, doWidth = 0, spaceWidth = 0, height = 0, ignored = 0;
  auto first = measure("TO", toWidth, height);
  auto second = measure("DO", doWidth, ignored);
  measure(" ", spaceWidth, ignored);
  constexpr double kWordSpacing = 3;
  const double gap = spaceWidth + kWordSpacing;
  // With words 16 and 17 wide and a space of 3, gap is 6 and the text 39, so it starts at -40 + 41
  // / 2 = -19.5.
  const double startX = g.text.x + (g.text.width - (toWidth + gap + doWidth)) / 2;
  const double startY = g.text.y + (g.text.height - height) / 2;
  cr->set_source_rgb(1, 1, 1);
  cr->move_to(startX, startY);
  first->show_in_cairo_context(cr);
  cr->move_to(startX + toWidth + gap, startY);
  second->show_in_cairo_context(cr);

  cr->pop_group_to_source();
  cr->paint_with_alpha(ToDoBannerGeometry::kOpacity);
  return true;
}

}  // namespace vv
