#pragma once
// The controls of the settings cards, each bound to its controller: it shows the controller's
// value, follows its notifications and hands the user's changes to its setter. UI thread only.

#include <gtkmm/comboboxtext.h>
#include <gtkmm/switch.h>

#include <functional>
#include <string>
#include <vector>

#include "app/pages/settings/settings_catalog.h"
#include "app/pages/settings/settings_resetter.h"
#include "base/future.h"

namespace vv {

class SystemBrightness;

// What the settings page needs from above.
struct SettingsPageDependencies {
  explicit SettingsPageDependencies(SettingsControllers controllers) : controllers(controllers) {}

  SettingsControllers controllers;
  // The platform's light or dark preference, for Dark Mode while the theme follows the system;
  // none counts as light.
  SystemBrightness* systemBrightness = nullptr;
  // Opens the keyboard shortcuts dialog; none leaves the "Shortcuts…" button insensitive.
  std::function<void()> openShortcutsDialog;
};

// A switch showing `read()`; a change by the user goes to `write`. `sync` re-reads the value
// (connect the controller's notifications to it).
class BoundSwitch : public Gtk::Switch {
 public:
  BoundSwitch(std::function<bool()> read, std::function<void(bool)> write);
  void sync();

 private:
  std::function<bool()> read_;
  std::function<void(bool)> write_;
  bool syncing_ = false;
};

// A drop-down of `labels` showing entry `read()`; a choice by the user goes to `write`.
class BoundDropDown : public Gtk::ComboBoxText {
 public:
  BoundDropDown(const std::vector<std::string>& labels, std::function<int()> read,
                std::function<void(int)> write);
  void sync();

 private:
  std::function<int()> read_;
  std::function<void(int)> write_;
  bool syncing_ = false;
};

// The control of one item (a managed widget).
Gtk::Widget* makeSettingsControl(SettingsControl control, const SettingsPageDependencies& deps);

// Logs a failed settings write ("SettingsPage: ...").
void logSettingsFailure(const Future<Unit>& write, const std::string& what);

}  // namespace vv
