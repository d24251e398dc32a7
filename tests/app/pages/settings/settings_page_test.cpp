// The settings page under X inside a root overlay, driven through real input: searching,
// highlighting, the bound controls, group reset with its 8-second undo offer, and the search
// field action.

#include "app/pages/settings/settings_page.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/navigation/app_destination.h"
#include "app/pages/active_root_destination_scope.h"
#include "app/pages/settings/settings_fixture.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// The tests reach the page's parts through page_ and the settings through s_, so each can change
// one side and check the other. The window owns the managed widgets, which makes page_ and
// overlay_ valid only until TearDown.
class SettingsPageTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    // Set before the page is built, and the overlay gets the same object, so advancing scheduler_
    // moves the time that messages are measured by.
    Scheduler::setInstance(&scheduler_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 900);
    overlay_ = Gtk::make_managed<RouteOverlay>(scheduler_);
    dispatcher_ = std::make_unique<AppActionDispatcher>(*overlay_, s_.shortcuts);
    SettingsPageDependencies deps(s_.controllers());
    // Counts the requests and opens nothing, so a test can check that the button asked exactly
    // once.
    deps.openShortcutsDialog = [this] { ++shortcutDialogs_; };
    page_ = Gtk::make_managed<SettingsPage>(std::move(deps));
    overlay_->setPage(*page_);
    window_->add(*overlay_);
    showFocused(*window_);
  }

  // Shows the window and gives it the keyboard focus, which without a window manager nobody does;
  // the window gives its first field the focus, which the tests take away again.
  static void showFocused(Gtk::Window& window) {
    test::showAndWait(window);
    window.get_window()->focus(GDK_CURRENT_TIME);
    // The X server grants the focus asynchronously, so the main loop has to run until the window
    // hears of it. The wait gives up after five seconds, and its result is not checked here.
    test::runUntil([&] { return window.has_toplevel_focus(); }, std::chrono::seconds(5));
    window.unset_focus();
    test::drain();
  }

  // Presses the action of the message on show. A revealer reports its child as revealed only when
  // its transition has ended, and until then the button may not be in its final place. The wait
  // runs in real time and leaves scheduler_ alone, so the offer does not age meanwhile.
  void clickUndo() {
    test::runUntil([&] { return messages().get_child_revealed(); }, std::chrono::seconds(5));
    test::click(messages().actionButton());
    test::drain();
  }
  void TearDown() override {
    // Destroys the page and the overlay with the window; the pointers to them must not be used
    // afterwards.
    window_.reset();
    dispatcher_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Types the text as key events into the focused field. Each byte becomes one key, so the text
  // has to be ASCII: a letter such as "á" takes two bytes in UTF-8 and would arrive as two wrong
  // keys.
  void search(const std::string& text) {
    page_->searchField().focusField();
    for (char c : text) test::sendKey(*window_, gdk_unicode_to_keyval(c));
    test::drain();
  }

  // Lists the cards in the order in which the page returns them.
  std::vector<std::string> visibleLabels() {
    std::vector<std::string> labels;
    for (auto* card : page_->visibleCards()) labels.emplace_back(card->item().label);
    return labels;
  }

  MessageHost& messages() { return overlay_->messages(); }

  test::SettingsFixture s_;
  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  SettingsPage* page_ = nullptr;
  int shortcutDialogs_ = 0;
};

TEST_F(SettingsPageTest, ShowsEveryGroupWithItemsInOrder) {
  std::vector<SettingsGroup> groups;
  for (auto* title : page_->visibleSectionTitles()) groups.push_back(title->group());
  // The web resources group is absent, as it has no item to show.
  EXPECT_EQ(groups, (std::vector<SettingsGroup>{SettingsGroup::general, SettingsGroup::pdfNavigation,
                                                SettingsGroup::resourcesMenu,
                                                SettingsGroup::keyboard}));
  // One card for dark mode, three for PDF navigation, one for the logs folder and one for the
  // shortcuts.
  EXPECT_EQ(page_->visibleCards().size(), 6u);
  EXPECT_FALSE(page_->noMatchesLabel().get_visible());
  EXPECT_EQ(page_->searchField().entry().get_placeholder_text(), "Search settings");
}

TEST_F(SettingsPageTest, SearchingForEyeStrainLeavesOnlyDarkMode) {
  search("eye strain");
  EXPECT_EQ(page_->query(), "eye strain");
  // Guards the index 0 on the next line.
  ASSERT_EQ(page_->visibleSectionTitles().size(), 1u);
  EXPECT_EQ(page_->visibleSectionTitles()[0]->group(), SettingsGroup::general);
  EXPECT_EQ(visibleLabels(), (std::vector<std::string>{"Dark Mode"}));
  EXPECT_EQ(page_->searchField().counter().get_text(), "1");
  // The occurrence is highlighted in the description, the rest stays plain.
  auto& card = page_->card(SettingsControl::darkModeSwitch);
  // For a label with markup, get_label returns the markup itself, while get_text would return the
  // text without the span looked for below.
  const std::string description = card.descriptionText().get_label();
  EXPECT_NE(description.find("weight=\"bold\">eye strain</span>"), std::string::npos)
      << description;
  size_t spans = 0;
  // Each search starts one character after the last hit, so it finds the next span and ends at
  // npos.
  for (auto at = description.find("<span"); at != std::string::npos;
       at = description.find("<span", at + 1)) {
    ++spans;
  }
  EXPECT_EQ(spans, 1u);
  // The label does not contain the query, so its markup has no span at all.
  EXPECT_EQ(card.labelText().get_label(), "Dark Mode");
}

TEST_F(SettingsPageTest, ASearchWithoutMatchesSaysSoAndClearingBringsEverythingBack) {
  search("xylophone");
  EXPECT_TRUE(page_->visibleSectionTitles().empty());
  EXPECT_TRUE(page_->visibleCards().empty());
  EXPECT_TRUE(page_->noMatchesLabel().get_visible());
  EXPECT_EQ(page_->noMatchesLabel().get_text(), "No settings match your search.");
  EXPECT_FALSE(page_->searchField().counter().get_visible());  // a count of 0 shows nothing

  test::click(page_->searchField().clearButton());
  test::drain();
  // The query that filters and the text in the field are checked apart, since clearing has to
  // reset both.
  EXPECT_EQ(page_->query(), "");
  EXPECT_EQ(page_->searchField().text(), "");
  EXPECT_EQ(page_->visibleCards().size(), 6u);
  EXPECT_FALSE(page_->noMatchesLabel().get_visible());
}

TEST_F(SettingsPageTest, QueryTextIsShownAsTextNotMarkup) {
  // Read as markup, this would be an opening tag without an end. It has to be searched for
  // literally, which matches no setting.
  search("<b>");
  EXPECT_TRUE(page_->noMatchesLabel().get_visible());
  EXPECT_EQ(page_->searchField().text(), "<b>");
}

// Checks the bindings in both directions: using a control changes the controller, and for the
// first two controls a change made in the controller also shows in the control.
TEST_F(SettingsPageTest, ControlsShowAndChangeTheirSettings) {
  // Casting to a reference throws when the card holds another kind of control, so a wrong type
  // fails the test here.
  auto& dark = dynamic_cast<BoundSwitch&>(page_->card(SettingsControl::darkModeSwitch).control());
  EXPECT_FALSE(dark.get_active());
  test::click(dark);
  // The switch takes its new state at the end of its animation.
  EXPECT_TRUE(test::runUntil([&] { return s_.theme.mode() == ThemeMode::dark; },
                             std::chrono::seconds(5)));
  // Changed behind the switch's back, which has to follow without a click.
  s_.theme.setDarkMode(false);
  EXPECT_FALSE(dark.get_active());

  auto& tab = dynamic_cast<BoundDropDown&>(page_->card(SettingsControl::defaultTabDropDown).control());
  EXPECT_EQ(tab.get_active_text(), "Table of Content");
  // The index is the position in the list, so 2 picks the third entry, the thumbnails.
  tab.set_active(2);
  EXPECT_EQ(s_.pdf.defaultTab(), PdfNavigationTabId::thumbnails);
  s_.pdf.setDefaultTab(PdfNavigationTabId::search);
  EXPECT_EQ(tab.get_active_text(), "Search");

  auto& layout = dynamic_cast<BoundDropDown&>(
      page_->card(SettingsControl::defaultPageDistributionDropDown).control());
  EXPECT_EQ(layout.get_active_text(), "Vertical Single Page");
  // Position 1 is the second entry, the vertical double page.
  layout.set_active(1);
  EXPECT_EQ(s_.pdf.defaultPageDistribution(), PdfPageDistribution::verticalDouble);

  auto& overlay =
      dynamic_cast<BoundSwitch&>(page_->card(SettingsControl::pageNumberOverlaySwitch).control());
  EXPECT_TRUE(overlay.get_active());
  // Set in code and not by a click, so the setting is expected to follow at once, without a wait.
  overlay.set_active(false);
  EXPECT_FALSE(s_.pdf.pageNumberOverlayVisible());

  auto& logs =
      dynamic_cast<BoundSwitch&>(page_->card(SettingsControl::showOpenLogsFolderSwitch).control());
  logs.set_active(true);
  EXPECT_TRUE(s_.menu.showOpenLogsFolder());

  auto& shortcuts =
      dynamic_cast<Gtk::Button&>(page_->card(SettingsControl::keyboardShortcutsButton).control());
  EXPECT_EQ(shortcuts.get_label(), "Shortcuts…");
  test::click(shortcuts);
  EXPECT_EQ(shortcutDialogs_, 1);
}

TEST_F(SettingsPageTest, ResetButtonsAreInsensitiveAtTheDefaults) {
  for (SettingsGroup group : kSettingsGroups) {
    EXPECT_FALSE(page_->sectionTitle(group).resetButton().is_sensitive())
        << settingsGroupTitle(group);
  }
  // One changed value enables the button of its own group and leaves that of the general group as
  // it was.
  s_.menu.setShowOpenLogsFolder(true);
  EXPECT_TRUE(page_->sectionTitle(SettingsGroup::resourcesMenu).resetButton().is_sensitive());
  EXPECT_FALSE(page_->sectionTitle(SettingsGroup::general).resetButton().is_sensitive());
  EXPECT_EQ(page_->sectionTitle(SettingsGroup::resourcesMenu).resetTooltip().message(),
            "Reset Resources Menu Settings");
}

TEST_F(SettingsPageTest, GroupResetOffersAnUndoForEightSeconds) {
  s_.changePdfNavigation();
  test::click(page_->sectionTitle(SettingsGroup::pdfNavigation).resetButton());
  test::drain();
  // All three values that changePdfNavigation moved have to be back, not just one.
  EXPECT_EQ(s_.pdf.defaultTab(), PdfNavigationTabId::tableOfContent);
  EXPECT_EQ(s_.pdf.defaultPageDistribution(), PdfPageDistribution::verticalSingle);
  EXPECT_TRUE(s_.pdf.pageNumberOverlayVisible());
  EXPECT_FALSE(page_->sectionTitle(SettingsGroup::pdfNavigation).resetButton().is_sensitive());

  ASSERT_TRUE(messages().isShowing());
  EXPECT_EQ(messages().current()->text,
            "PDF Navigation settings were reset to their default values.");
  EXPECT_EQ(messages().current()->actionLabel, "Undo");

  // One millisecond short of the eight seconds, so the offer still has to be there.
  scheduler_.advance(std::chrono::milliseconds(7999));
  test::drain();
  ASSERT_TRUE(messages().isShowing());
  clickUndo();
  EXPECT_FALSE(messages().isShowing());
  // Undo brings back the values from just before the reset, so these are the ones set by
  // changePdfNavigation.
  EXPECT_EQ(s_.pdf.defaultTab(), PdfNavigationTabId::thumbnails);
  EXPECT_EQ(s_.pdf.defaultPageDistribution(), PdfPageDistribution::horizontalSingle);
  EXPECT_FALSE(s_.pdf.pageNumberOverlayVisible());
}

TEST_F(SettingsPageTest, TheUndoOfferGoesAwayAfterEightSeconds) {
  s_.menu.setShowOpenLogsFolder(true);
  page_->resetGroup(SettingsGroup::resourcesMenu);
  ASSERT_TRUE(messages().isShowing());
  // Advances by the page's own constant, so the offer is due exactly now.
  scheduler_.advance(SettingsPage::kUndoDuration);
  test::drain();
  EXPECT_FALSE(messages().isShowing());
  // When the offer runs out, the reset stays in force.
  EXPECT_FALSE(s_.menu.showOpenLogsFolder());
}

TEST_F(SettingsPageTest, ANewResetReplacesTheOfferShownBefore) {
  // Changes every group, so both resets below have something to reset.
  s_.changeEverything();
  page_->resetGroup(SettingsGroup::general);
  page_->resetGroup(SettingsGroup::keyboard);
  ASSERT_TRUE(messages().isShowing());
  EXPECT_EQ(messages().current()->text, "Keyboard settings were reset to their default values.");
  // The first offer is dropped and not queued, otherwise it would come up again after the second
  // one.
  EXPECT_EQ(messages().waiting(), 0u);
}

TEST_F(SettingsPageTest, UndoDoesNothingWhenTheGroupChangedInBetween) {
  s_.changePdfNavigation();
  page_->resetGroup(SettingsGroup::pdfNavigation);
  // A change after the reset, which an undo would overwrite.
  s_.pdf.setDefaultTab(PdfNavigationTabId::search);
  clickUndo();
  EXPECT_FALSE(messages().isShowing());
  EXPECT_EQ(s_.pdf.defaultTab(), PdfNavigationTabId::search);
  // The undo is all or nothing: the distribution keeps its default, although only the tab was
  // changed since. A partial undo would have brought back horizontalSingle.
  EXPECT_EQ(s_.pdf.defaultPageDistribution(), PdfPageDistribution::verticalSingle);
}

TEST_F(SettingsPageTest, TheSearchFieldActionFocusesTheField) {
  // Holds because showFocused took the focus away; with the field focused from the start, the
  // check after the key would prove nothing.
  ASSERT_FALSE(page_->searchField().fieldHasFocus());
  // No shortcut is set in this test, so Ctrl+F comes from the defaults.
  test::sendKey(*window_, GDK_KEY_f, GDK_CONTROL_MASK);
  test::drain();
  EXPECT_TRUE(page_->searchField().fieldHasFocus());

  test::sendKey(*window_, GDK_KEY_Escape);
  test::drain();
  EXPECT_FALSE(page_->searchField().fieldHasFocus());
}

TEST_F(SettingsPageTest, TheSearchFieldActionWaitsWhileAnotherRootPageIsCurrent) {
  // A second window whose page stack publishes the current root before the page arrives.
  Gtk::Window window;
  auto* overlay = Gtk::make_managed<RouteOverlay>(scheduler_);
  // The fixture's dispatcher is bound to the other overlay, so this window needs one of its own
  // over the same shortcuts.
  AppActionDispatcher dispatcher(*overlay, s_.shortcuts);
  ActiveRootDestinationScope scope(*overlay, kHomeDestinationIndex);
  auto* page = Gtk::make_managed<SettingsPage>(SettingsPageDependencies{s_.controllers()});
  overlay->setPage(*page);
  window.add(*overlay);
  // Also leaves the field without focus, which the first expectation below depends on.
  showFocused(window);

  test::sendKey(window, GDK_KEY_f, GDK_CONTROL_MASK);
  test::drain();
  EXPECT_FALSE(page->searchField().fieldHasFocus());

  // Only the published destination changes between the two key presses, so it alone explains the
  // different outcome. The page has to notice the new value without being built again.
  scope.setValue(kSettingsDestinationIndex);
  test::sendKey(window, GDK_KEY_f, GDK_CONTROL_MASK);
  test::drain();
  EXPECT_TRUE(page->searchField().fieldHasFocus());
}

}  // namespace
}  // namespace vv
