#pragma once
// A small round icon button of the search field's pill: 36 by 36 with a 20-px glyph and an
// auto-dismissing tooltip; insensitive (the theme's disabled colour) while it has no action.
// UI thread only.

#include <gtkmm/button.h>

#include <functional>
#include <string>

#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class PillIconButton : public Gtk::Button {
 public:
  PillIconButton(char32_t icon, const std::string& tooltip, std::function<void()> onPressed);

  const std::string& tooltipMessage() const { return tooltip_.message(); }

 private:
  MaterialIcon icon_;
  AutoDismissTooltip tooltip_;
};

}  // namespace vv
