/*
 * Assembles an icon-only button whose tooltip text doubles as its accessible name, and forwards
 * clicks to a callback that may be empty.
 */
#include "app/widgets/search_field/pill_icon_button.h"

#include <atkmm/object.h>

#include "app/theme/css/css_classes.h"
#include "app/widgets/search_field/search_field_style.h"

namespace vv {

PillIconButton::PillIconButton(char32_t icon, const std::string& tooltip,
                               std::function<void()> onPressed)
    : icon_(icon, 20), tooltip_(*this, tooltip) {
  get_style_context()->add_class(css::kIcon);
  get_style_context()->add_class(kPillIconButtonClass);
  applySearchFieldStyle(*this);
  set_valign(Gtk::ALIGN_CENTER);
  // A mouse click leaves the keyboard focus where it was, so the user can go on typing in the text
  // field.
  set_focus_on_click(false);
  add(icon_);
  icon_.show();
  get_accessible()->set_name(tooltip);
  signal_clicked().connect([onPressed = std::move(onPressed)] {
    if (onPressed) onPressed();
  });
}

}  // namespace vv
