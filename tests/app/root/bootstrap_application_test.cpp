// The start-up sequence in this process, on real components: a window with a container as the
// engine view, the three real plug-ins registered with a real registry, the program's preferences
// store and log service in empty temporary folders.

#include "app/bootstrap_application.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/bootstrap/preferences_store_opener.h"
#include "app/my_app.h"
#include "app/platform/glib_scheduler.h"
#include "app/services/support_email/support_email_service.h"
#include "app/services/window_state/window_state_service.h"
#include "app/support_archive_exit_listener.h"
#include "base/manual_scheduler.h"
#include "engine/engine_view_host.h"
#include "isolated_environment.h"
#include "plugins/api/window_manager.h"
#include "plugins/screen_retriever/screen_retriever_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "support/gtk_harness.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

test::IsolatedEnvironment& environment = test::isolatedEnvironment();

// Builds the parts start-up expects to find: a window, an event box inside it, a plug-in registry
// on that box, and a host that ties box, registry and exit gate together. Plug-ins are left to
// each test, because one of them needs start-up to fail without them.
class BootstrapApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    // Static, so the pointer given to Scheduler stays valid between tests; TearDown does not take
    // it back.
    static GlibScheduler scheduler;
    Scheduler::setInstance(&scheduler);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // GLib sets window_ to null when the window is destroyed. TearDown and the Ctrl+Q test rely on
    // this to tell whether it still exists.
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    container_ = gtk_event_box_new();
    // Only the container is shown here. The window stays hidden, so a test that finds it visible
    // knows start-up showed it.
    gtk_widget_show(container_);
    gtk_container_add(GTK_CONTAINER(window_), container_);
    registry_ = vv_plugin_registry_new(container_);
    host_ = std::make_unique<EngineViewHost>(GTK_CONTAINER(container_), registry_, gate_);
  }
  // Takes things down in the reverse order of use: the exit listener was registered on the host,
  // and the host was built on the registry and the container. The window goes last, unless a test
  // has already closed it, and the pending events it leaves are run before the next test.
  void TearDown() override {
    disposeSupportArchiveExitListener();
    host_.reset();
    g_clear_object(&registry_);
    if (window_) gtk_widget_destroy(window_);
    test::runPending();
  }
  void registerPlugins() {
    for (auto [name, registration] :
         {std::pair{kScreenRetrieverPluginName, &screen_retriever_plugin_register_with_registrar},
          std::pair{kUrlLauncherPluginName, &url_launcher_plugin_register_with_registrar},
          std::pair{kWindowManagerPluginName, &window_manager_plugin_register_with_registrar}}) {
      VvPluginRegistrar* registrar = vv_plugin_registry_get_registrar_for_plugin(registry_, name);
      registration(registrar);
      // The lookup hands over a reference, which is dropped once the plug-in has registered.
      g_object_unref(registrar);
    }
  }
  // Runs the main loop until the sequence has ended, with a value or with an error, so callers
  // that care must check hasError() themselves.
  void runToEnd(const Future<Unit>& sequence) {
    ASSERT_TRUE(test::runUntil([&] { return sequence.isDone(); }));
    test::settleDisplay();
  }
  // An event box holds at most one child, so this is either the root, the failure label or null.
  // Glib::wrap returns the C++ object behind the widget, which lets callers tell these apart with
  // dynamic_cast.
  Gtk::Widget* mounted() {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(container_));
    return child ? Glib::wrap(child) : nullptr;
  }

  GtkWidget* window_ = nullptr;
  GtkWidget* container_ = nullptr;
  VvPluginRegistry* registry_ = nullptr;
  ExitRequestGate gate_;
  std::unique_ptr<EngineViewHost> host_;
};

TEST_F(BootstrapApplicationTest, StartsWithEmptyPreferencesShowsTheWindowAndMountsTheRoot) {
  registerPlugins();
  auto sequence = bootstrapApplication(*host_);
  runToEnd(sequence);
  ASSERT_FALSE(sequence.hasError());

  EXPECT_TRUE(gtk_widget_get_visible(window_));
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  // With no saved bounds the window gets the default size; the next test saves a different one, so
  // the default cannot pass there.
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);

  auto* root = dynamic_cast<MyApp*>(mounted());
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->title(), "Velvarine");
  EXPECT_EQ(&root->context().preferences(), PreferencesStoreOpener::program().open().get())
      << "the root gets the one store of the process";

  EXPECT_TRUE(std::filesystem::is_directory(environment.logsDirectory()))
      << "the log service was initialised";
  EXPECT_TRUE(gate_.hasHooks());
  EXPECT_TRUE(hasSupportArchiveExitListener());
}

TEST_F(BootstrapApplicationTest, RestoresTheWindowBoundsSavedInThePreferences) {
  registerPlugins();
  auto store = PreferencesStoreOpener::program().open();
  ASSERT_TRUE(test::runUntil([&] { return store.isDone(); }));
  // Saved before the sequence runs, because start-up reads the bounds from this same store.
  store.get()->setDouble(kWindowStateXKey, 70);
  store.get()->setDouble(kWindowStateYKey, 60);
  store.get()->setDouble(kWindowStateWidthKey, 900);
  store.get()->setDouble(kWindowStateHeightKey, 650);
  runToEnd(bootstrapApplication(*host_));
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{70, 60, 900, 650}));
}

TEST_F(BootstrapApplicationTest, ClosingTheWindowDeletesTheSupportArchiveBeforeItMayExit) {
  registerPlugins();
  runToEnd(bootstrapApplication(*host_));
  auto& support = SupportEmailService::instance();
  // The exit request alone, or after the window manager reported the close, which starts the
  // deletion before the exit hook is asked (as the engine view asks it).
  for (const bool closedByTheWindowManager : {false, true}) {
    SCOPED_TRACE(closedByTheWindowManager ? "window closed" : "exit request");
    auto composed =
        support.composeSupportEmail("It broke.", true, "Crash", SupportRequestType::bugReport);
    ASSERT_TRUE(test::runUntil([&] { return composed.isDone(); }));
    ASSERT_TRUE(support.currentArchiveDirectory());
    // A copy, since the service stops reporting the directory as soon as the deletion starts,
    // while the path is still needed to check the disk.
    std::string archive = *support.currentArchiveDirectory();
    // A folder that takes a moment to delete, so that an exit that does not wait shows.
    for (int i = 0; i < 2000; ++i) std::ofstream(archive + "/part-" + std::to_string(i)) << i;

    if (closedByTheWindowManager) {
      GdkEvent* event = gdk_event_new(GDK_DELETE);
      // gdk_event_free releases the event's window, so the event needs a reference of its own.
      event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window_)));
      gboolean handled = FALSE;
      // Emitting the signal only runs its handlers. GTK's default of destroying the window belongs
      // to its event dispatch, so the window survives for the exit request below.
      g_signal_emit_by_name(window_, "delete-event", event, &handled);
      gdk_event_free(event);
      ASSERT_FALSE(support.currentArchiveDirectory()) << "the close started the deletion";
    }
    std::optional<bool> mayExit;
    bool archiveGoneWhenAnswered = false;
    gate_.request([&](bool may) {
      mayExit = may;
      // Looked up at the moment of the answer. A check after the loop could find the folder gone
      // even if the answer had come too early.
      archiveGoneWhenAnswered = !std::filesystem::exists(archive);
    });
    ASSERT_TRUE(test::runUntil([&] { return mayExit.has_value(); }));
    EXPECT_TRUE(*mayExit);
    EXPECT_TRUE(archiveGoneWhenAnswered);
  }
}

TEST_F(BootstrapApplicationTest, AnExitWaitsForTheCleanUpAtMostItsLimit) {
  // Time moves only through advance(), so the limit can be approached to the millisecond without
  // real waiting.
  ManualScheduler scheduler;
  struct Case {
    const char* name;
    bool cleanUpFinishes;  // before the limit
  };
  for (const Case c :
       {Case{"clean-up done in time", true}, Case{"clean-up still running", false}}) {
    SCOPED_TRACE(c.name);
    Promise<Unit> cleanUp;
    int limitPassed = 0;
    // Declared after cleanUp and limitPassed, which its callbacks capture by reference, so it is
    // destroyed before them.
    AppExitListener listener(
        *host_, [&] { return cleanUp.future(); }, kSupportArchiveExitWait,
        [&] {
          ++limitPassed;
          return readyUnit();
        },
        scheduler);
    std::optional<bool> mayExit;
    gate_.request([&](bool may) { mayExit = may; });
    // Stops one millisecond short of the limit. From here either the clean-up ends or the last
    // millisecond passes, and each must bring the answer by itself.
    scheduler.advance(kSupportArchiveExitWait - Millis(1));
    EXPECT_FALSE(mayExit.has_value()) << "answered before the clean-up";
    if (c.cleanUpFinishes) {
      cleanUp.resolve(Unit{});
    } else {
      scheduler.advance(Millis(1));
    }
    // Both ways allow the exit: reaching the limit ends the wait, it does not refuse the request.
    EXPECT_EQ(mayExit, std::optional<bool>(true));
    EXPECT_EQ(limitPassed, c.cleanUpFinishes ? 0 : 1);
    // A clean-up that ends in time must also cancel the limit's timer, or it would fire later.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    cleanUp.resolve(Unit{});  // a late end changes nothing
    EXPECT_EQ(limitPassed, c.cleanUpFinishes ? 0 : 1);
  }
}

TEST_F(BootstrapApplicationTest, ThereIsAtMostOneExitHookAndDisposingTwiceIsHarmless) {
  registerSupportArchiveExitListener(*host_);
  registerSupportArchiveExitListener(*host_);  // a second run replaces the first hook
  disposeSupportArchiveExitListener();
  // One disposal after two registrations empties the gate, which shows that the second
  // registration removed the first hook instead of adding to it.
  EXPECT_FALSE(gate_.hasHooks());
  EXPECT_FALSE(hasSupportArchiveExitListener());
  disposeSupportArchiveExitListener();
  EXPECT_FALSE(hasSupportArchiveExitListener());
}

TEST_F(BootstrapApplicationTest, AFailureEndsTheSequenceBeforeTheRootAndIsShownInTheWindow) {
  // No plug-ins registered: the window cannot be configured.
  auto run = runApplication(*host_);
  runToEnd(run);
  EXPECT_TRUE(run.hasError());
  auto* label = dynamic_cast<Gtk::Label*>(mounted());
  ASSERT_NE(label, nullptr) << "no root, but the reason";
  // Position 0 means the text begins with this sentence; whatever follows it is left open.
  EXPECT_EQ(label->get_text().find("Velvarine could not start."), 0u);
  EXPECT_TRUE(gtk_widget_get_visible(window_)) << "the user can see it and close the window";

  // Its own colours: dark text on a light ground, whatever the desktop theme.
  GdkRGBA ink{}, ground{};
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(label->gobj()));
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &ink);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_style_context_get_background_color(style, gtk_style_context_get_state(style), &ground);
  G_GNUC_END_IGNORE_DEPRECATIONS
  const auto luminance = [](const GdkRGBA& c) {
    // The weights add up to 1, so black gives 0 and white gives 1, and the limits below can be
    // read as shares of full brightness.
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
  };
  EXPECT_LT(luminance(ink), 0.2);
  EXPECT_GT(luminance(ground), 0.9);

  // Ctrl+Q, pressed for real, closes the window: there is no shell to take the shortcut.
  Gtk::Window* window = Glib::wrap(GTK_WINDOW(window_));
  test::sendKey(*window, GDK_KEY_q, GDK_CONTROL_MASK);
  // Closing may destroy the window or just hide it. Null is tested first, because a destroyed
  // window cannot be asked whether it is visible.
  EXPECT_TRUE(
      test::runUntil([&] { return window_ == nullptr || !gtk_widget_get_visible(window_); }))
      << "Ctrl+Q left the failure on screen";
}

}  // namespace
}  // namespace vv
