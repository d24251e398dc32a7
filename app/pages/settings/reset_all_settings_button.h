#pragma once
// ResetAllSettingsButton: the title-bar button of the Settings page. It resets every setting after
// a confirmation (reset_all_settings_dialog.h), for a click or the resetAllSettings action, and is
// insensitive while everything is at its factory defaults. No undo is offered. UI thread only.

#include <gtkmm/button.h>

#include <memory>

#include "app/pages/settings/settings_resetter.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class ResetAllSettingsButton : public Gtk::Button {
 public:
  explicit ResetAllSettingsButton(SettingsResetter resetter);
  ~ResetAllSettingsButton() override;

  // Asks for confirmation, then hides the snack bar shown now and resets everything. Does nothing
  // while a confirmation is open or everything is at its defaults.
  void requestReset();
  const AutoDismissTooltip& tooltip() const { return tooltip_; }

 private:
  void refresh();

  SettingsResetter resetter_;
  MaterialIcon icon_;
  AutoDismissTooltip tooltip_;
  AppActionHandlers handlers_;
  bool confirming_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
