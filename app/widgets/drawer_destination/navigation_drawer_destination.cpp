/*
 * Builds a navigation entry with an icon and a label, and switches it between its normal and
 * selected look. The constructor leaves it unselected; setSelected then changes the accessible
 * state, the style class and the icon together, so that screen and screen reader agree.
 */
#include "app/widgets/drawer_destination/navigation_drawer_destination.h"

#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"

namespace vv {

NavigationDrawerDestination::NavigationDrawerDestination(IconGlyph icon, IconGlyph selectedIcon,
                                                         std::string label, bool enabled)
    : Glib::ObjectBase("VvNavigationDrawerDestination"),
      iconGlyph_(icon),
      selectedIcon_(selectedIcon),
      row_(Gtk::ORIENTATION_HORIZONTAL, 12),
      icon_(icon.codePoint, 24),
      label_(label) {
  get_style_context()->add_class(css::kNavigationItem);
  set_relief(Gtk::RELIEF_NONE);
  label_.set_xalign(0);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.get_style_context()->add_class("label-large");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  add(row_);
  row_.show_all();
  // The icon was constructed from its code point alone; this also applies the glyph's fill and
  // mirroring.
  showIcon(iconGlyph_);
  set_sensitive(enabled);
  // The current destination is the selected one, for screen readers as on screen.
  installAccessibleTraits(*this);
  // Selectable stays set for good, while the selected state follows setSelected.
  setAccessibleState(*this, ATK_STATE_SELECTABLE, true);
  setAccessibleState(*this, ATK_STATE_SELECTED, false);
}

void NavigationDrawerDestination::setSelected(bool selected) {
  selected_ = selected;
  setAccessibleState(*this, ATK_STATE_SELECTED, selected);
  if (selected) {
    get_style_context()->add_class(css::kSelected);
  } else {
    get_style_context()->remove_class(css::kSelected);
  }
  showIcon(selected ? selectedIcon_ : iconGlyph_);
}

// Sets all three properties each time, because the two glyphs may differ in any of them and a
// leftover fill or mirroring would carry over.
void NavigationDrawerDestination::showIcon(const IconGlyph& glyph) {
  icon_.setCodePoint(glyph.codePoint);
  icon_.setFilled(glyph.filled);
  icon_.setMirroredInRtl(glyph.mirrored);
}

}  // namespace vv
