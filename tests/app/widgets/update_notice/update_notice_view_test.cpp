// The update notice over a title bar and its dialog, on a real X server with real clicks.

#include "app/widgets/update_notice/update_available_insert.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/controllers/update_notice/update_notice_controller.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/platform/test_url_launcher.h"
#include "app/services/update_check/update_check_service.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/update_notice/update_available_dialog.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

// Plays the update notice from a published release record to the user's choice in the dialog.
// create() wires the record through a check service and a controller into an overlay on a title
// bar; check() runs the check and waits for the slide to end; click() and dialog() then act on the
// result. create() must come first, since the other helpers use the pointers it sets. The
// preferences and the launcher outlast a call to create(), so one test can play several runs of
// the program in a row.
class UpdateNoticeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    screenTheme_ = std::make_unique<ThemeCssProvider>();
    screenTheme_->setBrightness(Brightness::light);
    launcher_ = std::make_shared<test::TestUrlLauncher>();
  }
  void TearDown() override {
    // Users go before what they use: the overlay in the window was given the controller's raw
    // pointer, and the controller the service's.
    window_.reset();
    controller_.reset();
    service_.reset();
    screenTheme_.reset();
    Scheduler::setInstance(nullptr);
  }

  // A window whose page is a title bar with the notice, for a host that publishes `record`.
  void create(const std::string& record) {
    // The record is captured by value because the fetch runs during a later check(), after
    // create() has returned. The future it gives is already complete, so no network is involved.
    auto fetch = [record](const std::string&) { return Future<std::string>::ready(record); };
    // The installed release that every record is compared with: 1.4.0, build 27.
    auto info = [] { return Future<PackageInfo>::ready(PackageInfo{"Velvarine", "1.4.0", "27"}); };
    service_ = std::make_unique<UpdateCheckService>(store_, fetch, info, "", scheduler_);
    controller_ = std::make_unique<UpdateNoticeController>(service_.get());
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(600, 300);
    auto* overlay = Gtk::make_managed<RouteOverlay>(scheduler_);
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    titleBar_ = Gtk::make_managed<Gtk::Label>("Title");
    // A fixed height of 56 lets the tests see that the notice lies over the bar and adds nothing
    // to it.
    titleBar_->set_size_request(-1, 56);
    insertOverlay_ = Gtk::make_managed<UpdateAvailableInsertOverlay>(*titleBar_, controller_.get(),
                                                                    launcher_);
    page->pack_start(*insertOverlay_, false, false);
    overlay->setPage(*page);
    routes_ = overlay;
    window_->add(*overlay);
    test::showAndWait(*window_);
    test::x::focusWindow(*window_);
  }
  void check() {
    auto done = controller_->check();
    ASSERT_TRUE(test::runUntil([&] { return done.isDone(); }));
    settle();
  }
  // Waits for the slide in either direction: shown() tells where the insert is heading, and
  // progress has to arrive at 1 when shown or at 0 when hidden.
  void settle() {
    test::runUntil([&] {
      UpdateAvailableInsert* insert = insertOverlay_->insert();
      return insert->progress() == (insert->shown() ? 1.0 : 0.0);
    });
    test::drain();
  }
  UpdateAvailableDialog* dialog() {
    // The cast gives null when the current route holds anything else, so a null result also means
    // that no update dialog is on top.
    return dynamic_cast<UpdateAvailableDialog*>(routes_->currentRoute().content());
  }
  void click(Gtk::Widget& widget) {
    // Starting from the corner makes the pointer enter the widget anew for each click, even when
    // the last click was at the same place.
    test::x::moveTo(test::x::screenCorner());
    test::drain();
    test::x::click(widget);
    test::drain();
  }
  // Where the insert's top edge stands in the title bar.
  int insertTop() {
    int x = 0, y = 0;
    // Measured in the title bar's coordinates: 0 is level with its top edge and a negative value
    // is above it.
    insertOverlay_->insert()->translate_coordinates(*titleBar_, 0, 0, x, y);
    return y;
  }

  GlibScheduler scheduler_;
  MemoryPreferencesStore store_;
  std::unique_ptr<ThemeCssProvider> screenTheme_;
  std::shared_ptr<test::TestUrlLauncher> launcher_;
  std::unique_ptr<UpdateCheckService> service_;
  std::unique_ptr<UpdateNoticeController> controller_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* routes_ = nullptr;
  Gtk::Label* titleBar_ = nullptr;
  UpdateAvailableInsertOverlay* insertOverlay_ = nullptr;
};

// Newer by version although its build, 3, is below the installed 27, so the version counts before
// the build.
constexpr const char* kNewer = R"({"version":"1.5.0","build":3,"downloadPage":"https://example.org/get"})";

TEST_F(UpdateNoticeViewTest, SlidesDownInTheOppositeBrightnessAndDownloadOpensThePage) {
  create(kNewer);
  UpdateAvailableInsert& insert = *insertOverlay_->insert();
  // Hidden above the title bar, letting clicks through; the title bar keeps its height.
  EXPECT_FALSE(insert.shown());
  // Top plus height is the insert's lower edge; at 0 or less the whole insert is above the bar.
  EXPECT_LE(insertTop() + insert.get_allocated_height(), 0);
  EXPECT_TRUE(insertOverlay_->get_overlay_pass_through(insert));
  EXPECT_EQ(insertOverlay_->get_allocated_height(), 56);

  check();
  EXPECT_TRUE(insert.shown());
  EXPECT_EQ(insertTop(), 0);
  EXPECT_FALSE(insertOverlay_->get_overlay_pass_through(insert));
  EXPECT_EQ(insertOverlay_->get_allocated_height(), 56);
  // A light window gets a dark notice, drawn in its own colours.
  EXPECT_EQ(insert.scheme().brightness, Brightness::dark);
  auto pixels = test::snapshot(*insertOverlay_);
  const int middle = insertOverlay_->get_allocated_width() / 2;
  // The mask drops the alpha byte, so only red, green and blue are compared.
  EXPECT_EQ(test::pixelAt(pixels, middle, 1) & 0xFFFFFFu, insert.scheme().surface & 0xFFFFFFu);

  click(insert);
  UpdateAvailableDialog* open = dialog();
  ASSERT_NE(open, nullptr);
  ASSERT_NE(open->skipButton(), nullptr);
  EXPECT_EQ(open->skipButton()->get_label(), "Skip This Version");
  std::vector<std::string> texts;
  // A std::function, because the lambda has to call itself by name. It visits a widget before its
  // children, so the texts come in the order of the dialog's layout: title first, then the
  // message.
  std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) texts.push_back(label->get_text());
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child);
    }
  };
  collect(*open);
  EXPECT_EQ(texts[0], "New Version Available");
  EXPECT_EQ(texts[1], "Velvarine 1.5.0 (3) is available. Open the download page to get it.");
  click(open->downloadButton());
  // One click on the download button does three things: it closes the dialog, opens the release's
  // page and, once settled, sends the notice back up.
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(launcher_->launched, std::vector<std::string>{"https://example.org/get"});
  settle();
  EXPECT_FALSE(insert.shown());
  EXPECT_LE(insertTop() + insert.get_allocated_height(), 0);
  EXPECT_TRUE(insertOverlay_->get_overlay_pass_through(insert));
}

// Three runs over the same store_. What carries over from run to run is what was stored, so a
// cancel is forgotten and a skip is remembered.
TEST_F(UpdateNoticeViewTest, DismissingLeavesTheNoticeCancelHidesItAndSkipStoresTheRelease) {
  create(kNewer);
  check();
  UpdateAvailableInsert& insert = *insertOverlay_->insert();

  // Escape closes the dialog without a choice: the notice stays.
  click(insert);
  ASSERT_NE(dialog(), nullptr);
  test::x::key(GDK_KEY_Escape);
  test::drain();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(controller_->isNoticeVisible());

  click(insert);
  ASSERT_NE(dialog(), nullptr);
  click(dialog()->cancelButton());
  settle();
  // Cancel is a choice, unlike Escape: the notice counts as dismissed and slides away, and no page
  // is opened.
  EXPECT_TRUE(controller_->isDismissed());
  EXPECT_FALSE(insert.shown());
  EXPECT_TRUE(launcher_->launched.empty());

  // Another run: Skip This Version; the run after that holds the release but shows nothing, and
  // its dialog would not offer the skip again.
  create(kNewer);
  // The new controller knows nothing of the earlier cancel, so the notice is down again and can be
  // clicked.
  check();
  click(*insertOverlay_->insert());
  ASSERT_NE(dialog(), nullptr);
  click(*dialog()->skipButton());
  // Wait until the skip is recorded before the next run is created, because that run has to find
  // it.
  ASSERT_TRUE(test::runUntil([&] { return service_->isSkipped(*controller_->release()); }));
  create(kNewer);
  check();
  EXPECT_TRUE(controller_->release().has_value());
  EXPECT_FALSE(insertOverlay_->insert()->shown());
  // The notice is hidden and cannot be clicked, so the dialog is opened directly. A release
  // already skipped gives it a null skip button.
  showUpdateAvailableDialog(*titleBar_, *controller_, launcher_);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->skipButton(), nullptr);
}

TEST_F(UpdateNoticeViewTest, NothingShowsWithoutANewerReleaseOrAController) {
  // The same version and build as the installed one, so there is nothing newer.
  create(R"({"version":"1.4.0","build":27})");
  check();
  EXPECT_FALSE(insertOverlay_->insert()->shown());
  // With no release to offer, the call returns a future that is already done and opens nothing.
  EXPECT_TRUE(showUpdateAvailableDialog(*titleBar_, *controller_, launcher_).isDone());
  EXPECT_EQ(dialog(), nullptr);

  auto* bare = Gtk::make_managed<Gtk::Label>("Title");
  // Without a controller the overlay still wraps the title bar but creates no insert.
  UpdateAvailableInsertOverlay without(*bare, nullptr, nullptr);
  EXPECT_EQ(without.insert(), nullptr);
}

}  // namespace
}  // namespace vv
