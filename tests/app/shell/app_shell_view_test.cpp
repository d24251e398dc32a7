// The shell driven through its real widgets and key presses: the first start, the main menu,
// navigation by menu and shortcuts with Back and Forward, tools that cannot be opened, the dark
// mode toggle, the title bar's page action and the active root destination.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "app/models/preference_keys.h"
#include "app/navigation/app_destination.h"
#include "app/navigation/web_view/fake_web_page.h"
#include "app/navigation/web_view/web_view_zoom_target.h"
#include "app/pages/home/home_page.h"
#include "app/pages/placeholder/placeholder_page.h"
#include "app/services/web_view/web_view_cover.h"
#include "app/shell/shell_test_fixture.h"
#include "app/widgets/about/about_app_dialog.h"
#include "app/widgets/todo_drawer_destination/todo_drawer_destination.h"
#include "app/widgets/web_navigation_popover/web_view_navigation_popover_body.h"

namespace vv {
namespace {

constexpr auto kCtrl = GDK_CONTROL_MASK;
// GTK 3 reports the Alt key as MOD1.
constexpr auto kAlt = GDK_MOD1_MASK;

// The native side of the web views' cover, as a platform with web views has it.
class CoverChannel : public WebViewNativeChannel {
 public:
  CoverChannel() : WebViewNativeChannel(WebViewCover::kChannelName) {}
  // Records the method name only and answers with no value, at once.
  Future<std::optional<std::string>> invoke(const std::string& method,
                                            const std::string&) override {
    calls->push_back(method);
    return Future<std::optional<std::string>>::ready(std::nullopt);
  }
  // Shared because the channel itself moves into the cover; the fixture keeps its own reference to
  // the list and reads it there.
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

class AppShellViewTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the shell
    // would be mounted all the same.
    if (IsSkipped()) return;
    auto channel = std::make_unique<CoverChannel>();
    // Taken before the channel is moved away on the next line.
    coverCalls = channel->calls;
    cover = std::make_unique<WebViewCover>(std::move(channel), true);
    AppShellContext context = baseContext();
    context.webViewCover = cover.get();
    mount(std::move(context));
  }
  // The shell was given a plain pointer to the cover, so the cover may go only after the base has
  // taken its part down.
  void TearDown() override {
    ShellFixture::TearDown();
    cover.reset();
  }

  // Opens the main menu with its button and waits until it is on screen.
  // A drawer still sliding out, and its fading scrim, take the clicks on what they cover.
  void waitUntilMenuIsGone() {
    // Both have to be unmapped: the scrim can outlast the drawer and would still lie over the
    // title bar.
    test::runUntil([&] { return !shell->mainMenu().get_mapped() && !shell->scrim().get_mapped(); });
  }

  void openMenu() {
    waitUntilMenuIsGone();
    test::click(shell->titleBar().menuButton());
    ASSERT_TRUE(shell->isDrawerOpen());
    // Tests focus and click the entries right after this, which needs them realised, not merely
    // the drawer flagged as open.
    test::runUntil([&] { return shell->mainMenu().entry(0).get_realized(); });
    test::drain();
  }

  void chooseInMenu(int index) {
    openMenu();
    // Emits the click on the button itself, so the result does not depend on where the sliding
    // drawer has got to.
    shell->mainMenu().entry(index).clicked();
    test::drain();
    waitUntilMenuIsGone();
  }

  std::unique_ptr<WebViewCover> cover;
  std::shared_ptr<std::vector<std::string>> coverCalls;

  // Read from the widgets, not from the state, so these helpers also check that the title bar was
  // updated.
  bool backEnabled() { return shell->titleBar().backButton().get_sensitive(); }
  bool forwardEnabled() { return shell->titleBar().forwardButton().get_sensitive(); }
  std::string title() { return shell->titleBar().titleLabel().get_text(); }
};

TEST_F(AppShellViewTest, TheFirstStartShowsHomeWithBackAndForwardDisabled) {
  EXPECT_EQ(visiblePage(), "page-0");
  EXPECT_NE(dynamic_cast<HomePage*>(shell->pageStack().get_visible_child()), nullptr);
  EXPECT_EQ(title(), "Velvarine");
  EXPECT_FALSE(backEnabled());
  EXPECT_FALSE(forwardEnabled());
  EXPECT_EQ(shell->titleBar().menuTooltip().message(), "Main Menu");
  EXPECT_EQ(shell->titleBar().backTooltip().message(), "Back (Ctrl+\u2190)");
  // The icon buttons are named for screen readers as their tooltips say, without the shortcut.
  ShellTitleBar& bar = shell->titleBar();
  const std::pair<Gtk::Button*, const char*> named[] = {
      {&bar.menuButton(), "Main Menu"},
      {&bar.backButton(), "Back"},
      {&bar.forwardButton(), "Forward"},
      {&bar.magnifyingGlassButton(), "Magnifying Glass"},
      {&bar.pdfNavigationButton(), "PDF Navigation"},
      {&bar.webViewNavigationButton(), "Web View Navigation"}};
  // An icon button has no text of its own, so a screen reader depends on this name being set.
  for (const auto& [button, name] : named) {
    EXPECT_EQ(button->get_accessible()->get_name(), name);
  }
}

TEST_F(AppShellViewTest, APageOrTheMainMenuIsBuiltTheFirstTimeItIsShownAndThenKept) {
  for (int index = 0; index < kPageDestinationCount; ++index) {
    // Only Home, the page on screen, exists after the start.
    EXPECT_EQ(shell->hasPage(index), index == 0) << index;
  }
  EXPECT_FALSE(shell->hasMainMenu());
  // Clicked directly, since openMenu calls mainMenu() before its click and would blur whether the
  // click built the menu.
  test::click(shell->titleBar().menuButton());
  ASSERT_TRUE(shell->hasMainMenu());
  test::runUntil([&] { return shell->mainMenu().entry(0).is_focus(); });
  EXPECT_TRUE(shell->mainMenu().entry(0).selected());
  shell->closeMainMenu();
  test::drain();

  press(GDK_KEY_comma, kCtrl);
  EXPECT_EQ(visiblePage(), "page-9");
  ASSERT_TRUE(shell->hasPage(9));
  // Compared by address after leaving and coming back: the same widget means the page was hidden
  // and kept, not rebuilt.
  Gtk::Widget* settings = shell->pageStack().get_visible_child();
  press(GDK_KEY_Left, kCtrl);
  EXPECT_EQ(visiblePage(), "page-0");
  press(GDK_KEY_comma, kCtrl);
  EXPECT_EQ(shell->pageStack().get_visible_child(), settings);
  // Resources was never shown, so visiting other pages must not have built it.
  EXPECT_FALSE(shell->hasPage(kResourcesDestinationIndex));
}

TEST_F(AppShellViewTest, TheMainMenuListsThePagesWithDisabledToolsAndQuit) {
  openMenu();
  MainMenuDrawer& menu = shell->mainMenu();
  EXPECT_TRUE(menu.get_mapped());
  EXPECT_TRUE(menu.entry(0).selected());
  EXPECT_TRUE(menu.entry(0).is_focus());
  // Entries 1 to 7 are the tools. Each is disabled and sits inside a to-do wrapper, which is why
  // the parent is examined and not the entry.
  for (int tool = 1; tool <= 7; ++tool) {
    EXPECT_FALSE(menu.entry(tool).get_sensitive()) << tool;
    EXPECT_NE(dynamic_cast<ToDoNavigationDrawerDestination*>(menu.entry(tool).get_parent()),
              nullptr);
  }
  for (int page : {0, 8, 9}) EXPECT_TRUE(menu.entry(page).get_sensitive()) << page;
  EXPECT_EQ(menu.entry(5).labelWidget().get_text(), "3p ICs & Scales");
  EXPECT_TRUE(menu.quitEntry().get_mapped());

  menu.entry(3).clicked();  // insensitive: GTK ignores a click, the shell ignores the choice
  test::click(menu.entry(3));
  test::drain();
  EXPECT_EQ(visiblePage(), "page-0");
}

TEST_F(AppShellViewTest, ChoosingInTheMenuNavigatesAndClosesIt) {
  chooseInMenu(9);
  EXPECT_FALSE(shell->isDrawerOpen());
  EXPECT_EQ(visiblePage(), "page-9");
  EXPECT_EQ(title(), "Settings");
  EXPECT_TRUE(backEnabled());
  EXPECT_FALSE(forwardEnabled());

  // The history is 0, 9 at this point, so one Back and one Forward cover it completely.
  test::click(shell->titleBar().backButton());
  test::drain();
  EXPECT_EQ(visiblePage(), "page-0");
  EXPECT_TRUE(forwardEnabled());
  test::click(shell->titleBar().forwardButton());
  test::drain();
  EXPECT_EQ(visiblePage(), "page-9");
}

TEST_F(AppShellViewTest, ResourcesOpensTheRememberedEntryWithItsTitle) {
  chooseInMenu(8);
  EXPECT_EQ(visiblePage(), "page-8");
  // Plain Resources is resolved to the location of its entry: the page stack shows page 8, while
  // the history holds 103.
  EXPECT_EQ(shell->state().currentLocation(), 103);
  EXPECT_EQ(title(), "The Quillon");
}

TEST_F(AppShellViewTest, EscapeAndTheScrimCloseTheMenu) {
  // Gives the menu a known widget to return the focus to when it closes.
  shell->titleBar().menuButton().grab_focus();
  openMenu();
  press(GDK_KEY_Escape);
  EXPECT_FALSE(shell->isDrawerOpen());
  EXPECT_TRUE(shell->titleBar().menuButton().is_focus()) << "the focus came back";

  openMenu();
  // A point 20 pixels from the right edge lies on the open scrim, clear of the drawer.
  test::click(shell->scrim(), shell->scrim().get_allocated_width() - 20, 300);
  test::drain();
  EXPECT_FALSE(shell->isDrawerOpen());
  EXPECT_EQ(visiblePage(), "page-0");
}

TEST_F(AppShellViewTest, WebViewsAreCoveredWhileTheMenuIsOpen) {
  EXPECT_EQ(cover->activeCovers(), 0);
  openMenu();
  EXPECT_EQ(cover->activeCovers(), 1);
  press(GDK_KEY_Escape);
  ASSERT_FALSE(shell->isDrawerOpen());
  EXPECT_EQ(cover->activeCovers(), 0);
  // Opened again while it still slides out: a cover of its own.
  shell->openMainMenu();
  // The drawer had no time to finish sliding out, because openMenu, which waits for that, was
  // bypassed.
  test::drain();
  EXPECT_EQ(cover->activeCovers(), 1);
  press(GDK_KEY_Escape);
  // Each opening has its own pair, and the uncover comes when the menu is closed, not when its
  // slide ends. A second opening that reused the first cover would give a shorter list.
  EXPECT_EQ(*coverCalls, (std::vector<std::string>{"cover", "uncover", "cover", "uncover"}));
}

TEST_F(AppShellViewTest, AWebPageThatReportsItsNavigationGetsItsButtonAndPopover) {
  AppShellState& state = shell->state();
  state.selectDestination(8);
  // Looks through the entries until one is a web destination, so the test does not depend on which
  // entry Resources opens with.
  for (int entry = 0; entry < 10 && !state.effectiveActiveWebViewDestinationIndex(); ++entry) {
    state.handleResourcesSubDestinationChanged(entry);
  }
  const auto destination = state.effectiveActiveWebViewDestinationIndex();
  ASSERT_TRUE(destination.has_value());
  test::drain();
  Gtk::Button& button = shell->titleBar().webViewNavigationButton();
  EXPECT_FALSE(button.get_visible()) << "no web view here: nothing to navigate";

  // A platform's web page reports itself.
  auto page = std::make_shared<testing::FakePage>(u"A minor scale.");
  auto navigation = std::make_shared<WebViewNavigationController>(page);
  // The controller shares ownership of the page, while the page gets only a plain pointer back;
  // two owning pointers would keep each other alive.
  page->controller = navigation.get();
  navigation->setPageReady(true);
  testing::FakePageNavigation pageNavigation;
  WebViewDestinationNavigationState report;
  report.destinationIndex = *destination;
  // Has to be the generation of the current visit, or the state ignores the report and the button
  // never appears.
  report.generation = state.webViewPageGenerations()[*destination];
  report.navigationController = navigation;
  report.zoomTarget = std::make_shared<WebViewZoomTarget>(page, pageNavigation, false);
  state.handleWebViewNavigationStateChanged(report);
  test::drain();
  ASSERT_TRUE(button.get_mapped());
  EXPECT_EQ(shell->titleBar().webViewNavigationTooltip().message(), "Web View Navigation (Alt+N)");

  test::click(button);
  ASSERT_NE(test::findIn<WebViewNavigationPopoverBody>(*overlay), nullptr);
  EXPECT_EQ(overlay->depth(), 1u);
  press(GDK_KEY_f, kCtrl);  // answered by the open popover: no second one
  EXPECT_EQ(overlay->depth(), 1u);
  press(GDK_KEY_n, kAlt);  // the popover's own shortcut closes it
  EXPECT_EQ(overlay->depth(), 0u);
  // The search field's shortcut opens it from the page, with the field focused.
  press(GDK_KEY_f, kCtrl);
  ASSERT_EQ(overlay->depth(), 1u);
  // The focus may arrive only after the popover is on screen, so this polls. The popover is looked
  // up afresh in each pass, and null counts as not yet.
  EXPECT_TRUE(test::runUntil([&] {
    auto* open = test::findIn<WebViewNavigationPopoverBody>(*overlay);
    return open != nullptr && open->searchTab().field().fieldHasFocus();
  }));
  press(GDK_KEY_Escape);
  EXPECT_EQ(overlay->depth(), 0u);

  // Leaving the page takes its button away.
  state.selectDestination(0);
  test::drain();
  EXPECT_FALSE(button.get_visible());
}

// While the menu slides out its scrim still covers the window, but it takes no more clicks.
TEST_F(AppShellViewTest, TheClosingMenuLetsClicksThroughAtOnce) {
  press(GDK_KEY_comma, kCtrl);
  ASSERT_EQ(visiblePage(), "page-9");
  openMenu();
  press(GDK_KEY_Escape);
  ASSERT_FALSE(shell->isDrawerOpen());
  // No wait for the slide comes first: the button is still under the scrim when it is clicked.
  test::click(shell->titleBar().backButton());
  EXPECT_EQ(visiblePage(), "page-0");
}

// The open menu keeps the keyboard: Tab goes round its enabled entries (the disabled tools are
// passed over) and comes back to the first; closed, Tab leaves the menu button for the page.
TEST_F(AppShellViewTest, TabGoesRoundTheOpenMenuOnly) {
  press(GDK_KEY_comma, kCtrl);  // Settings: a page with controls of its own
  shell->titleBar().menuButton().grab_focus();
  openMenu();
  MainMenuDrawer& menu = shell->mainMenu();
  // Page 9 is current, so the focus starts on its entry. The first Tab wraps to Quit, then come 0,
  // 8 and 9, with tools 1 to 7 skipped.
  const std::vector<Gtk::Widget*> order{&menu.quitEntry(), &menu.entry(0), &menu.entry(8),
                                        &menu.entry(9)};
  for (Gtk::Widget* expected : order) {
    press(GDK_KEY_Tab);
    EXPECT_TRUE(expected->is_focus()) << expected->get_name();
  }
  // From entry 9 backwards the next enabled entry is 8, again past no tool.
  press(GDK_KEY_Tab, GDK_SHIFT_MASK);
  EXPECT_TRUE(menu.entry(8).is_focus());

  press(GDK_KEY_Escape);
  // Tab is tried only once the drawer is off the screen, so that its entries cannot take part in
  // the focus order.
  waitUntilMenuIsGone();
  ASSERT_TRUE(shell->titleBar().menuButton().is_focus());
  press(GDK_KEY_Tab);
  Gtk::Widget* focus = window->get_focus();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(focus, &shell->titleBar().menuButton());
  EXPECT_TRUE(focus->is_ancestor(*shell)) << "the focus stays among the shell's controls";
}

TEST_F(AppShellViewTest, ShortcutsNavigateAndBackAndForwardReplayThem) {
  press(GDK_KEY_comma, kCtrl);
  EXPECT_EQ(visiblePage(), "page-9");
  press(GDK_KEY_h, kAlt);
  EXPECT_EQ(visiblePage(), "page-0");
  // Combining two enum flags gives an integer, which C++ does not turn back into the enum by
  // itself.
  press(GDK_KEY_u, GdkModifierType(kAlt | GDK_SHIFT_MASK));  // the user's manual
  EXPECT_EQ(shell->state().currentLocation(), 108);
  EXPECT_EQ(title(), "User's Manual");
  // Home appears twice because each visit is an entry of its own. Two Backs from 108 therefore
  // pass through 0 and stop at 9.
  EXPECT_EQ(shell->state().history().entries(), (std::vector<int>{0, 9, 0, 108}));

  press(GDK_KEY_Left, kCtrl);
  press(GDK_KEY_Left, kCtrl);
  EXPECT_EQ(visiblePage(), "page-9");
  press(GDK_KEY_Right, kCtrl);
  EXPECT_EQ(visiblePage(), "page-0");
  press(GDK_KEY_Right, kCtrl);
  EXPECT_EQ(shell->state().currentLocation(), 108);
  EXPECT_FALSE(forwardEnabled());
}

TEST_F(AppShellViewTest, AShortcutClosesAnOpenMenu) {
  openMenu();
  // The keys go to the shell even while the drawer holds the focus, and the menu must not stay
  // open over the new page.
  press(GDK_KEY_comma, kCtrl);
  EXPECT_FALSE(shell->isDrawerOpen());
  EXPECT_EQ(visiblePage(), "page-9");
}

TEST_F(AppShellViewTest, ToolShortcutsDoNothing) {
  for (guint key : {GDK_KEY_1, GDK_KEY_2, GDK_KEY_5, GDK_KEY_0}) press(key, kAlt);
  // The history is checked as well as the page, since an added entry would show up later as a Back
  // that seems to do nothing.
  EXPECT_EQ(shell->state().history().entries(), std::vector<int>{0});
  EXPECT_EQ(visiblePage(), "page-0");
}

TEST_F(AppShellViewTest, CtrlTTogglesTheThemeAndStoresIt) {
  press(GDK_KEY_t, kCtrl);
  EXPECT_EQ(theme->mode(), ThemeMode::dark);
  // Stored on each toggle, and switching back writes false; the key is not removed.
  EXPECT_EQ(store.getBool(PreferenceKeys::darkMode), true);
  press(GDK_KEY_t, kCtrl);
  EXPECT_EQ(theme->mode(), ThemeMode::light);
  EXPECT_EQ(store.getBool(PreferenceKeys::darkMode), false);
}

TEST_F(AppShellViewTest, ToolPagesAreUnderConstruction) {
  // Fetched from the shell directly, because the menu entry for tool 1 is disabled and cannot lead
  // here.
  auto* scales = dynamic_cast<PlaceholderPage*>(&shell->page(1));
  ASSERT_NE(scales, nullptr);
  EXPECT_EQ(scales->titleLabel().get_text(), "Scales");
  EXPECT_EQ(scales->messageLabel().get_text(), "This page is under construction.");
}

TEST_F(AppShellViewTest, TheActiveRootDestinationFollowsTheHistory) {
  // Looked up from page 9 while Home is current: the scope gives the active destination, not the
  // index of the page it is asked from.
  auto* scope = ActiveRootDestinationScope::maybeOf(shell->page(9));
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->index(), 0);
  press(GDK_KEY_comma, kCtrl);
  EXPECT_EQ(scope->index(), 9);
  // The scope belongs to the pages; the title bar lies outside it.
  EXPECT_EQ(ActiveRootDestinationScope::maybeOf(shell->titleBar()), nullptr);
}

// Mounts nothing in SetUp, so each test can change the context before the shell is built from it.
class AppShellPageActionTest : public test::ShellFixture {};

TEST_F(AppShellPageActionTest, EachPageActionShowsOnlyOnItsDestination) {
  AppShellContext context = baseContext();
  context.resetAllSettingsButtonBuilder = [] { return Gtk::make_managed<Gtk::Button>("Reset"); };
  mount(std::move(context));
  // Home: the About button.
  Gtk::Widget* about = shell->titleBar().visiblePageAction();
  ASSERT_NE(dynamic_cast<AboutAppButton*>(about), nullptr);
  press(GDK_KEY_comma, kCtrl);
  Gtk::Widget* action = shell->titleBar().visiblePageAction();
  ASSERT_NE(action, nullptr);
  EXPECT_NE(action, about);
  EXPECT_TRUE(action->get_mapped());
  // The About button is unmapped, not destroyed, so the pointer can still be compared when Home
  // returns.
  EXPECT_FALSE(about->get_mapped());
  press(GDK_KEY_h, kAlt);
  EXPECT_FALSE(action->get_mapped());
  EXPECT_EQ(shell->titleBar().visiblePageAction(), about);
}

TEST_F(AppShellPageActionTest, StartupNoticesRunAfterTheFirstFrameInOrder) {
  std::vector<std::string> ran;
  // Left unresolved at first, to hold the notices open and show that the update check waits for
  // them.
  Promise<Unit> notices;
  AppShellContext context = baseContext();
  context.showShortcutUpdateNotices = [&] {
    ran.push_back("shortcut notices");
    return notices.future();
  };
  context.runUpdateCheck = [&] {
    ran.push_back("update check");
    return readyUnit();
  };
  mount(std::move(context));
  // The predicate also runs the scheduler's pending work, since the notices may depend on it as
  // well as on the main loop.
  test::runUntil([&] { return !ran.empty() || scheduler.runPending() > 0 || !ran.empty(); });
  // One more round gives the update check the chance to start too early, which the next line would
  // catch.
  scheduler.runPending();
  EXPECT_EQ(ran, std::vector<std::string>{"shortcut notices"});
  notices.resolve({});
  // No main loop turn is needed: resolving the promise starts the update check within the call.
  EXPECT_EQ(ran, (std::vector<std::string>{"shortcut notices", "update check"}));
}

}  // namespace
}  // namespace vv
