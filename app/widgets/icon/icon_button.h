#pragma once
// A round icon button of the application's dialogs: the "icon" button style (40 px, or 32 px with
// an 18-px glyph when compact), named for accessibility and explained by an auto-dismissing
// tooltip. UI thread only.

#include <gtkmm/button.h>

#include <memory>
#include <string>
#include <vector>

#include "app/toolkit/auto_dismiss_tooltip.h"

namespace vv {

// A managed button; its tooltip is appended to `tooltips`, which must go before the button does.
Gtk::Button* makeIconButton(char32_t icon, const std::string& tooltip,
                            std::vector<std::unique_ptr<AutoDismissTooltip>>& tooltips,
                            bool compact = false);

}  // namespace vv
