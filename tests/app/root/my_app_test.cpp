/*
 * Builds the program's root widget on an in-memory preferences store and a hand-driven scheduler,
 * and checks how it joins its parts: the shell and its pages, routes on the root overlay, the
 * theme, and the notices shown after start-up. Tests that only look at structure construct MyApp
 * directly, while those that need a first frame or user actions call showApp(). Work queued on the
 * scheduler runs only when a test calls runPending(), so such tests pump it together with the GTK
 * loop.
 */
#include "app/my_app.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "app/controllers/settings/theme_controller.h"
#include "app/navigation/resources_sub_destination.h"
#include "app/pages/resources_hub/resources_hub_page.h"
#include "app/pages/settings/settings_page.h"
#include "app/pages/support/support_page.h"
#include "app/pages/web_view/embedded_web_view_page.h"
#include "app/shell/app_shell.h"
#include "app/toolkit/route_overlay.h"
#include "app/controllers/update_notice/update_notice_controller.h"
#include "app/services/update_check/update_check_service.h"
#include "app/services/web_view/web_view_cover.h"
#include "app/widgets/keyboard_shortcuts/shortcut_update_notice_dialog.h"
#include "app/widgets/update_notice/update_available_insert.h"
#include "base/manual_scheduler.h"
#include "isolated_environment.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Not read here; the reference exists so that the environment is set up before main.
[[maybe_unused]] test::IsolatedEnvironment& environment = test::isolatedEnvironment();

class MyAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    // No Gtk::Main object is created here, so gtkmm's type and wrapper tables are set up by hand
    // before the first widget.
    Gtk::Main::init_gtkmm_internals();
    // The pages below the root take the program's scheduler, as they do after start-up.
    Scheduler::setInstance(&scheduler_);
    config_.preferencesStore = &store_;
  }
  void TearDown() override {
    // The window goes first, and the app with it, while the scheduler its pages use is still
    // installed.
    window_.reset();
    Scheduler::setInstance(nullptr);
  }
  // The root in a shown window, as the program runs it.
  MyApp& showApp() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 700);
    // Managed, so the window owns the app: the returned reference is valid until window_ is reset.
    auto* app = Gtk::make_managed<MyApp>(config_, scheduler_);
    window_->add(*app);
    test::showAndWait(*window_);
    return *app;
  }
  // Members are destroyed in reverse order, which would put the window after the store and
  // scheduler its app uses. TearDown therefore resets it explicitly.
  std::unique_ptr<Gtk::Window> window_;
  ManualScheduler scheduler_;
  MemoryPreferencesStore store_;
  // Handed to MyApp when it is constructed, so tests fill it in before they call showApp().
  MyAppConfiguration config_;
};

TEST_F(MyAppTest, TheFrameIsTheRootOverlayWithTheShellOnHome) {
  MyApp app(config_, scheduler_);
  EXPECT_STREQ(app.title(), "Velvarine");
  EXPECT_EQ(app.get_child(), &app.rootOverlay());
  EXPECT_EQ(app.shell().titleBar().titleLabel().get_text(), "Velvarine");
  EXPECT_EQ(&app.context().preferences(), &store_);
}

TEST_F(MyAppTest, TheShellGetsTheSettingsPageAndTheResourcesHubWithItsPanels) {
  MyApp app(config_, scheduler_);
  // Pages are looked up by destination index: 9 is Settings and 8 is the Resources hub.
  EXPECT_NE(dynamic_cast<SettingsPage*>(&app.shell().page(9)), nullptr);
  auto* hub = dynamic_cast<ResourcesHubPage*>(&app.shell().page(8));
  ASSERT_NE(hub, nullptr);
  // A run's first visit to Resources opens the handbook.
  EXPECT_EQ(app.shell().state().activeResourcesSubDestinationIndex(), kResourcesHandbookIndex);
  EXPECT_EQ(hub->selectedSubDestinationIndex(), kResourcesHandbookIndex);
  // Only entries with web view or support content are checked; other kinds pass through without an
  // expectation.
  for (const ResourcesSubDestination& entry : resourcesSubDestinations()) {
    SCOPED_TRACE(entry.title);
    if (std::holds_alternative<ResourcesWebViewContent>(entry.content)) {
      EXPECT_NE(test::findIn<EmbeddedWebViewPage>(hub->panel(entry.index)), nullptr);
    } else if (std::holds_alternative<ResourcesSupportContent>(entry.content)) {
      EXPECT_NE(test::findIn<SupportPage>(hub->panel(entry.index)), nullptr);
    }
  }
}

TEST_F(MyAppTest, EveryRouteOnTheRootCoversTheWebViewsWhileOpen) {
  MyApp& app = showApp();
  auto& covered = WebViewCover::instance().navigatorObserver();
  // The observer belongs to a process-wide instance, so the test compares with the count it found
  // instead of assuming zero.
  const size_t before = covered.coveredRoutes();
  auto first = app.rootOverlay().push(*Gtk::make_managed<Gtk::Label>("first"));
  auto second = app.rootOverlay().push(*Gtk::make_managed<Gtk::Label>("second"));
  EXPECT_EQ(covered.coveredRoutes(), before + 2);
  second->close();
  EXPECT_EQ(covered.coveredRoutes(), before + 1);
  first->close();
  EXPECT_EQ(covered.coveredRoutes(), before);
  // Routes still open when the root goes are released with it.
  app.rootOverlay().push(*Gtk::make_managed<Gtk::Label>("left open"));
  EXPECT_EQ(covered.coveredRoutes(), before + 1);
  // Destroys the window, the app and its overlay with one route still open; the count must fall
  // back without a close().
  window_.reset();
  EXPECT_EQ(covered.coveredRoutes(), before);
}

TEST_F(MyAppTest, ThemeFollowsTheDesktopInSystemModeAndTheSettingOtherwise) {
  auto settings = Gtk::Settings::get_default();
  settings->property_gtk_application_prefer_dark_theme() = true;
  MyApp app(config_, scheduler_);
  EXPECT_TRUE(app.showsDarkTheme());
  settings->property_gtk_application_prefer_dark_theme() = false;
  // Lets the main loop deliver the change before the theme is read.
  test::drain();
  EXPECT_FALSE(app.showsDarkTheme());

  app.themeController().setDarkMode(true);
  test::drain();
  EXPECT_TRUE(app.showsDarkTheme());
  EXPECT_EQ(store_.getBool("settings.darkMode"), true);
  // Desktop and setting now disagree, dark against light, so the light result can only come from
  // the setting.
  settings->property_gtk_application_prefer_dark_theme() = true;
  app.themeController().setDarkMode(false);
  test::drain();
  EXPECT_FALSE(app.showsDarkTheme());
}

TEST_F(MyAppTest, ChangedDefaultsAreAnnouncedAfterTheFirstFrameAndSettingsOpensTheDialog) {
  // A stored shortcut that a newer version built into Quit.
  config_.shortcutOverrides = {
      {AppAction::toggleDarkMode, {AppShortcut(LogicalKeys::character('q'), {.control = true})}}};
  MyApp& app = showApp();
  ASSERT_TRUE(test::runUntil(
      [&] {
        // The GTK loop does not drive the manual scheduler, so its due work is run on each poll.
        scheduler_.runPending();
        return app.rootOverlay().depth() == 1;
      },
      std::chrono::seconds(5)));
  auto* notice =
      dynamic_cast<ShortcutUpdateNoticeDialog*>(app.rootOverlay().currentRoute().content());
  ASSERT_NE(notice, nullptr);
  ASSERT_EQ(notice->notices().size(), 1u);
  notice->okButton().clicked();
  test::drain();
  EXPECT_EQ(app.rootOverlay().depth(), 0u);

  // Settings' "Shortcuts…" button opens the dialog.
  Gtk::Button* open = nullptr;
  // A std::function, so that the lambda can call itself by name. It walks down through every
  // container and keeps the last button whose label matches.
  std::function<void(Gtk::Widget&)> find = [&](Gtk::Widget& widget) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget);
        button != nullptr && button->get_label() == "Shortcuts…") {
      open = button;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) find(*child);
    }
  };
  find(app.shell().page(9));
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->get_sensitive());
  open->clicked();
  test::drain();
  ASSERT_EQ(app.rootOverlay().depth(), 1u);
  EXPECT_EQ(app.rootOverlay().currentRoute().options().name, "keyboard-shortcuts");
}

TEST_F(MyAppTest, TheUpdateCheckRunsOnceAfterTheShortcutNoticesAndShowsTheNotice) {
  int fetches = 0;
  UpdateCheckService service(
      store_,
      [&](const std::string&) {
        // Counts the requests and answers at once, so the test can tell both when the check runs
        // and how often.
        ++fetches;
        return Future<std::string>::ready(R"({"version":"99.0.0","build":1})");
      },
      {}, "", scheduler_);
  config_.updateCheckService = &service;
  config_.shortcutOverrides = {
      {AppAction::toggleDarkMode, {AppShortcut(LogicalKeys::character('q'), {.control = true})}}};
  MyApp& app = showApp();
  auto pump = [&](const std::function<bool()>& done) {
    return test::runUntil(
        [&] {
          scheduler_.runPending();
          return done();
        },
        std::chrono::seconds(5));
  };
  // The shortcut notice first; the check waits for it.
  ASSERT_TRUE(pump([&] { return app.rootOverlay().depth() == 1; }));
  // Still zero while the shortcut notice is open, although the scheduler has been pumped; closing
  // the notice is what lets the check go ahead.
  EXPECT_EQ(fetches, 0);
  auto* notice =
      dynamic_cast<ShortcutUpdateNoticeDialog*>(app.rootOverlay().currentRoute().content());
  ASSERT_NE(notice, nullptr);
  notice->okButton().clicked();
  ASSERT_TRUE(pump([&] { return app.updateNotice().isNoticeVisible(); }));
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(app.updateNotice().release()->version, "99.0.0");
  ASSERT_NE(test::findIn<UpdateAvailableInsert>(app.shell()), nullptr);
  // The insert may exist in the shell without being visible, so being present and being shown are
  // checked separately.
  EXPECT_TRUE(test::findIn<UpdateAvailableInsert>(app.shell())->shown());
}

}  // namespace
}  // namespace vv
