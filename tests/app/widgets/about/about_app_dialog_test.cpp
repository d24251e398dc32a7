// The About dialog on a real X server with real clicks and keys, under a real action dispatcher.

#include "app/widgets/about/about_app_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/platform/test_url_launcher.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/about/about_assets.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

// Puts a page with an About button under a route overlay, in a window that receives real X input.
// Both ways of opening the dialog, the button and the page's shortcut handler, use loaders that
// answer at once from memory, so no test here depends on installed files or the network.
class AboutAppDialogTest : public ::testing::Test {
 protected:
  // The scheduler is installed as the global instance before anything else is built. Every test
  // starts with a window of 900 by 720; one that needs another size calls create() again.
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    controller_ = std::make_unique<KeyboardShortcutsController>(ShortcutOverrides{}, store_);
    launcher_ = std::make_shared<test::TestUrlLauncher>();
    create(900, 720);
  }
  // The handlers were built on page_, which belongs to the window through the overlay, so they go
  // while the page still exists. The global scheduler pointer is cleared last, because scheduler_
  // dies with the fixture right after this.
  void TearDown() override {
    handlers_.reset();
    window_.reset();
    dispatcher_.reset();
    Scheduler::setInstance(nullptr);
  }

  // May be called more than once. It replaces the window and everything in it, so pointers to the
  // overlay, page or button taken before the call are dead afterwards.
  void create(int width, int height) {
    handlers_.reset();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    // The dispatcher takes the overlay by reference, so a new overlay needs a new dispatcher; the
    // controller is kept from SetUp.
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, *controller_);
    page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    button_ = Gtk::make_managed<AboutAppButton>(controller_.get(), context());
    button_->set_halign(Gtk::ALIGN_START);
    page_->pack_start(*button_, false, false);
    // The page's own handler of the shortcut, which the dialog must cover.
    handlers_ = std::make_unique<AppActionHandlers>(
        *page_, AppActionHandlerMap{{AppAction::about, [this] {
                                       showAboutAppDialog(*page_, context());
                                     }},
                                    {AppAction::aboutLibrariesSearchField, [this] { ++pageSearches_; }}});
    overlay_->setPage(*page_);
    window_->add(*overlay_);
    test::showAndWait(*window_);
    // X sends key events to the window that holds the input focus. Without this, and without the
    // window being shown first, the keys from press() could go elsewhere.
    test::x::focusWindow(*window_);
  }
  // The loaders run later than this call. The legal text loader reads failLegal_ through `this`
  // when it runs, so a test may set the flag after SetUp has already given the button its context.
  AboutAppDialogContext context() {
    AboutAppDialogContext context;
    context.urlLauncher = launcher_;
    context.loadLegalTexts = [this] {
      if (failLegal_) {
        return Future<std::pair<std::string, std::string>>::failed(
            std::make_exception_ptr(std::runtime_error("gone")));
      }
      return Future<std::pair<std::string, std::string>>::ready(
          {"# Terms of Use\nUse it **well**.", "LICENSE TEXT"});
    };
    // As the installed loader gives them: tidied.
    context.loadLicenses = [] {
      // The names are out of order, one occurs three times and one is the application's own, so a
      // single list exercises sorting, grouping and leaving the application out. Only the first
      // entry has comment markers to strip.
      std::vector<LicenseEntry> entries({
          {{"Zlib"}, "zlib licence"},
          {{"Mélange"}, "/*\n *\n * First licence.\n */"},
          {{"Mélange"}, "Second licence."},
          {{"Mélange"}, "Third licence."},
          {{"velvarine"}, "our own"},
      });
      for (LicenseEntry& entry : entries) entry = tidyLicenseEntry(entry);
      return Future<std::vector<LicenseEntry>>::ready(entries);
    };
    return context;
  }
  // Null when the top route's content is not the About dialog, which is how tests tell that it is
  // closed. Looked up afresh at each call, since a click or key may have closed it or opened
  // another.
  AboutAppDialog* dialog() {
    return dynamic_cast<AboutAppDialog*>(overlay_->currentRoute().content());
  }
  void settle() {
    test::drain();
  }
  // The pointer goes to the screen corner first, so it enters the widget anew even when the
  // previous click landed on the same spot.
  void click(Gtk::Widget& widget) {
    test::x::moveTo(test::x::screenCorner());
    settle();
    test::x::click(widget);
    settle();
    // The tabs slide: wait until they stand where the next click aims.
    if (AboutAppDialog* open = dialog()) {
      test::runUntil([&] { return !open->tabs().get_transition_running(); });
      settle();
    }
  }
  void press(unsigned keyval, std::initializer_list<unsigned> modifiers = {}) {
    test::x::key(keyval, modifiers);
    settle();
  }

  // Declared first and so destroyed last: the overlay and the objects built on it are given
  // references to it. For the same reason store_ stands before controller_.
  GlibScheduler scheduler_;
  MemoryPreferencesStore store_;
  std::unique_ptr<KeyboardShortcutsController> controller_;
  std::shared_ptr<test::TestUrlLauncher> launcher_;
  std::unique_ptr<Gtk::Window> window_;
  // The raw widget pointers in this fixture own nothing. The widgets are managed by their GTK
  // containers and go with window_.
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  Gtk::Box* page_ = nullptr;
  AboutAppButton* button_ = nullptr;
  std::unique_ptr<AppActionHandlers> handlers_;
  // Set it before the dialog opens, as the legal texts may be asked for while it is being built.
  bool failLegal_ = false;
  // Counts how often the page answers the search shortcut, which must stay at zero while the
  // dialog covers it.
  int pageSearches_ = 0;
};

TEST_F(AboutAppDialogTest, OpensOnceFromTheButtonOrTheShortcutAndCloses) {
  EXPECT_EQ(button_->tooltip().message(), "About Velvarine (Alt+I)");
  click(*button_);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(isAboutAppDialogShowing());
  // The shortcut while it shows: still one dialog.
  press(GDK_KEY_i, {GDK_KEY_Alt_L});
  EXPECT_EQ(overlay_->depth(), 1u);
  EXPECT_NE(dialog()->versionLabel().get_text().find("Version "), std::string::npos);
  // The same check gives the opposite answer in the window 599 wide further down.
  EXPECT_FALSE(dialog()->compact());
  EXPECT_FALSE(dialog()->get_style_context()->has_class("full-screen"));
  ASSERT_NE(dialog()->previousVersionsButton(), nullptr);
  click(*dialog()->previousVersionsButton());
  // Stops the test here if nothing was launched, since the next line reads the first element.
  ASSERT_EQ(launcher_->launched.size(), 1u);
  EXPECT_NE(launcher_->launched[0].find("/versions"), std::string::npos);
  click(dialog()->closeButton());
  EXPECT_EQ(overlay_->depth(), 0u);
  EXPECT_FALSE(isAboutAppDialogShowing());
  // And the shortcut opens it again.
  press(GDK_KEY_i, {GDK_KEY_Alt_L});
  EXPECT_NE(dialog(), nullptr);
  press(GDK_KEY_Escape);
  EXPECT_EQ(overlay_->depth(), 0u);
}

TEST_F(AboutAppDialogTest, LibrariesAreGroupedSearchableAndOpenToTheirLicences) {
  showAboutAppDialog(*page_, context());
  settle();
  ASSERT_NE(dialog(), nullptr);
  click(dialog()->librariesTabButton());
  AboutLibrariesTab& libraries = dialog()->libraries();
  // Five entries give two rows: the three for Mélange share one, and velvarine, the application
  // itself, is left out.
  EXPECT_EQ(libraries.shownPackages(), (std::vector<std::string>{"Mélange", "Zlib"}));

  // Typed without the accent, it still matches.
  click(libraries.searchField()->entry());
  test::x::type("melange");
  settle();
  EXPECT_EQ(libraries.shownPackages(), std::vector<std::string>{"Mélange"});
  // Packages are counted, not licence entries: Mélange has three entries and still counts as one.
  EXPECT_EQ(libraries.searchField()->counter().get_text(), "1");
  click(*libraries.rowFor("Mélange"));
  EXPECT_EQ(libraries.selectedPackage(), "Mélange");
  // The block comment is shown without its markers, each entry in turn.
  EXPECT_EQ(libraries.shownParagraphs(),
            (std::vector<std::string>{"First licence.", "Second licence.", "Third licence."}));
  click(*libraries.backButton());
  EXPECT_EQ(libraries.selectedPackage(), std::nullopt);

  libraries.searchField()->setText("");
  // The clicks on the row and on the back button came after the last typing, and typed keys go to
  // whichever widget has the focus.
  libraries.searchField()->focusField();
  test::x::type("nothing");
  settle();
  EXPECT_TRUE(libraries.shownPackages().empty());
}

TEST_F(AboutAppDialogTest, TheSearchShortcutOpensTheLibrariesAndFocusesTheirField) {
  showAboutAppDialog(*page_, context());
  settle();
  ASSERT_NE(dialog(), nullptr);
  click(dialog()->librariesTabButton());
  // Leaves a package open on the libraries tab and then moves to another tab, so the shortcut has
  // two things to undo: the wrong tab and the open package.
  dialog()->libraries().selectPackage("Zlib");
  click(dialog()->licenseTabButton());
  EXPECT_EQ(dialog()->tabs().get_visible_child_name(), "license");

  press(GDK_KEY_f, {GDK_KEY_Control_L});
  // press() does not wait for the tabs to finish sliding as click() does, so the focus is polled
  // for, up to three seconds.
  ASSERT_TRUE(test::runUntil([&] { return dialog()->libraries().searchField()->fieldHasFocus(); },
                             std::chrono::seconds(3)));
  EXPECT_EQ(dialog()->tabs().get_visible_child_name(), "libraries");
  EXPECT_EQ(dialog()->libraries().selectedPackage(), std::nullopt);
  EXPECT_EQ(pageSearches_, 0);  // the page below does not answer while the dialog is on top
}

TEST_F(AboutAppDialogTest, FailuresShowTheirMessagesAndSmallWindowsGetTheCompactLayout) {
  failLegal_ = true;
  // Replaces the window from SetUp. The failure flag is already set, so the dialog opened next
  // meets it on its first load.
  create(599, 700);
  showAboutAppDialog(*page_, context());
  settle();
  ASSERT_NE(dialog(), nullptr);
  // The layout depends on the size the dialog is given, which may arrive after it opens, so this
  // waits before the widths are compared.
  ASSERT_TRUE(test::runUntil([&] { return dialog()->compact(); }, std::chrono::seconds(2)));
  EXPECT_EQ(dialog()->get_allocated_width(), window_->get_allocated_width());
  // Filling the window, it drops the rounded frame of a floating dialog.
  EXPECT_TRUE(dialog()->get_style_context()->has_class("full-screen"));
  EXPECT_TRUE(dialog()->licenseMessage().get_mapped());
  EXPECT_EQ(dialog()->licenseMessage().get_text(), "The license could not be loaded.");
}

// The licences collected at build time, read and tidied as the program does.
TEST(AboutAssets, TheInstalledLicencesAndLegalTextsLoad) {
  // Runs outside the fixture with a scheduler of its own, declared before the futures so that it
  // outlives them.
  GlibScheduler scheduler;
  auto licences = loadAppLicenses(scheduler);
  auto legal = loadLegalTexts(scheduler);
  // Both loads are started first and awaited together; runUntil keeps the main loop turning until
  // the two are done.
  ASSERT_TRUE(test::runUntil([&] { return licences.isDone() && legal.isDone(); }));
  ASSERT_FALSE(licences.hasError());
  const PackageLicenses grouped = groupLicensesByPackage(licences.get());
  auto has = [&](const std::string& name) {
    // A linear search by name, since the groups are a sequence of pairs of package name and
    // entries.
    return std::any_of(grouped.begin(), grouped.end(),
                       [&](const auto& package) { return package.first == name; });
  };
  EXPECT_TRUE(has("MuPDF"));
  EXPECT_TRUE(has("GTK"));
  EXPECT_TRUE(has("Material Symbols"));
  ASSERT_FALSE(legal.hasError());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test; the
  // line after it accepts a match anywhere.
  EXPECT_EQ(legal.get().first.rfind("# Terms of Use", 0), 0u);
  EXPECT_NE(legal.get().second.find("GNU AFFERO GENERAL PUBLIC LICENSE"), std::string::npos);
}

}  // namespace
}  // namespace vv
