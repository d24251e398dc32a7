/*
 * Lays out one settings item as a row of icon, texts and control, and describes the control to
 * assistive technology with the item's own words. The constructor fills in the plain texts;
 * setQuery sets them again together with the query to highlight, and on_style_updated recomputes
 * the highlight colours so that both texts follow the theme. The card stores references to the
 * item and the control, so the item must outlive it.
 */
#include "app/pages/settings/settings_item_card.h"

#include <gtkmm/combobox.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/switch.h>

#include <cmath>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"

namespace vv {
SettingsItemCard::SettingsItemCard(const SettingsItem& item, Gtk::Widget& control)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16),
      item_(item),
      icon_(item.icon, 24),
      texts_(Gtk::ORIENTATION_VERTICAL, 2),
      label_(std::string(item.label), "", {}),
      description_(std::string(item.description), "", {}),
      control_(control) {
  get_style_context()->add_class(css::kCard);
  set_margin_top(6);
  set_margin_bottom(6);

  icon_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(icon_, false, false);

  label_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::titleMedium)));
  label_.set_line_wrap(true);
  description_.get_style_context()->add_class(
      std::string(textRoleCssClass(TextRole::bodyMedium)));
  description_.get_style_context()->add_class(css::kVariantText);
  description_.set_line_wrap(true);
  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(label_, false, false);
  texts_.pack_start(description_, false, false);
  // The texts take the leftover width, which keeps the control at the end edge and gives long
  // descriptions room to wrap.
  pack_start(texts_, true, true);

  control_.set_valign(Gtk::ALIGN_CENTER);
  pack_end(control_, false, false);
  // Screen readers name a switch or a drop-down after the setting, not after its current value;
  // a button keeps its own words.
  auto accessible = control_.get_accessible();
  // BoundDropDown matches the second cast because ComboBoxText derives from ComboBox.
  if (dynamic_cast<Gtk::Switch*>(&control_) || dynamic_cast<Gtk::ComboBox*>(&control_))
    accessible->set_name(std::string(item.label));
  accessible->set_description(std::string(item.description));
}

void SettingsItemCard::setQuery(const std::string& query) {
  label_.setText(std::string(item_.label), query);
  description_.setText(std::string(item_.description), query);
}

void SettingsItemCard::on_style_updated() {
  Gtk::Box::on_style_updated();
  const SearchHighlightColors colors = searchHighlightColorsOf(*this);
  label_.setHighlightColors(colors);
  description_.setHighlightColors(colors);
}

}  // namespace vv
