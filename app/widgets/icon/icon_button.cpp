/*
 * Puts a MaterialIcon into a managed, styled button and returns it, while the caller's vector
 * takes ownership of the tooltip.
 */
#include "app/widgets/icon/icon_button.h"

#include <gtkmm/stylecontext.h>

#include "app/theme/css/css_classes.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

Gtk::Button* makeIconButton(char32_t icon, const std::string& tooltip,
                            std::vector<std::unique_ptr<AutoDismissTooltip>>& tooltips,
                            bool compact) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->get_style_context()->add_class(css::kIcon);
  if (compact) button->get_style_context()->add_class(css::kCompact);
  auto* glyph = Gtk::make_managed<MaterialIcon>(icon, compact ? 18 : 24);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  button->add(*glyph);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->get_accessible()->set_name(tooltip);
  // Appending keeps the newest tooltip last, which KeyboardShortcutsDialog::_buildHeader() relies
  // on to find the one of its expand-all button.
  tooltips.push_back(std::make_unique<AutoDismissTooltip>(*button, tooltip));
  return button;
}

}  // namespace vv
