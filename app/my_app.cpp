#include "app/my_app.h"

#include "app/theme/gtk/system_brightness.h"
#include "app/theme/gtk/theme_css_provider.h"

namespace vv {

MyApp::MyApp(MyAppConfiguration configuration, Scheduler& scheduler)
    : context_(std::make_unique<AppContext>(std::move(configuration), scheduler)),
      systemBrightness_(std::make_unique<SystemBrightness>()),
      themeProvider_(std::make_unique<ThemeCssProvider>()) {
  set_name("my-app");
  // The theme follows the desktop's preference for now; the theme mode setting joins later.
  themeProvider_->setBrightness(systemBrightness_->brightness());
  systemBrightness_->signalChanged().connect(
      [this](Brightness brightness) { themeProvider_->setBrightness(brightness); });

  homeTitle_.set_text(kTitle);
  homeTitle_.get_style_context()->add_class("title");
  homeTitle_.set_halign(Gtk::ALIGN_CENTER);
  homeTitle_.set_valign(Gtk::ALIGN_CENTER);
  add(homeTitle_);
  show_all_children();
}

MyApp::~MyApp() = default;

bool MyApp::showsDarkTheme() const {
  return isDark(themeProvider_->theme().brightness);
}

}  // namespace vv
