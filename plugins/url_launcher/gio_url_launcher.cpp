/*
 * Answers whether a URL's scheme has a default handler and opens URLs through GIO without blocking
 * the caller. Each request puts a promise on the heap and passes it as callback data; the
 * completion callback takes it back, resolves it and frees it. A URL without a parsable scheme
 * gets false at once, and no promise is made.
 */
#include "plugins/url_launcher/gio_url_launcher.h"

#include <gio/gio.h>

#include <memory>

namespace vv {

namespace {

using BoolPromise = Promise<bool>;

// Runs on a GTask worker thread, so it touches only the task and its data, never the launcher or
// the promise.
void hasDefaultHandler(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* scheme = static_cast<const char*>(data);
  GAppInfo* info = g_app_info_get_default_for_uri_scheme(scheme);
  g_task_return_boolean(task, info != nullptr);
  if (info) g_object_unref(info);
}

// GTask calls this in the main context that was the thread default when canLaunch made the task,
// so the promise is not resolved on the worker. An error would read as false.
void resolveFromTask(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<BoolPromise> promise(static_cast<BoolPromise*>(data));
  promise->resolve(g_task_propagate_boolean(G_TASK(result), nullptr));
}

void launchFinished(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<BoolPromise> promise(static_cast<BoolPromise*>(data));
  GError* error = nullptr;
  bool launched = g_app_info_launch_default_for_uri_finish(result, &error);
  if (error) {
    g_warning("Could not open the address: %s", error->message);
    g_error_free(error);
  }
  // A failed launch resolves to false after the warning; the future itself does not fail.
  promise->resolve(launched);
}

}  // namespace

GioUrlLauncher::GioUrlLauncher(GdkDisplay* display)
    : display_(display ? GDK_DISPLAY(g_object_ref(display)) : nullptr) {}

GioUrlLauncher::~GioUrlLauncher() {
  g_clear_object(&display_);
}

Future<bool> GioUrlLauncher::canLaunch(const std::string& url) {
  char* scheme = g_uri_parse_scheme(url.c_str());
  if (!scheme) return Future<bool>::ready(false);
  auto* promise = new BoolPromise();
  auto future = promise->future();
  GTask* task = g_task_new(nullptr, nullptr, resolveFromTask, promise);
  // The task now owns the scheme string and frees it when it is finalised, after the worker has
  // read it.
  g_task_set_task_data(task, scheme, g_free);
  g_task_run_in_thread(task, hasDefaultHandler);
  g_object_unref(task);
  return future;
}

Future<bool> GioUrlLauncher::launch(const std::string& url) {
  char* scheme = g_uri_parse_scheme(url.c_str());
  if (!scheme) return Future<bool>::ready(false);
  g_free(scheme);
  auto* promise = new BoolPromise();
  auto future = promise->future();
  GdkAppLaunchContext* context = display_ ? gdk_display_get_app_launch_context(display_) : nullptr;
  g_app_info_launch_default_for_uri_async(url.c_str(), G_APP_LAUNCH_CONTEXT(context), nullptr,
                                          launchFinished, promise);
  // GDK returned a new reference to the context, so this one has to be dropped here. Without a
  // display the launch goes ahead with a null context.
  if (context) g_object_unref(context);
  return future;
}

}  // namespace vv
