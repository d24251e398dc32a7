#pragma once
// The desktop's light/dark preference, followed at run time.
//
// The freedesktop settings portal (org.freedesktop.appearance color-scheme: 1 dark, 2 light,
// 0 no preference) is asked asynchronously over D-Bus and watched for changes. Until it answers,
// and whenever it has no preference or is missing, the GTK settings decide: a theme name ending in
// "-dark" (or GTK_THEME with ":dark") or gtk-application-prefer-dark-theme. UI thread only.

#include <giomm/dbusconnection.h>
#include <sigc++/sigc++.h>

#include <memory>
#include <optional>

#include "app/theme/brightness.h"
#include "base/future.h"

namespace vv {

class SystemBrightness {
 public:
  // `bus` is the session bus by default (looked up without blocking); tests pass their own.
  explicit SystemBrightness(Glib::RefPtr<Gio::DBus::Connection> bus = {});
  ~SystemBrightness();
  SystemBrightness(const SystemBrightness&) = delete;
  SystemBrightness& operator=(const SystemBrightness&) = delete;

  Brightness brightness() const;
  // Completes (never fails) once the portal has answered or is known to be missing, so that a
  // caller may wait for it before the first frame to avoid showing the wrong brightness.
  Future<Unit> settled() const;
  // Emitted with the new brightness whenever it changes.
  sigc::signal<void(Brightness)>& signalChanged();

  // The GTK-settings reading on its own (the fallback): true for a dark theme name or the
  // prefer-dark setting.
  static bool gtkSettingsPreferDark();
  // Brightness from a portal color-scheme value; nothing for "no preference" or unknown values.
  static std::optional<Brightness> fromPortalColorScheme(unsigned value);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vv
