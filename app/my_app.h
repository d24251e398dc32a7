#pragma once
// The application root: owns the context shared with every view below it, follows the system's
// light or dark preference with the application theme, and holds the application frame. Until the
// shell exists the frame shows a plain home page with the title.

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <memory>

#include "app/app_context.h"
#include "app/my_app_configuration.h"
#include "app/platform/scheduler.h"

namespace vv {

class SystemBrightness;
class ThemeCssProvider;

class MyApp : public Gtk::Overlay {
 public:
  static constexpr const char* kTitle = "Velvarine";

  explicit MyApp(MyAppConfiguration configuration, Scheduler& scheduler = Scheduler::instance());
  ~MyApp() override;

  AppContext& context() { return *context_; }
  const char* title() const { return kTitle; }
  // The theme the frame shows now.
  bool showsDarkTheme() const;

 private:
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<SystemBrightness> systemBrightness_;
  std::unique_ptr<ThemeCssProvider> themeProvider_;
  Gtk::Label homeTitle_;
};

}  // namespace vv
