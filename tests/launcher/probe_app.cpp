// A stand-in application library for the launcher tests. It reports on standard output what it
// receives (process id, entry-point arguments in hex, plug-ins, window events) and what the
// window looks like once shown, and closes the window when its standard input ends.

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/engine_host.h"
#include "plugins/api/screen_retriever.h"
#include "plugins/api/url_launcher.h"
#include "plugins/api/window_manager.h"

namespace {

// Borrowed from the launcher and set first in velvarine_app_main, before any callback that reads
// it is connected.
vv::EngineHost* host = nullptr;
std::shared_ptr<vv::WindowManager> windowManager;

// Flushes each line, because output to a pipe is buffered in blocks and the waiting test would not
// see it in time.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Must encode exactly like the function of the same name in the launcher process test, "-" for
// empty text included.
std::string hex(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

GtkWidget* window() {
  return gtk_widget_get_toplevel(GTK_WIDGET(host->container()));
}

// Reports the size and title bar as they are once the window is mapped. Returning FALSE lets other
// handlers of the event run.
gboolean onMapped(GtkWidget* widget, GdkEvent*, gpointer) {
  GtkWindow* w = GTK_WINDOW(widget);
  int width = 0, height = 0;
  gtk_window_get_size(w, &width, &height);
  GtkWidget* titlebar = gtk_window_get_titlebar(w);
  std::string bar = !titlebar ? "none" : GTK_IS_HEADER_BAR(titlebar) ? "headerbar" : "other";
  const char* title = gtk_window_get_title(w);
  say("shown titlebar=" + bar + " title=" + (title ? title : "") +
      " size=" + std::to_string(width) + "x" + std::to_string(height));
  return FALSE;
}

gboolean onInput(GIOChannel* channel, GIOCondition, gpointer) {
  char buffer[256];
  gsize read = 0;
  GIOStatus status = g_io_channel_read_chars(channel, buffer, sizeof buffer, &read, nullptr);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
    // Bytes that arrive are discarded; only the end of input or an error counts. gtk_window_close
    // sends the window through its normal close request, so listeners and exit hook take part.
    gtk_window_close(GTK_WINDOW(window()));
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

// C linkage and default visibility keep the name unmangled and exported, so it can be looked up in
// the library.
extern "C" __attribute__((visibility("default"))) void velvarine_app_main(
    int argc, const char* const* argv, vv::EngineHost* engineHost) {
  host = engineHost;
  say("pid " + std::to_string(getpid()));
  say("argc " + std::to_string(argc));
  for (int i = 0; i < argc; ++i) say("arg " + hex(argv[i]));
  // Stays after the argument lines: the tests take this line as the sign that all of them have
  // been printed.
  say("argv-terminated " + std::string(argv[argc] == nullptr ? "yes" : "no"));

  windowManager = host->findPlugin<vv::WindowManager>(vv::kWindowManagerPluginName);
  bool plugins = windowManager &&
                 host->findPlugin<vv::ScreenRetriever>(vv::kScreenRetrieverPluginName) &&
                 host->findPlugin<vv::UrlLauncher>(vv::kUrlLauncherPluginName);
  say(std::string("plugins ") + (plugins ? "ok" : "missing"));
  if (windowManager) {
    windowManager->ensureInitialized();
    windowManager->addListener([](vv::WindowEvent event) {
      if (event == vv::WindowEvent::close) say("event close");
    });
  }
  // Replies true at once, so the probe never holds up the exit.
  host->addExitRequestHook([](vv::ExitRequestReply reply) {
    say("exit requested");
    reply(true);
  });

  // Connected before the window is shown; a later connection would miss the event and "shown"
  // would never be printed.
  g_signal_connect(window(), "map-event", G_CALLBACK(onMapped), nullptr);
  GtkWidget* label = gtk_label_new("probe");
  gtk_widget_show(label);
  gtk_container_add(host->container(), label);

  GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
  // No encoding means raw bytes, with no UTF-8 check that could fail on input.
  g_io_channel_set_encoding(input, nullptr, nullptr);
  // A closed pipe may be reported as a hang-up without readable data, so G_IO_IN alone is not
  // enough.
  g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, nullptr);
  // The watch holds its own reference to the channel.
  g_io_channel_unref(input);
}
