// The baseline of the start-up benchmark: the smallest gtkmm program with a window of the same
// size, reporting its first frame the way the program does (VELVARINE_TRACE=1).

#include <gdkmm/frameclock.h>
#include <gtkmm/application.h>
#include <gtkmm/applicationwindow.h>
#include <gtkmm/label.h>

#include "engine/startup_trace.h"

int main(int argc, char** argv) {
  vv::traceStartupMilestone("process start");
  auto app = Gtk::Application::create("org.velvarine.StartupBaseline", Gio::APPLICATION_NON_UNIQUE);
  Gtk::ApplicationWindow* window = nullptr;
  Gtk::Label label("Velvarine");
  bool armed = false;
  bool traced = false;
  app->signal_activate().connect([&] {
    window = new Gtk::ApplicationWindow();
    window->set_default_size(1280, 720);
    window->add(label);
    label.show();
    app->add_window(*window);
    window->signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
          if (!armed) {
            armed = true;
            // After the paint that drew the window: its first frame is on screen.
            g_signal_connect(window->get_frame_clock()->gobj(), "after-paint",
                             G_CALLBACK(+[](GdkFrameClock*, gpointer traced) {
                               if (*static_cast<bool*>(traced)) return;
                               *static_cast<bool*>(traced) = true;
                               vv::traceStartupMilestone("first frame");
                             }),
                             &traced);
          }
          return false;
        },
        false);
    window->show();
  });
  int status = app->run(argc, argv);
  delete window;
  return status;
}
