#pragma once
// Applies an AppTheme to GTK: owns one Gtk::CssProvider with the theme's style sheet
// (app/theme/css), attached to a screen above the desktop theme. Loading another theme restyles
// every widget on that screen; colours crossfade over kThemeChangeDuration through CSS
// transitions. Custom-drawn views listen to `signalThemeChanged` and read `theme()`.
//
// Typical use by the application root: one provider for the default screen, `setBrightness`
// whenever the theme mode or the system brightness (SystemBrightness) changes. UI thread only.

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <sigc++/sigc++.h>

#include <optional>

#include "app/theme/app_theme.h"

namespace vv {

class ThemeCssProvider {
 public:
  // `screen` defaults to the default screen. Nothing is loaded until the first theme is set.
  explicit ThemeCssProvider(Glib::RefPtr<Gdk::Screen> screen = {});
  ~ThemeCssProvider();
  ThemeCssProvider(const ThemeCssProvider&) = delete;
  ThemeCssProvider& operator=(const ThemeCssProvider&) = delete;

  // Shows the application theme of `brightness`; does nothing when it is already shown.
  void setBrightness(Brightness brightness);
  // Shows `theme`; does nothing when the same theme is already shown.
  void apply(const AppTheme& theme);

  // The theme shown; the light theme before anything was set.
  const AppTheme& theme() const { return theme_; }
  bool hasTheme() const { return applied_; }
  // Emitted after a different theme was loaded.
  sigc::signal<void(const AppTheme&)>& signalThemeChanged() { return themeChanged_; }
  // Parse errors of the last load (none is the normal case).
  int parseErrorCount() const { return parseErrors_; }

 private:
  Glib::RefPtr<Gdk::Screen> screen_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  AppTheme theme_;
  bool applied_ = false;
  int parseErrors_ = 0;
  sigc::signal<void(const AppTheme&)> themeChanged_;
};

}  // namespace vv
