// The engine view in a real window on the test's X display, running a small test application.

#include "engine/engine_view.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "engine/library_location.h"
#include "engine/plugin_interfaces.h"
#include "support/gtk_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

// Found from the running program's own location, so the working directory does not matter.
std::string testAppPath() {
  auto exe = std::filesystem::read_symlink("/proc/self/exe");
  return (exe.parent_path() / "engine-test-app" / "libengine-test-app.so").string();
}

// The test application's record of its entry-point call.
struct TestApp {
  // Opening a library that is already loaded gives the same instance, so the records read here are
  // those the view's entry-point call writes. The handle is kept open, and the call count
  // therefore carries on from one test to the next.
  void* handle = dlopen(testAppPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  int calls() { return reinterpret_cast<int (*)()>(dlsym(handle, "engine_test_app_calls"))(); }
  EngineHost* host() {
    return reinterpret_cast<EngineHost* (*)()>(dlsym(handle, "engine_test_app_host"))();
  }
  // Returns a copy, since the library hands out a pointer to its live record, which the next
  // entry-point call overwrites.
  std::vector<std::string> arguments() {
    using Fn = const std::vector<std::string>* (*)();
    return *reinterpret_cast<Fn>(dlsym(handle, "engine_test_app_arguments"))();
  }
};

class EngineViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    ASSERT_NE(app_.handle, nullptr) << dlerror();
    project_ = vv_engine_project_new();
    vv_engine_project_set_app_library_path(project_, testAppPath().c_str());
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // GTK clears window_ when the window is destroyed. The close tests wait for that null, and
    // TearDown uses it to avoid destroying the window twice.
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    view_ = vv_engine_view_new(project_);
    gtk_widget_show(GTK_WIDGET(view_));
    // The window is neither shown nor realized here, so a test can still set up the project before
    // start() runs the application.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // The unary plus turns the captureless lambda into a plain function pointer, as the signal
    // needs; the counter travels as user data.
    g_signal_connect(view_, "first-frame", G_CALLBACK(+[](VvEngineView*, int* count) { ++*count; }),
                     &firstFrames_);
  }
  void TearDown() override {
    if (window_) gtk_widget_destroy(window_);
    test::runPending();
    g_clear_object(&project_);
  }

  // Realizes the view and waits until the test application has been started.
  EngineHost* start() {
    // Read before realizing and compared with later, because the count outlives a single test:
    // after an earlier test, waiting for a count above zero would succeed at once.
    int before = app_.calls();
    gtk_widget_realize(GTK_WIDGET(view_));
    EXPECT_TRUE(test::runUntil([&] { return app_.calls() > before; }));
    return app_.host();
  }
  void putContent() {
    GtkWidget* label = gtk_label_new("content");
    gtk_widget_show(label);
    gtk_container_add(GTK_CONTAINER(view_), label);
  }

  TestApp app_;
  VvEngineProject* project_ = nullptr;
  GtkWidget* window_ = nullptr;
  VvEngineView* view_ = nullptr;
  int firstFrames_ = 0;
};

TEST_F(EngineViewTest, RealizeRunsTheEntryPointWithTheProjectArgumentsAndAHost) {
  char* args[] = {const_cast<char*>("one"), const_cast<char*>("two words"), nullptr};
  // Has to come before start(), because the entry point receives the arguments when it is called.
  // The array ends with a null pointer in place of a length.
  vv_engine_project_set_entrypoint_arguments(project_, args);
  EngineHost* host = start();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(app_.arguments(), (std::vector<std::string>{"one", "two words"}));
  EXPECT_EQ(reinterpret_cast<GtkWidget*>(host->container()), GTK_WIDGET(view_));
}

TEST_F(EngineViewTest, EntryPointRunsAfterPluginsRegisteredRightAfterRealize) {
  // Realizes directly instead of through start(), which would turn the loop until the entry point
  // had run and leave no room to register a plug-in first.
  gtk_widget_realize(GTK_WIDGET(view_));
  // As the launcher does: plug-ins register right after realize, before the loop turns.
  VvPluginRegistrar* registrar =
      vv_plugin_registry_get_registrar_for_plugin(vv_engine_view_get_registry(view_), "Probe");
  publishPluginInterface<std::string>(registrar, std::make_shared<std::string>("published"));
  g_object_unref(registrar);
  // Taken after realize and registration: had the entry point already run inside realize, the
  // count would not rise again and the wait below would fail.
  int before = app_.calls();
  ASSERT_TRUE(test::runUntil([&] { return app_.calls() > before; }));
  auto found = app_.host()->findPlugin<std::string>("Probe");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "published");
  EXPECT_FALSE(app_.host()->findPlugin<int>("Probe")) << "another interface type";
  EXPECT_FALSE(app_.host()->findPlugin<std::string>("Other"));
}

TEST_F(EngineViewTest, BackgroundIsOpaqueBlackUntilSet) {
  GdkRGBA color;
  vv_engine_view_get_background_color(view_, &color);
  EXPECT_EQ(color.red + color.green + color.blue, 0);
  EXPECT_EQ(color.alpha, 1);
  GdkRGBA white{1, 1, 1, 1};
  vv_engine_view_set_background_color(view_, &white);
  vv_engine_view_get_background_color(view_, &color);
  EXPECT_TRUE(gdk_rgba_equal(&color, &white));
}

TEST_F(EngineViewTest, FirstFrameComesOnceAfterContentIsDrawnOnScreen) {
  start();
  gtk_widget_show(window_);
  test::runUntil([&] { return gtk_widget_get_mapped(window_); });
  test::runPending();
  EXPECT_EQ(firstFrames_, 0) << "the background alone is not the application's frame";

  putContent();
  ASSERT_TRUE(test::runUntil([&] { return firstFrames_ > 0; }));
  // Forces another draw after the first frame, to show that the signal is not sent again.
  gtk_widget_queue_draw(window_);
  test::runPending();
  EXPECT_EQ(firstFrames_, 1);
  EXPECT_TRUE(vv_engine_view_has_drawn_first_frame(view_));
}

TEST_F(EngineViewTest, FirstFrameComesWhileHiddenSoThatTheWindowCanBeShown) {
  start();
  putContent();
  ASSERT_TRUE(test::runUntil([&] { return firstFrames_ > 0; }));
  // The frame was reported although the window was never shown, so a caller may wait for the
  // signal before showing it.
  EXPECT_FALSE(gtk_widget_get_mapped(window_));
  gtk_widget_show(window_);
  test::runUntil([&] { return gtk_widget_get_mapped(window_); });
  test::runPending();
  EXPECT_EQ(firstFrames_, 1);
}

TEST_F(EngineViewTest, CloseRequestWaitsForTheExitHooks) {
  EngineHost* host = start();
  gtk_widget_show(window_);
  ExitRequestReply pendingReply;
  // The hook only stores the reply, which leaves the exit request open until the test calls it.
  int id = host->addExitRequestHook([&](ExitRequestReply reply) { pendingReply = reply; });

  // GTK sends the delete event from the main loop, not inside this call, and only for a realized
  // window; hence start() before and runPending after.
  gtk_window_close(GTK_WINDOW(window_));
  test::runPending();
  ASSERT_TRUE(pendingReply);
  ASSERT_NE(window_, nullptr) << "closed before the hook answered";

  pendingReply(false);
  test::runPending();
  ASSERT_NE(window_, nullptr) << "a hook may keep the window open";

  // Cleared so that a reply found after the second close can only come from a new question.
  pendingReply = nullptr;
  gtk_window_close(GTK_WINDOW(window_));
  test::runPending();
  ASSERT_TRUE(pendingReply) << "asked again on the next close";
  pendingReply(true);
  EXPECT_TRUE(test::runUntil([&] { return window_ == nullptr; }));
  (void)id;
}

TEST_F(EngineViewTest, WithoutHooksTheWindowClosesAtOnce) {
  EngineHost* host = start();
  // This hook would refuse every close, so the window can only go away if the removal took effect.
  int id = host->addExitRequestHook([](ExitRequestReply reply) { reply(false); });
  host->removeExitRequestHook(id);
  gtk_widget_show(window_);
  gtk_window_close(GTK_WINDOW(window_));
  EXPECT_TRUE(test::runUntil([&] { return window_ == nullptr; }));
}

// The launcher gives the view the keyboard focus; Tab must still reach the application's controls
// and go round them, never resting on the view itself.
TEST_F(EngineViewTest, TabFromTheFocusedViewGoesRoundTheApplicationsControls) {
  start();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* first = gtk_button_new_with_label("First");
  GtkWidget* second = gtk_button_new_with_label("Second");
  gtk_container_add(GTK_CONTAINER(box), first);
  gtk_container_add(GTK_CONTAINER(box), second);
  gtk_widget_show_all(box);
  gtk_container_add(GTK_CONTAINER(view_), box);
  gtk_widget_show(window_);
  // Key presses go through the X server, so the controls must be on screen and the window must
  // have the X focus before any are sent.
  ASSERT_TRUE(test::runUntil([&] { return gtk_widget_get_mapped(first); }));
  test::x::focusWindow(GTK_WINDOW(window_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));

  // Two rounds: the third Tab has to go from the second button straight to the first, without
  // stopping at the view.
  const std::vector<GtkWidget*> expected{first, second, first, second};
  for (GtkWidget* next : expected) {
    test::x::key(GDK_KEY_Tab);
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window_)), next);
  }
  // The loop ended on the second button, so one step back lands on the first.
  test::x::key(GDK_KEY_Tab, {GDK_KEY_Shift_L});
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window_)), first);
}

TEST(EngineLibraryLocation, TheAppLibraryIsLookedForBesideTheEngineLibrary) {
  Dl_info info{};
  // dladdr returns zero on failure. The address of an engine function leads to the file of the
  // library that holds it.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&vv_engine_project_new), &info), 0);
  auto engineDir = std::filesystem::canonical(info.dli_fname).parent_path();
  EXPECT_EQ(defaultAppLibraryPath(), (engineDir / "libvelvarine-app.so").string());
  VvEngineProject* project = vv_engine_project_new();
  EXPECT_EQ(std::string(vv_engine_project_get_app_library_path(project)), defaultAppLibraryPath());
  // Without arguments the project still gives a list, whose first element is the closing null.
  EXPECT_EQ(vv_engine_project_get_entrypoint_arguments(project)[0], nullptr);
  g_object_unref(project);
}

}  // namespace
}  // namespace vv
