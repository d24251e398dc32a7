/*
 * Keeps one CSS provider attached to a screen for the lifetime of the object and reloads its text
 * when the theme changes. setBrightness() builds a theme and passes it to apply(), which skips a
 * theme equal to the last one, loads the generated sheet and then announces the theme. Parsing
 * errors are counted and logged by a handler connected in the constructor.
 */
#include "app/theme/gtk/theme_css_provider.h"

#include <gtkmm/stylecontext.h>

#include "app/services/log/app_log_service.h"
#include "app/theme/css/theme_css.h"

namespace vv {
namespace {

bool sameTheme(const AppTheme& a, const AppTheme& b) {
  return a.brightness == b.brightness && a.seedColor == b.seedColor &&
         a.colorScheme == b.colorScheme &&
         a.inputDecoration.hintColor == b.inputDecoration.hintColor;
}

}  // namespace

// The light theme is only a starting value for theme_; nothing is loaded until apply() runs.
// applied_ tells the two states apart, so a first request for light still loads the sheet.
ThemeCssProvider::ThemeCssProvider(Glib::RefPtr<Gdk::Screen> screen)
    : screen_(screen ? screen : Gdk::Screen::get_default()),
      provider_(Gtk::CssProvider::create()),
      theme_(buildAppTheme(Brightness::light)) {
  provider_->signal_parsing_error().connect(
      [this](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
        ++parseErrors_;
        const int line = section ? static_cast<int>(section->get_start_line()) + 1 : 0;
        AppLogService::instance().log("ThemeCssProvider: style sheet line " + std::to_string(line) +
                                      ": " + error.what());
      });
  Gtk::StyleContext::add_provider_for_screen(screen_, provider_,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

ThemeCssProvider::~ThemeCssProvider() {
  // The screen holds its own reference to the provider, so without this the styles would outlive
  // the object.
  Gtk::StyleContext::remove_provider_for_screen(screen_, provider_);
}

void ThemeCssProvider::setBrightness(Brightness brightness) {
  // The seed is compared as well, so a theme with another seed set through apply() is replaced
  // even when the brightness already matches.
  if (applied_ && theme_.brightness == brightness && theme_.seedColor == kAppSeedColor) return;
  apply(buildAppTheme(brightness));
}

void ThemeCssProvider::apply(const AppTheme& theme) {
  if (applied_ && sameTheme(theme_, theme)) return;
  // Restarts the count, so it covers the latest load only.
  parseErrors_ = 0;
  try {
    provider_->load_from_data(themeCss(theme));
  } catch (const Glib::Error& error) {
    // The parsing-error handler has logged the details; keep what was loaded before.
    AppLogService::instance().log(std::string("ThemeCssProvider: ") + error.what());
  }
  theme_ = theme;
  applied_ = true;
  themeChanged_.emit(theme_);
}

}  // namespace vv
