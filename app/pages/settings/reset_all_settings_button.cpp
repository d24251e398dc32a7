/*
 * Runs the full reset from a button: a click and the keyboard action both enter the same request,
 * which asks first and resets once the answer arrives. Notifications from the settings re-evaluate
 * whether anything differs from its default, and that one result switches both the button and the
 * action handler.
 */
#include "app/pages/settings/reset_all_settings_button.h"

#include <gtkmm/stylecontext.h>

#include "app/pages/settings/reset_all_settings_dialog.h"
#include "app/pages/settings/settings_controls.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/route_overlay.h"

namespace vv {
namespace {

constexpr char32_t kResetIcon = 0xE8BA;
constexpr const char* kLabel = "Reset All Settings";

std::string tooltipText(const SettingsResetter& resetter) {
  return resetter.controllers().keyboardShortcuts.hintFor(AppAction::resetAllSettings, kLabel);
}

}  // namespace

ResetAllSettingsButton::ResetAllSettingsButton(SettingsResetter resetter)
    : resetter_(resetter),
      icon_(kResetIcon, 24),
      tooltip_(*this, tooltipText(resetter)),
      handlers_(*this, {{AppAction::resetAllSettings, [this] { requestReset(); }}}) {
  get_style_context()->add_class(css::kIcon);
  set_valign(Gtk::ALIGN_CENTER);
  icon_.setMirroredInRtl(true);
  add(icon_);
  icon_.show();
  get_accessible()->set_name(kLabel);
  signal_clicked().connect([this] { requestReset(); });
  for (ChangeNotifier* notifier : resetter_.notifiers()) {
    notifier->addListener(sigc::mem_fun(*this, &ResetAllSettingsButton::refresh));
  }
  refresh();
}

ResetAllSettingsButton::~ResetAllSettingsButton() = default;

void ResetAllSettingsButton::refresh() {
  const bool everythingAtDefaults = resetter_.isEverythingAtFactoryDefaults();
  set_sensitive(!everythingAtDefaults);
  handlers_.setEnabled(!everythingAtDefaults);
  // The text is built anew because it includes the shortcut hint.
  tooltip_.setMessage(tooltipText(resetter_));
}

void ResetAllSettingsButton::requestReset() {
  // Checked here too, since the method is public and can be called without going through the
  // button's sensitivity.
  if (confirming_ || resetter_.isEverythingAtFactoryDefaults()) return;
  confirming_ = true;
  const std::weak_ptr<bool> alive = alive_;
  // The callback may outlive the button, so it owns a copy of the resetter and touches members
  // only after the `alive` check.
  const SettingsResetter resetter = resetter_;
  confirmResetAllSettings(*this).then([this, alive, resetter](bool yes) {
    // The reset happens even when the button went away while the dialog was open.
    if (!alive.expired()) {
      // Cleared before the answer is looked at; otherwise "Cancel" would block every later
      // request.
      confirming_ = false;
      if (!yes) return;
      if (RouteOverlay* overlay = RouteOverlay::maybeOf(*this)) overlay->messages().hideCurrent();
    }
    if (yes) logSettingsFailure(resetter.resetAll(), "the reset of all settings");
  });
}

}  // namespace vv
