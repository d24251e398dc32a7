// The shell on a window managed by the real window manager plug-in: window moves schedule a
// window-state save, quitting flushes it, deletes the archive, closes the log and then the
// window; a failing log close keeps the window open; the window manager's close event starts the
// clean-up without closing anything itself.

#include <gtest/gtest.h>

#include "app/services/log/debug_print.h"
#include "app/services/window_state/window_manager_adapter.h"
#include "app/shell/shell_test_fixture.h"
#include "plugins/window_manager/gtk_window_manager.h"

namespace vv {
namespace {

// The one screen the tests run on.
class OneDisplay : public WindowDisplayBoundsProvider {
 public:
  Future<std::vector<Rect>> getAvailableDisplayBounds() override {
    return Future<std::vector<Rect>>::ready({Rect{0, 0, 1600, 1000}});
  }
};

class ShellWindowTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (IsSkipped()) return;
    setDebugPrint([this](const std::string& message, std::optional<int>) {
      printed.push_back(message);
    });
  }
  void TearDown() override {
    setDebugPrint({});
    ShellFixture::TearDown();
  }

  void mountWithWindowManager() {
    AppShellContext context = baseContext();
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(1024, 700);
    overlay = Gtk::make_managed<RouteOverlay>(scheduler);
    windowManager = std::make_shared<GtkWindowManager>(GTK_WIDGET(overlay->gobj()));
    context.windowManager = windowManager.get();
    context.windowStateAdapter = std::make_shared<WindowManagerAdapter>(windowManager);
    context.displayBoundsProvider = std::make_shared<OneDisplay>();
    context.openPreferencesStore = [this] { return Future<PreferencesStore*>::ready(&store); };
    dispatcher = std::make_unique<AppActionDispatcher>(*overlay, *shortcuts);
    shell = Gtk::make_managed<AppShell>(std::move(context));
    overlay->setPage(*shell);
    window->add(*overlay);
    destroyed = std::make_shared<bool>(false);
    window->signal_hide().connect([flag = destroyed] { *flag = true; });
    // Watched from the start, so that the first configuration is the starting point.
    windowManager->ensureInitialized();
    test::showAndWait(*window);
    // Without a desktop window manager the window is first configured when it first moves: that
    // is the starting point of the moves the tests make.
    windowManager->setPosition({20, 20});
    settleDisplay();
    scheduler.runPending();
  }

  // Lets the X server deliver everything it has for the window.
  void settleDisplay() {
    for (int round = 0; round < 2; ++round) {
      gdk_display_sync(gdk_display_get_default());
      test::drain();
    }
  }

  // Moves the window and waits until the window manager has reported it.
  void moveWindow(int x, int y) {
    windowManager->setPosition({double(x), double(y)});
    test::runUntil([&] { return shell->windowStateService()->hasPendingSave(); },
                   std::chrono::seconds(10));
  }

  std::shared_ptr<GtkWindowManager> windowManager;
  std::shared_ptr<bool> destroyed;
  std::vector<std::string> printed;
};

TEST_F(ShellWindowTest, QuitFlushesThePendingWindowStateSaveAndClosesTheWindow) {
  mountWithWindowManager();
  ASSERT_NE(shell->windowStateService(), nullptr);
  moveWindow(120, 80);
  ASSERT_TRUE(shell->windowStateService()->hasPendingSave());
  EXPECT_FALSE(store.containsKey(kWindowStateXKey));

  test::sendKey(*window, GDK_KEY_q, GDK_CONTROL_MASK);
  EXPECT_TRUE(store.containsKey(kWindowStateXKey)) << "saved before the 400 ms were over";
  EXPECT_TRUE(store.containsKey(kWindowStateIsMaximizedKey));
  EXPECT_EQ(steps, (std::vector<std::string>{"delete archive", "close log"}));
  test::runUntil([&] { return *destroyed; }, std::chrono::seconds(10));
  EXPECT_TRUE(*destroyed);
  EXPECT_TRUE(printed.empty());
}

TEST_F(ShellWindowTest, AFailingLogCloseKeepsTheWindowOpen) {
  logClose = Future<Unit>::failed(std::make_exception_ptr(std::runtime_error("log is gone")));
  mountWithWindowManager();
  test::click(shell->titleBar().menuButton());
  test::drain();
  shell->mainMenu().quitEntry().clicked();
  test::drain();
  EXPECT_FALSE(shell->isDrawerOpen());
  EXPECT_EQ(printed, std::vector<std::string>{"Quit flow error: log is gone"});
  EXPECT_FALSE(*destroyed);
  EXPECT_TRUE(window->get_mapped());
}

TEST_F(ShellWindowTest, MovesAreSavedOnceAfterTheWindowIsStill) {
  mountWithWindowManager();
  moveWindow(100, 100);
  scheduler.advance(Millis(399));
  EXPECT_FALSE(store.containsKey(kWindowStateXKey));
  scheduler.advance(Millis(1));
  EXPECT_TRUE(store.containsKey(kWindowStateXKey));
}

TEST_F(ShellWindowTest, TheCloseEventStartsTheCleanUpWithoutClosing) {
  mountWithWindowManager();
  moveWindow(140, 90);
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  event->any.window = GDK_WINDOW(g_object_ref(window->get_window()->gobj()));
  gboolean handled = FALSE;
  // The engine's exit hook decides about closing; here nothing answers, so only the shell acts.
  window->signal_delete_event().connect([](GdkEventAny*) { return true; }, false);
  g_signal_emit_by_name(window->gobj(), "delete-event", event, &handled);
  gdk_event_free(event);
  EXPECT_TRUE(store.containsKey(kWindowStateXKey));
  EXPECT_EQ(steps, (std::vector<std::string>{"delete archive", "close log"}));
  EXPECT_FALSE(*destroyed);
}

}  // namespace
}  // namespace vv
