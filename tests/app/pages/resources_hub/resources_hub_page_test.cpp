// The resources hub on a real window: the initial entry is reported once and every choice once
// more; the shell's selection is adopted without a report; a hidden selection highlights "More";
// the menu toggles between extended and collapsed and the session remembers both; the logs-folder
// setting adds its entry, which keeps the selection and reports a failure as a transient message,
// and turns on the logs-folder shortcut, which answers without the hub.

#include "app/pages/resources_hub/resources_hub_page.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "app/controllers/shortcuts/shortcut_overrides.h"
#include "app/pages/resources_hub/logs_folder_shortcut.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/overflow_rail/overflow_rail_menu.h"
#include "app/widgets/rail_toggle/navigation_rail_toggle_button.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Shows the hub in a real window, inside a frame within the route overlay, so that a test can
// replace the page or leave it out. A manual scheduler runs delayed work only when told to, and
// `reported_` collects what the hub tells the shell.
class ResourcesHubPageTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 700);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    frame_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    overlay_->setPage(*frame_);
    window_->add(*overlay_);
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, shortcuts_);
  }
  // The global scheduler is cleared because it points at a member. The page is owned by its
  // container and goes with the window, so only the raw pointer is reset.
  void TearDown() override {
    Scheduler::setInstance(nullptr);
    page_ = nullptr;
    window_.reset();
    dispatcher_.reset();
  }

  ResourcesHubPageDependencies dependencies() {
    ResourcesHubPageDependencies deps;
    deps.resourcesMenuSettings = &menuSettings_;
    deps.shortcuts = &shortcuts_;
    deps.scheduler = &scheduler_;
    deps.session = &session_;
    // The result is read when the folder is opened, not when the dependencies are made, so a test
    // can switch between success and failure after the page has been built.
    deps.openLogsFolder = [this] {
      ++openLogsFolderCalls_;
      return Future<bool>::ready(logsFolderOpens_);
    };
    return deps;
  }

  // Both indexes get the same value, as when the shell agrees with the hub's first entry. Tests
  // that need a particular window size or setting from the start must apply it before this call.
  void show(int initial = 6) {
    ResourcesHubPageInputs inputs;
    inputs.initialSubDestinationIndex = initial;
    inputs.selectedSubDestinationIndex = initial;
    inputs.onSubDestinationChanged = [this](int index) { reported_.push_back(index); };
    page_ = Gtk::make_managed<ResourcesHubPage>(inputs, dependencies());
    frame_->pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
    test::showAndWait(*window_);
    settle();
  }

  // Toolkit events can queue scheduled work and that work can cause new events, so the two are run
  // in turn. The four rounds are a fixed limit, and a longer chain would need more.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      test::drain();
      scheduler_.runPending();
    }
  }

  // Chooses resources entry `index` in the rail.
  void choose(int index) {
    // Index and position differ while the logs entry is hidden: the rail then holds 0 to 7 and 9,
    // so index 9 sits at position 8.
    const auto position = page_->railPositionOf(index);
    ASSERT_TRUE(position.has_value()) << index;
    test::click(page_->menu().entry(*position));
    settle();
  }

  ManualScheduler scheduler_;
  MemoryPreferencesStore store_;
  ResourcesMenuSettingsController menuSettings_{false, store_};
  KeyboardShortcutsController shortcuts_{ShortcutOverrides{}, store_};
  ResourcesHubSessionState session_;
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Box* frame_ = nullptr;
  ResourcesHubPage* page_ = nullptr;
  std::vector<int> reported_;
  int openLogsFolderCalls_ = 0;
  bool logsFolderOpens_ = true;
};

TEST_F(ResourcesHubPageTest, ReportsTheInitialEntryOnceAndEachChoiceOnce) {
  show(6);
  // The first report comes from showing the page, before anything has been chosen.
  EXPECT_EQ(reported_, std::vector<int>{6});
  choose(9);
  choose(9);  // the current entry again: nothing
  choose(1);
  EXPECT_EQ(reported_, (std::vector<int>{6, 9, 1}));
  EXPECT_EQ(page_->contentArea().get_visible_child(), &page_->panel(1));
  EXPECT_EQ(session_.lastSelectedSubDestinationIndex(), 1);
}

TEST_F(ResourcesHubPageTest, AdoptsTheShellsSelectionWithoutReportingIt) {
  show(6);
  ResourcesHubPageInputs inputs;
  inputs.initialSubDestinationIndex = 6;
  // Only the selected index moves; the initial one stays at 6, so the change can come from nothing
  // but the shell's selection.
  inputs.selectedSubDestinationIndex = 9;
  inputs.onSubDestinationChanged = [this](int index) { reported_.push_back(index); };
  page_->setInputs(inputs);
  settle();
  EXPECT_EQ(reported_, std::vector<int>{6});
  EXPECT_EQ(page_->selectedSubDestinationIndex(), 9);
  EXPECT_EQ(session_.lastSelectedSubDestinationIndex(), 9);
  EXPECT_TRUE(page_->isPanelActive(9));
  EXPECT_FALSE(page_->isPanelActive(6));
  // 8 is an action and never adopted.
  inputs.selectedSubDestinationIndex = 8;
  // The refused value leaves the selection at 9 and does not fall back to the first entry.
  page_->setInputs(inputs);
  EXPECT_EQ(page_->selectedSubDestinationIndex(), 9);
}

TEST_F(ResourcesHubPageTest, AHiddenSelectionHighlightsMore) {
  // The window is made too low for all nine entries, and this must happen before it is shown.
  // Index 9 is the last entry and so ends up in the overflow, where "More" has to stand in for it.
  window_->set_default_size(900, 330);
  show(9);
  OverflowNavigationRail& rail = page_->menu();
  ASSERT_TRUE(rail.layout().hasOverflow);
  EXPECT_TRUE(rail.moreEntry().isSelected());
  test::click(rail.moreEntry());
  settle();
  ASSERT_TRUE(rail.isMenuOpen());
  // The overflow menu finds its items by rail position, so the index is translated first.
  const int supportPosition = *page_->railPositionOf(9);
  Gtk::Button* item = rail.menu()->item(supportPosition);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->get_style_context()->has_class("selected"));
}

TEST_F(ResourcesHubPageTest, TheToggleCollapsesAndExpandsTheMenuAndTheSessionRemembers) {
  show(6);
  OverflowNavigationRail& rail = page_->menu();
  ASSERT_TRUE(rail.config().extended);
  EXPECT_EQ(rail.toggle().label(), "Collapse Menu");
  EXPECT_EQ(rail.toggle().get_name(), "resources-hub-rail-toggle");
  // Emits the button's signal directly, without a pointer event.
  rail.toggle().clicked();
  settle();
  EXPECT_FALSE(page_->isSecondaryMenuExpanded());
  EXPECT_FALSE(session_.isSecondaryMenuExpanded());
  EXPECT_FALSE(rail.config().extended);
  EXPECT_EQ(rail.toggle().label(), "Expand Menu");
  // Once collapsed, an entry carries a tooltip.
  EXPECT_NE(rail.entry(0).tooltip(), nullptr);

  // Alt+Shift+Right expands it again while the hub is shown.
  test::sendKey(*window_, GDK_KEY_Right, GdkModifierType(GDK_MOD1_MASK | GDK_SHIFT_MASK));
  settle();
  EXPECT_TRUE(page_->isSecondaryMenuExpanded());

  // A page built later starts with the session's state.
  session_.setSecondaryMenuExpanded(false);
  // The page is managed, so `page_` must not be used after the removal until show() assigns the
  // new one.
  frame_->remove(*page_);
  show(3);
  EXPECT_FALSE(page_->menu().config().extended);
}

TEST_F(ResourcesHubPageTest, TheLogsFolderSettingAddsTheEntry) {
  show(6);
  EXPECT_EQ(page_->menu().config().destinations.size(), 9u);
  EXPECT_FALSE(page_->railPositionOf(8).has_value());
  // Without the entry, "Support" starts the last group.
  EXPECT_TRUE(page_->menu().config().destinations.back().startsGroup);

  // The setting changes while the hub is on screen, so this also proves that the rail is rebuilt
  // without a new page.
  menuSettings_.setShowOpenLogsFolder(true);
  settle();
  EXPECT_EQ(page_->menu().config().destinations.size(), 10u);
  // With no entry left out, position and index are equal again.
  ASSERT_EQ(page_->railPositionOf(8), 8);
  EXPECT_EQ(page_->menu().config().destinations[8].label, "Open Logs Folder");
  // Entry 8 now opens the last group, so "Support" merely continues it.
  EXPECT_FALSE(page_->menu().config().destinations[9].startsGroup);
  choose(8);
  EXPECT_EQ(openLogsFolderCalls_, 1);
}

TEST_F(ResourcesHubPageTest, ChoosingOpenLogsFolderKeepsTheEntryAndReportsAFailure) {
  // Set before the page is shown, so the rail has the entry from its first build.
  menuSettings_.setShowOpenLogsFolder(true);
  logsFolderOpens_ = false;
  show(9);
  choose(8);
  EXPECT_EQ(openLogsFolderCalls_, 1);
  // The action must leave no trace as a choice: the selection, the reports and the visible panel
  // all stay at 9, and the failure appears only as a message.
  EXPECT_EQ(page_->selectedSubDestinationIndex(), 9);
  EXPECT_EQ(reported_, std::vector<int>{9});
  EXPECT_EQ(page_->contentArea().get_visible_child(), &page_->panel(9));
  ASSERT_TRUE(overlay_->messages().isShowing());
  EXPECT_EQ(overlay_->messages().current()->text, "Unable to open the logs folder.");
}

// The shortcut lives with the shell, not with the hub, which may not be built yet.
TEST_F(ResourcesHubPageTest, TheLogsFolderShortcutAnswersWithoutTheHubOnlyWithItsSetting) {
  auto* home = Gtk::make_managed<Gtk::Label>("Home");
  frame_->pack_start(*home, Gtk::PACK_EXPAND_WIDGET);
  // The shortcut is attached to a plain label in place of the hub, with the same opener, so the
  // counter shows whether a key press got through.
  LogsFolderShortcut shortcut(*home, &menuSettings_, dependencies().openLogsFolder);
  test::showAndWait(*window_);
  settle();

  const auto altShift = GdkModifierType(GDK_MOD1_MASK | GDK_SHIFT_MASK);
  test::sendKey(*window_, GDK_KEY_G, altShift);
  settle();
  EXPECT_EQ(openLogsFolderCalls_, 0) << "the setting is off";

  menuSettings_.setShowOpenLogsFolder(true);
  settle();
  test::sendKey(*window_, GDK_KEY_G, altShift);
  settle();
  EXPECT_EQ(openLogsFolderCalls_, 1);
  // Success is silent; only a failure puts up a message.
  EXPECT_FALSE(overlay_->messages().isShowing());

  logsFolderOpens_ = false;
  test::sendKey(*window_, GDK_KEY_G, altShift);
  settle();
  EXPECT_EQ(openLogsFolderCalls_, 2);
  ASSERT_TRUE(overlay_->messages().isShowing());
  EXPECT_EQ(overlay_->messages().current()->text, "Unable to open the logs folder.");

  // Turning the setting off after use shows that the shortcut follows it both ways and is not
  // merely enabled once.
  menuSettings_.setShowOpenLogsFolder(false);
  settle();
  test::sendKey(*window_, GDK_KEY_G, altShift);
  settle();
  EXPECT_EQ(openLogsFolderCalls_, 2) << "the setting was turned off again";
}

TEST_F(ResourcesHubPageTest, TheSupportPageCanFocusItsMenuEntry) {
  bool focused = false;
  std::function<bool()> focusEntry;
  auto deps = dependencies();
  // The builder stores the hub's focus callback in a local captured by reference, so it must run
  // before the test returns. Starting on entry 9 makes the hub build this page during the settling
  // below.
  deps.supportPageBuilder = [&](ValueNotifier<bool>&, std::function<bool()> focus) {
    focusEntry = std::move(focus);
    return Gtk::make_managed<Gtk::Label>("Support page");
  };
  ResourcesHubPageInputs inputs;
  inputs.initialSubDestinationIndex = 9;
  page_ = Gtk::make_managed<ResourcesHubPage>(inputs, deps);
  frame_->pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
  test::showAndWait(*window_);
  settle();
  // An empty function here would mean the builder was never called, and calling it would throw.
  ASSERT_TRUE(focusEntry);
  focused = focusEntry();
  EXPECT_TRUE(focused);
  // The returned true is not enough by itself, so the focus is also checked on the menu entry.
  EXPECT_TRUE(page_->menu().entry(*page_->railPositionOf(9)).is_focus());
}

}  // namespace
}  // namespace vv
