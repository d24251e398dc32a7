#pragma once
// The title of a settings section: the group's title in the primary colour and, at its end, a
// compact button that resets the group, insensitive while the group is at its factory defaults.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>

#include "app/pages/settings/settings_group.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class SettingsSectionTitle : public Gtk::Box {
 public:
  SettingsSectionTitle(SettingsGroup group, std::function<void()> onReset);

  SettingsGroup group() const { return group_; }
  void setAtFactoryDefaults(bool atDefaults) { resetButton_.set_sensitive(!atDefaults); }
  Gtk::Button& resetButton() { return resetButton_; }
  const AutoDismissTooltip& resetTooltip() const { return resetTooltip_; }

 private:
  SettingsGroup group_;
  Gtk::Label title_;
  Gtk::Button resetButton_;
  MaterialIcon resetIcon_;
  AutoDismissTooltip resetTooltip_;
};

}  // namespace vv
